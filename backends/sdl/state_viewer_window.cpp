// The state viewer window, drawn with SDL's software renderer: its picture is copied at its own
// size, which that renderer does as a plain copy, and it needs no GL context beside the
// program's.
#include "backends/sdl/state_viewer_window.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <utility>

#include "backends/sdl/render_driver.hpp"
#include "backends/viewer_placement.hpp"

namespace biosrt {
namespace {

constexpr int kGap = 8;
constexpr uint32_t kCanvasBackground = 0xFF101010;

// Rows of colours are compared as they lie in memory.
static_assert(sizeof(Rgb) == 3);

// The pixels [first, end) of two rows of `w` colours that hold every difference between them,
// compared eight bytes at a time; first == end where the rows are the same.
std::pair<int, int> differing_span(const Rgb* row, const Rgb* last, int w) {
    const auto* a = reinterpret_cast<const unsigned char*>(row);
    const auto* b = reinterpret_cast<const unsigned char*>(last);
    const auto same8 = [a, b](std::size_t at) {
        uint64_t x;
        uint64_t y;
        std::memcpy(&x, a + at, sizeof x);
        std::memcpy(&y, b + at, sizeof y);
        return x == y;
    };
    const std::size_t bytes = sizeof(Rgb) * static_cast<std::size_t>(std::max(w, 0));
    std::size_t first = 0;
    while (first + 8 <= bytes && same8(first)) {
        first += 8;
    }
    while (first < bytes && a[first] == b[first]) {
        ++first;
    }
    std::size_t end = bytes;
    while (end >= first + 8 && same8(end - 8)) {
        end -= 8;
    }
    while (end > first && a[end - 1] == b[end - 1]) {
        --end;
    }
    return {static_cast<int>(first / sizeof(Rgb)),
            static_cast<int>((end + sizeof(Rgb) - 1) / sizeof(Rgb))};
}

uint32_t argb(const Rgb& colour) {
    return 0xFF000000u | uint32_t{colour.red} << 16 | uint32_t{colour.green} << 8 | colour.blue;
}

// ARGB of the `n` colours from `from` on: each read as four bytes (red, green, blue and the
// next colour's red), turned around; the last, which has no next colour, alone.
void to_argb(const Rgb* from, uint32_t* to, int n) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(from);
    int x = 0;
    for (; x + 1 < n; ++x) {
        uint32_t word;
        std::memcpy(&word, bytes + sizeof(Rgb) * static_cast<std::size_t>(x), sizeof word);
        to[x] = 0xFF000000u | __builtin_bswap32(word) >> 8;
    }
    for (; x < n; ++x) {
        to[x] = argb(from[x]);
    }
}

}  // namespace

StateViewerWindow::StateViewerWindow(StateViewSource& view_source, SDL_Window* beside)
    : view_source_(view_source) {
    // Every opening starts with the whole picture.
    view_source_.set_picture_toggles(toggles_);
    view_source_.update_views();
    lay_out();
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    int w = width_;
    int h = height_;
    SDL_Rect usable;
    // The desktop of the monitor the program's window is on.
    const int display = beside != nullptr ? std::max(0, SDL_GetWindowDisplayIndex(beside)) : 0;
    if (SDL_GetDisplayUsableBounds(display, &usable) == 0) {
        // Without a program window, a window of no size at the desktop's left edge.
        ScreenRect program{usable.x - kGap, usable.y, 0, 0};
        if (beside != nullptr) {
            SDL_GetWindowPosition(beside, &program.x, &program.y);
            SDL_GetWindowSize(beside, &program.w, &program.h);
        }
        // Scaled down where it must be; the renderer scales the picture with it.
        const ScreenRect place = place_state_viewer({usable.x, usable.y, usable.w, usable.h},
                                                    program, width_, height_, kGap);
        w = place.w;
        h = place.h;
        if (beside != nullptr) {
            x = place.x;
            y = place.y;
        }
    }
    window_ = SDL_CreateWindow(kStateViewerTitle, x, y, w, h, SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) {
        error_ = std::string("cannot open the state viewer window: ") + SDL_GetError();
        return;
    }
    renderer_ = SDL_CreateRenderer(window_, render_driver_index("software"), 0);
    if (renderer_ != nullptr) {
        SDL_RenderSetLogicalSize(renderer_, width_, height_);
        canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_STREAMING, width_, height_);
    }
    if (canvas_ == nullptr) {
        error_ = std::string("cannot draw into the state viewer window: ") + SDL_GetError();
        return;
    }
    canvas_pixels_.assign(static_cast<std::size_t>(width_) * height_, kCanvasBackground);
    SDL_UpdateTexture(canvas_, nullptr, canvas_pixels_.data(), width_ * 4);
    title_ = kStateViewerTitle;
    redraw();
}

