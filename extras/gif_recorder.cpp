// The GIF recorder: pictures timed by their ticks, merged where nothing changed, written as
// the rectangle that changed, in the colours of the global table or of their own.
#include "extras/gif_recorder.hpp"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>

#include "pc/rgb_image.hpp"
#include "render/picture_area.hpp"

namespace biosrt {
namespace {

// The longest delay a frame's 16 bits hold; a picture that stays longer is written again.
constexpr uint64_t kMaxGifDelay = 0xFFFF;

struct Frame {
    std::vector<uint8_t> pixels;  // colour indexes, row by row, at the recorder's size
    HostColourTable colours{};
    bool operator==(const Frame&) const = default;
};

struct TimedFrame {
    Frame frame;
    uint64_t delay = 0;  // hundredths
};

std::vector<Rgb> rgb_of(const Frame& frame) {
    std::vector<Rgb> rgb(frame.pixels.size());
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        const HostColour& c = frame.colours[frame.pixels[i]];
        rgb[i] = {widen_intensity(c.red), widen_intensity(c.green), widen_intensity(c.blue)};
    }
    return rgb;
}

// Whether two frames show the same: the same indexes in the same colours, or, in colours that
// differ, the same colour at every pixel.
bool looks_alike(const Frame& a, const Frame& b) {
    if (a.colours == b.colours) {
        return a.pixels == b.pixels;
    }
    return rgb_of(a) == rgb_of(b);
}

int append_bytes(GifFileType* gif, const GifByteType* data, int length) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(gif->UserData);
    try {
        bytes->insert(bytes->end(), data, data + length);
    } catch (...) {
        return 0;  // giflib takes a short write for a failed one
    }
    return length;
}

}  // namespace

struct GifRecorder::State {
    explicit State(GifSettings s) : settings(s) {}

    Frame take(const HostScreen& screen, const HostColourTable& colours, uint16_t layout);
    void time_frame(Frame frame, uint64_t delay);
    bool write(const TimedFrame& timed);
    bool open(const Frame& first);
    bool write_image(const Frame& frame, uint64_t delay, bool whole);

    GifSettings settings;
    int width = 0;  // the size of the pictures, before scaling; set by the first
    int height = 0;
    uint64_t ticks = 0;              // pictures added
    std::optional<Frame> pending;    // shown since `timed` hundredths
    uint64_t timed = 0;              // hundredths given to the frames before `pending`
    std::optional<TimedFrame> held;  // timed, not written yet: the next may lengthen it

    std::vector<uint8_t> bytes;
    GifFileType* gif = nullptr;
    bool failed = false;
    HostColourTable global{};
    // The last frame written. The GIF shows it whole: a frame in other colours than the one
    // before is written whole, so every pixel shown is in the colours of the last.
    Frame shown;
    std::size_t frames = 0;
};

Frame GifRecorder::State::take(const HostScreen& screen, const HostColourTable& colours,
                               uint16_t layout) {
    static constexpr HostRect kScreen[] = {{0, 0, kHostWidth, kHostHeight}};
    const std::span<const HostRect> areas = settings.area == GifArea::screen
                                                ? std::span<const HostRect>(kScreen)
                                                : picture_areas(layout);
    int area_width = 0;
    for (const HostRect& area : areas) {
        area_width += area.width;
    }
    if (width == 0) {
        width = area_width;
        height = areas.front().height;
    }
    // A layout of another size after the first is drawn from the top left corner, cut to
    // the recording's size.
    Frame frame;
    frame.pixels.assign(static_cast<std::size_t>(width) * height, 0);
    frame.colours = colours;
    int left = 0;
    for (const HostRect& area : areas) {
        const int columns = std::clamp(width - left, 0, area.width);
        for (int y = 0; y < std::min(height, area.height); ++y) {
            std::memcpy(&frame.pixels[static_cast<std::size_t>(y) * width + left],
                        &screen[static_cast<std::size_t>(area.y + y) * kHostWidth + area.x],
                        static_cast<std::size_t>(columns));
        }
        left += area.width;
    }
    return frame;
}

void GifRecorder::State::time_frame(Frame frame, uint64_t delay) {
    if (held && looks_alike(held->frame, frame)) {
        held->delay += delay;
        return;
    }
    if (held) {
        failed = failed || !write(*held);
    }
    held = TimedFrame{std::move(frame), delay};
}

bool GifRecorder::State::open(const Frame& first) {
    int error = 0;
    gif = EGifOpen(&bytes, append_bytes, &error);
    if (gif == nullptr) {
        return false;
    }
    EGifSetGifVersion(gif, true);
    global = first.colours;
    GifColorType table[256];
    for (int i = 0; i < 256; ++i) {
        table[i] = {widen_intensity(global[i].red), widen_intensity(global[i].green),
                    widen_intensity(global[i].blue)};
    }
    ColorMapObject* map = GifMakeMapObject(256, table);
    const int scale = settings.scale;
    const bool described = map != nullptr && EGifPutScreenDesc(gif, width * scale, height * scale,
                                                               8, 0, map) == GIF_OK;
    GifFreeMapObject(map);
    // Played in a loop, as a bug report's GIF is watched.
    static const char kApplication[] = "NETSCAPE2.0";
    static const uint8_t kLoopForever[] = {1, 0, 0};
    return described && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, 11, kApplication) == GIF_OK &&
           EGifPutExtensionBlock(gif, 3, kLoopForever) == GIF_OK &&
           EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool GifRecorder::State::write(const TimedFrame& timed) {
    if (gif == nullptr && !open(timed.frame)) {
        return false;
    }
    uint64_t delay = timed.delay;
    bool whole = frames == 0;
    while (delay > 0) {
        const uint64_t part = std::min(delay, kMaxGifDelay);
        if (!write_image(timed.frame, part, whole)) {
            return false;
        }
        delay -= part;
        whole = false;
    }
    return true;
}

