// The page's state viewer and state dump.
#include "backends/web/page_state_viewer.hpp"

#include "backends/web/page_calls.hpp"

namespace biosrt {
namespace {

// In the order of take_key's toggle array, which the index found here picks from: "Digit3" is
// index 2, sprites_hidden.
constexpr std::string_view kToggleKeys[] = {"Digit1", "Digit2", "Digit3", "Digit4"};

// Canvas pixels are RGBA in memory order, so little-endian words hold them as ABGR.
void to_rgba(const RgbImage& image, std::vector<uint32_t>& rgba) {
    rgba.resize(image.pixels.size());
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        const Rgb& c = image.pixels[i];
        // Red 0x12, green 0x34 and blue 0x56 give 0xFF563412, stored as the bytes 12 34 56 FF; the
        // top byte makes the pixel opaque.
        rgba[i] = 0xFF000000u | uint32_t{c.blue} << 16 | uint32_t{c.green} << 8 | c.red;
    }
}

}  // namespace

void PageStateViewer::set_source(StateViewSource* source) {
    // Closing before the swap keeps the rule that an open viewer has a source: redraw and
    // show_line use source_ without a null check, and toggle opens only when it is set.
    close();
    source_ = source;
}

void PageStateViewer::toggle() {
    if (open_) {
        close();
        return;
    }
    if (source_ == nullptr) {
        return;
    }
    // Every opening starts with the whole picture, under a line the page shows afresh.
    open_ = true;
    toggles_ = {};
    line_.clear();
    // Handed over before the views are updated, so the first picture drawn already has the reset
    // toggles.
    source_->set_picture_toggles(toggles_);
    source_->update_views();
    biosrt_page_show_viewer(1);
    redraw(true);
}

void PageStateViewer::close() {
    if (open_) {
        open_ = false;
        biosrt_page_show_viewer(0);
    }
}

void PageStateViewer::follow(ViewerPace::Clock::time_point now) {
    if (open_ && pace_.due(now)) {
        redraw(false);
    }
}

void PageStateViewer::catch_up() {
    if (open_ && pace_.take_behind()) {
        redraw(false);
    }
}

void PageStateViewer::redraw(bool all) {
    StateViewChanges changed = source_->update_views();
    std::vector<PageViewPicture> pictures;
    for (int view = 0; view < kStateViewCount; ++view) {
        if (changed[view] || all) {
            const RgbImage& image = source_->views()[view];
            to_rgba(image, rgba_[view]);
            // The entry only points into rgba_, so each view needs its own buffer: one shared
            // buffer would hold the last view's pixels by the time the page draws them all.
            pictures.push_back({view, image.width, image.height, rgba_[view].data()});
        }
    }
    if (!pictures.empty()) {
        biosrt_page_draw_views(pictures.data(), static_cast<int>(pictures.size()));
    }
    // What lies under a still pointer changes with the state; the status line, which changes
    // at every tick, is shown anew about twice a second.
    constexpr int kStatusEvery = ViewerPace::kRedrawsPerSecond / 2;
    // The count advances only while no view is under the pointer. If kStatusEvery were 5, redraws
    // 1, 6 and 11 would show the line.
    if (pointer_view_ >= 0 || ++redraws_ % kStatusEvery == 1 || all) {
        show_line();
    }
}

void PageStateViewer::read_pointer() {
    int at[3];
    if (!open_ || biosrt_page_viewer_pointer(at) == 0) {
        return;
    }
    pointer_view_ = at[0] >= 0 && at[0] < kStateViewCount ? at[0] : -1;
    pointer_x_ = at[1];
    pointer_y_ = at[2];
    show_line();
}

void PageStateViewer::show_line() {
    std::string text;
    // Checked against the picture as it is now, since redraw comes here with a pixel that an
    // earlier read_pointer stored.
    if (pointer_view_ >= 0 && source_->views()[pointer_view_].contains(pointer_x_, pointer_y_)) {
        text = source_->describe(static_cast<StateView>(pointer_view_), pointer_x_, pointer_y_);
    }
    if (text.empty()) {
        text = source_->status();
    }
    if (text != line_) {
        line_ = text;
        biosrt_page_viewer_line(line_.data(), static_cast<int>(line_.size()));
    }
}

bool PageStateViewer::take_key(std::string_view code, KeyAction action) {
    int key = 0;
    while (key < 4 && kToggleKeys[key] != code) {
        ++key;
    }
    if (!open_ || key == 4) {
        return false;
    }
    // Repeats and releases are taken too but flip nothing, so a held key toggles once and none of
    // its events reach the program.
    if (action == KeyAction::press) {
        bool* const toggle[] = {&toggles_.layer1_hidden, &toggles_.layer2_hidden,
                                &toggles_.sprites_hidden, &toggles_.masks_shown};
        *toggle[key] = !*toggle[key];
        source_->set_picture_toggles(toggles_);
        // Shown at once, also while the program is paused.
        redraw(false);
    }
    return true;
}

void PageStateViewer::download_dump() {
    if (source_ == nullptr) {
        return;
    }
    const StateDumpFiles files = source_->dump_files();
    std::vector<uint32_t> rgba;
    for (const auto& [name, picture] : files.pictures) {
        // The next picture overwrites this buffer, so the page has to be done with the pixels when
        // its call returns.
        to_rgba(picture, rgba);
        biosrt_page_dump_picture(name.c_str(), rgba.data(), picture.width, picture.height);
    }
    biosrt_page_dump_finish(files.document_name.c_str(), files.document.data(),
                            static_cast<int>(files.document.size()));
}

}  // namespace biosrt