StateViewerWindow::~StateViewerWindow() {
    if (canvas_ != nullptr) {
        SDL_DestroyTexture(canvas_);
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
}

bool StateViewerWindow::opened(std::string& error) const {
    error = error_;
    return error_.empty();
}

uint32_t StateViewerWindow::window_id() const {
    return window_ != nullptr ? SDL_GetWindowID(window_) : 0;
}

// Tile sheet, sprite table and picture on the left, the two maps and the palettes on the right.
void StateViewerWindow::lay_out() {
    const auto size = [this](StateView view) -> const RgbImage& {
        return view_source_.views()[static_cast<int>(view)];
    };
    const RgbImage& tiles = size(StateView::tiles);
    const RgbImage& layer1 = size(StateView::layer1);
    const RgbImage& layer2 = size(StateView::layer2);
    const RgbImage& sprites = size(StateView::sprites);
    const RgbImage& palettes = size(StateView::palettes);
    const RgbImage& picture = size(StateView::picture);
    const int left = std::max({tiles.width, sprites.width, picture.width});
    const int right = std::max(layer1.width + kGap + layer2.width, palettes.width);
    const int top = std::max({tiles.height, layer1.height, layer2.height});
    const int bottom = std::max(sprites.height + kGap + picture.height, palettes.height);
    const int right_x = kGap + left + kGap;
    const int bottom_y = kGap + top + kGap;
    places_[static_cast<int>(StateView::tiles)] = {kGap, kGap};
    places_[static_cast<int>(StateView::layer1)] = {right_x, kGap};
    places_[static_cast<int>(StateView::layer2)] = {right_x + layer1.width + kGap, kGap};
    places_[static_cast<int>(StateView::sprites)] = {kGap, bottom_y};
    places_[static_cast<int>(StateView::palettes)] = {right_x, bottom_y};
    places_[static_cast<int>(StateView::picture)] = {kGap, bottom_y + sprites.height + kGap};
    width_ = right_x + right + kGap;
    height_ = bottom_y + bottom + kGap;
}

void StateViewerWindow::follow(ViewerPace::Clock::time_point now) {
    if (pace_.due(now)) {
        redraw();
    }
}

void StateViewerWindow::catch_up() {
    if (pace_.take_behind()) {
        redraw();
    }
}

void StateViewerWindow::redraw() {
    if (canvas_ == nullptr) {
        return;
    }
    const StateViewChanges changed = view_source_.update_views();
    // Where the window shows the canvas at its size, the changed pixels go straight into the
    // window's own pixels and only their boxes on to the display; the canvas takes them from
    // the views as shown when a whole show needs it.
    SDL_Surface* const window_pixels = drawn_ ? window_surface() : nullptr;
    if (window_pixels == nullptr) {
        refresh_canvas();
    }
    const Pixels target =
        window_pixels != nullptr
            ? Pixels{static_cast<uint8_t*>(window_pixels->pixels), window_pixels->pitch}
            : Pixels{reinterpret_cast<uint8_t*>(canvas_pixels_.data()), width_ * 4};
    dirty_.clear();
    for (int view = 0; view < kStateViewCount; ++view) {
        if (changed[view] || whole_) {
            const SDL_Rect part = paint(view, target);
            if (part.w > 0) {
                dirty_.push_back(part);
            }
        }
    }
    whole_ = false;
    // What lies under a still mouse changes with the state; the status line, which changes
    // at every tick, is shown anew about twice a second.
    constexpr int kStatusEvery = ViewerPace::kRedrawsPerSecond / 2;
    if (mouse_x_ >= 0 || ++redraws_ % kStatusEvery == 1) {
        show_hover(mouse_x_, mouse_y_);
    }
    if (window_pixels != nullptr) {
        canvas_stale_ = canvas_stale_ || !dirty_.empty();
        if (!dirty_.empty() && SDL_UpdateWindowSurfaceRects(window_, dirty_.data(),
                                                            static_cast<int>(dirty_.size())) != 0) {
            show();
        }
        return;
    }
    // The texture is brought up to the canvas only when a whole show needs it.
    const bool texture_was_current = !texture_stale_;
    texture_stale_ = texture_stale_ || !dirty_.empty();
    if (!drawn_) {
        show();
    } else if (!dirty_.empty()) {
        if (texture_was_current) {
            for (const SDL_Rect& part : dirty_) {
                SDL_UpdateTexture(
                    canvas_, &part,
                    &canvas_pixels_[static_cast<std::size_t>(part.y) * width_ + part.x],
                    width_ * 4);
            }
            texture_stale_ = false;
        }
        show();
    }
}

SDL_Rect StateViewerWindow::paint(int view, const Pixels& target) {
    // Only the pixels that differ from what the window shows are converted, and the box
    // around them is what goes on to the display: a tick moves a few sprites, not the views.
    const RgbImage& image = view_source_.views()[view];
    RgbImage& last = shown_[view];
    const bool all = whole_ || last.width != image.width || last.height != image.height;
    if (all) {
        last = image;
    }
    const Placed& at = places_[view];
    const int w = std::min(image.width, width_ - at.x);
    const int h = std::min(image.height, height_ - at.y);
    int left = w;
    int right = 0;
    int top = h;
    int bottom = 0;
    for (int y = 0; y < h; ++y) {
        const Rgb* row = &image.pixels[static_cast<std::size_t>(y) * image.width];
        Rgb* last_row = &last.pixels[static_cast<std::size_t>(y) * image.width];
        int first = 0;
        int end = w;
        if (!all) {
            if (std::memcmp(row, last_row, sizeof(Rgb) * static_cast<std::size_t>(w)) == 0) {
                continue;  // most rows: the C library compares them fastest
            }
            std::tie(first, end) = differing_span(row, last_row, w);
            std::copy(row + first, row + end, last_row + first);
        }
        if (first == end) {
            continue;
        }
        to_argb(row + first, target.row(at.y + y) + at.x + first, end - first);
        left = std::min(left, first);
        right = std::max(right, end);
        top = std::min(top, y);
        bottom = y + 1;
    }
    if (top >= bottom) {
        return {};
    }
    return {at.x + left, at.y + top, right - left, bottom - top};
}

SDL_Surface* StateViewerWindow::window_surface() {
    // The software renderer draws into the window's own pixels, which it leaves as its last
    // show made them once its queued drawing is done.
    int out_w = 0;
    int out_h = 0;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (SDL_GetRendererOutputSize(renderer_, &out_w, &out_h) != 0 || out_w != width_ ||
        out_h != height_ || surface == nullptr || surface->w != width_ || surface->h != height_ ||
        (surface->format->format != SDL_PIXELFORMAT_RGB888 &&
         surface->format->format != SDL_PIXELFORMAT_ARGB8888)) {
        return nullptr;
    }
    SDL_RenderFlush(renderer_);
    return surface;
}

void StateViewerWindow::refresh_canvas() {
    if (!canvas_stale_) {
        return;
    }
    std::fill(canvas_pixels_.begin(), canvas_pixels_.end(), kCanvasBackground);
    for (int view = 0; view < kStateViewCount; ++view) {
        const RgbImage& image = shown_[view];
        const Placed& at = places_[view];
        const int w = std::min(image.width, width_ - at.x);
        for (int y = 0; y < std::min(image.height, height_ - at.y); ++y) {
            to_argb(&image.pixels[static_cast<std::size_t>(y) * image.width],
                    &canvas_pixels_[static_cast<std::size_t>(at.y + y) * width_ + at.x], w);
        }
    }
    canvas_stale_ = false;
    texture_stale_ = true;
}

void StateViewerWindow::show() {
    int out_w = 0;
    int out_h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &out_w, &out_h) != 0 || out_w != width_ ||
        out_h != height_) {
        // Only a window of another size than the picture has bars beside it to clear.
        SDL_RenderClear(renderer_);
    }
    refresh_canvas();
    if (texture_stale_) {
        SDL_UpdateTexture(canvas_, nullptr, canvas_pixels_.data(), width_ * 4);
        texture_stale_ = false;
    }
    SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    drawn_ = true;
}

