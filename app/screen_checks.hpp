// The key script's events that are not keys, met by a run tick by tick: snaps written,
// expects compared (or written, to update them), GIFs recorded, and the status the run ends
// with.
#pragma once

#include <biosrt/biosrt.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/gif_capture.hpp"
#include "app/key_script.hpp"
#include "pc/host_screen.hpp"
#include "pc/rgb_image.hpp"

namespace biosrt {

// The status of a run whose every other way out went well but an expect did not pass.
inline constexpr int kExpectFailed = BIOSRT_RUN_EXPECT_FAILED;

struct PictureDifference {
    std::size_t pixels = 0;  // how many differ
    int x = 0;               // the first one, row by row
    int y = 0;
    Rgb expected;
    Rgb actual;
};

// Two pictures of one size, pixel by pixel.
PictureDifference compare_pictures(const RgbImage& expected, const RgbImage& actual);

// The actual picture a third as bright, with every pixel that differs from the expected
// one in full red, which nothing dimmed can be.
RgbImage difference_picture(const RgbImage& expected, const RgbImage& actual);

class ScreenChecks {
  public:
    // `folder` is where the script lies: the files its events name are relative to it.
    // `gif` records the GIFs of the gif events, and is fed every tick's picture while it
    // records, whoever started it.
    ScreenChecks(std::vector<TickEvent> events, std::string folder, bool update_expected,
                 std::string program, std::ostream& messages, GifCapture& gif);

    // The tick of the first end event, if any.
    std::optional<uint64_t> end_tick() const;

    // Runs the events of `tick`, which has just completed; `layout` is the one in effect.
    void after_tick(uint64_t tick, const HostScreen& screen, const HostColourTable& colours,
                    uint16_t layout);

    // The events not met yet are dropped: the run goes on without them.
    void drop_remaining() { events_.resize(next_); }

    // Saves the GIF being recorded; tells of each event after the last tick run, which the
    // run never met; then the status the events give: 0, 1 when a file could not be written,
    // else kExpectFailed when an expect did not pass.
    int finish(uint64_t ticks_run);

  private:
    std::string path_of(const TickEvent& event) const;
    void snap(const TickEvent& event, const RgbImage& image);
    void expect(const TickEvent& event, const RgbImage& image);
    // Compares; on any failure writes the actual picture beside `path` and says why.
    bool passes(const TickEvent& event, const std::string& path, const RgbImage& image);
    bool write(const std::string& path, const RgbImage& image);
    void say(const TickEvent& event, const std::string& text);
    void gif_stopped(const std::string& problem);

    std::vector<TickEvent> events_;
    std::size_t next_ = 0;
    std::string folder_;
    bool update_expected_;
    std::string program_;
    std::ostream& messages_;
    bool write_failed_ = false;
    bool expect_failed_ = false;
    GifCapture& gif_;
};

}  // namespace biosrt