bool GifRecorder::State::write_image(const Frame& frame, uint64_t delay, bool whole) {
    // The rectangle of the pixels that changed; one pixel when none did.
    whole = whole || frame.colours != shown.colours;
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = &frame.pixels[static_cast<std::size_t>(y) * width];
        const uint8_t* before =
            whole ? nullptr : &shown.pixels[static_cast<std::size_t>(y) * width];
        if (!whole && std::memcmp(row, before, static_cast<std::size_t>(width)) == 0) {
            continue;
        }
        for (int x = 0; x < width; ++x) {
            if (whole || row[x] != before[x]) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        left = top = right = bottom = 0;
    }
    shown = frame;

    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = static_cast<int>(delay);
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) != GIF_OK) {
        return false;
    }
    // Only a frame whose colours are not the global table's carries a table of its own.
    ColorMapObject* local = nullptr;
    if (frame.colours != global) {
        GifColorType table[256];
        for (int i = 0; i < 256; ++i) {
            table[i] = {widen_intensity(frame.colours[i].red),
                        widen_intensity(frame.colours[i].green),
                        widen_intensity(frame.colours[i].blue)};
        }
        local = GifMakeMapObject(256, table);
        if (local == nullptr) {
            return false;
        }
    }
    if (local == nullptr && gif->Image.ColorMap != nullptr) {
        // giflib 5.2 forgets, without freeing it, the table of the frame before when a frame
        // has none of its own.
        GifFreeMapObject(gif->Image.ColorMap);
        gif->Image.ColorMap = nullptr;
    }
    const int scale = settings.scale;
    const int columns = (right - left + 1) * scale;
    const bool described = EGifPutImageDesc(gif, left * scale, top * scale, columns,
                                            (bottom - top + 1) * scale, false, local) == GIF_OK;
    GifFreeMapObject(local);
    if (!described) {
        return false;
    }
    std::vector<GifPixelType> line(static_cast<std::size_t>(columns));
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            std::fill_n(line.begin() + (x - left) * scale, scale,
                        frame.pixels[static_cast<std::size_t>(y) * width + x]);
        }
        for (int copy = 0; copy < scale; ++copy) {
            if (EGifPutLine(gif, line.data(), columns) != GIF_OK) {
                return false;
            }
        }
    }
    ++frames;
    return true;
}

GifRecorder::GifRecorder(GifSettings settings) : state_(std::make_unique<State>(settings)) {}

GifRecorder::~GifRecorder() {
    if (state_->gif != nullptr) {
        EGifCloseFile(state_->gif, nullptr);
    }
}

void GifRecorder::add(const HostScreen& screen, const HostColourTable& colours, uint16_t layout) {
    State& s = *state_;
    Frame frame = s.take(screen, colours, layout);
    const uint64_t starts = s.ticks++;
    if (!s.pending) {
        s.pending = std::move(frame);
        return;
    }
    if (frame == *s.pending) {
        return;
    }
    const auto now = static_cast<uint64_t>(
        std::llround(static_cast<double>(starts) * 100 / s.settings.refresh_hz));
    if (now >= s.timed + kMinGifDelay) {
        s.time_frame(std::move(*s.pending), now - s.timed);
        s.timed = now;
    }
    s.pending = std::move(frame);
}

std::vector<uint8_t> GifRecorder::finish() {
    State& s = *state_;
    if (!s.pending) {
        return {};
    }
    const auto end = static_cast<uint64_t>(
        std::llround(static_cast<double>(s.ticks) * 100 / s.settings.refresh_hz));
    const uint64_t rest = end - std::min(end, s.timed);
    if (rest < kMinGifDelay && s.held) {
        // Too short for a frame of its own, the last picture takes the place of the one
        // before, so that the GIF ends as the recording did and lasts as long.
        s.held->frame = std::move(*s.pending);
        s.held->delay += rest;
    } else {
        s.time_frame(std::move(*s.pending), std::max<uint64_t>(rest, kMinGifDelay));
    }
    s.pending.reset();
    s.failed = s.failed || !s.write(*s.held);
    s.held.reset();
    int error = 0;
    const bool closed = s.gif != nullptr && EGifCloseFile(s.gif, &error) == GIF_OK;
    s.gif = nullptr;
    if (s.failed || !closed) {
        return {};
    }
    return std::move(s.bytes);
}

uint64_t GifRecorder::pictures_added() const {
    return state_->ticks;
}

}  // namespace biosrt