bool StateViewerWindow::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    return false;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // Shown again at once: while the program is paused no tick redraws it.
                    if (canvas_ != nullptr && !whole_) {
                        show();
                    }
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    mouse_x_ = mouse_y_ = -1;
                    show_hover(-1, -1);
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEMOTION:
            mouse_x_ = event.motion.x;
            mouse_y_ = event.motion.y;
            show_hover(mouse_x_, mouse_y_);
            break;
        default:
            break;
    }
    return true;
}

bool StateViewerWindow::take_key(const SDL_KeyboardEvent& key) {
    const SDL_Scancode code = key.keysym.scancode;
    if (code < SDL_SCANCODE_1 || code > SDL_SCANCODE_4 ||
        (key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0) {
        return false;
    }
    if (key.type == SDL_KEYDOWN && key.repeat == 0) {
        bool* const toggle[] = {&toggles_.layer1_hidden, &toggles_.layer2_hidden,
                                &toggles_.sprites_hidden, &toggles_.masks_shown};
        *toggle[code - SDL_SCANCODE_1] = !*toggle[code - SDL_SCANCODE_1];
        view_source_.set_picture_toggles(toggles_);
        // Shown at once, also while the program is paused.
        redraw();
    }
    return true;
}

void StateViewerWindow::show_hover(int x, int y) {
    std::string text;
    for (int view = 0; view < kStateViewCount && text.empty(); ++view) {
        const RgbImage& image = view_source_.views()[view];
        const int vx = x - places_[view].x;
        const int vy = y - places_[view].y;
        if (image.contains(vx, vy)) {
            text = view_source_.describe(static_cast<StateView>(view), vx, vy);
        }
    }
    if (text.empty()) {
        text = view_source_.status();
    }
    const std::string title = text.empty() ? kStateViewerTitle : kStateViewerTitle + (": " + text);
    if (title != title_) {
        title_ = title;
        SDL_SetWindowTitle(window_, title_.c_str());
    }
}

}  // namespace biosrt
