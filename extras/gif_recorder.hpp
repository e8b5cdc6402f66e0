// GIF recordings of the HostScreen, made through giflib in memory: the 256-entry colour table
// is the GIF's, and the frames keep the time the ticks took.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "pc/host_screen.hpp"

namespace biosrt {

enum class GifArea : uint8_t {
    picture,  // the console picture of the layout in effect (two panels side by side)
    screen,   // the whole 320 x 200 screen
};

struct GifSettings {
    GifArea area = GifArea::picture;
    int scale = 1;               // every pixel as scale x scale, 1 to 8
    double refresh_hz = 70.086;  // the ticks a second
};

// GIF delays count hundredths; browsers show one under 2/100 s as 10/100 s.
inline constexpr int kMinGifDelay = 2;

class GifRecorder {
  public:
    explicit GifRecorder(GifSettings settings);
    ~GifRecorder();
    GifRecorder(const GifRecorder&) = delete;
    GifRecorder& operator=(const GifRecorder&) = delete;

    // The picture a tick left, shown from that tick to the next one added. A picture like the
    // one before lengthens it; a picture shown less than kMinGifDelay is dropped for the one
    // after it, so a frame of the GIF lasts at least that long. The delays are rounded from
    // the ticks' true times, so the rounding never adds up.
    void add(const HostScreen& screen, const HostColourTable& colours, uint16_t layout);

    // The GIF of every picture added, the last one lasting one tick; empty when giflib failed
    // or nothing was added.
    std::vector<uint8_t> finish();

    // How many pictures were added.
    uint64_t pictures_added() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace biosrt
