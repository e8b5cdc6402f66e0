// The key script's events that are not keys, met by a run tick by tick: snaps written,
// expects compared (or written, to update them), GIFs recorded, the report of the expects,
// and the status the run ends with.
#pragma once

#include <biosrt/biosrt.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "app/expect_report.hpp"
#include "app/gif_capture.hpp"
#include "app/key_script.hpp"
#include "app/picture_mask.hpp"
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

// Two pictures of one size, pixel by pixel, leaving out the pixels the rectangles cover.
PictureDifference compare_pictures(const RgbImage& expected, const RgbImage& actual,
                                   std::span<const PictureRect> ignore = {});

// The colours a differing pixel takes in the difference picture, by the parity of x + y: a
// checker of full magenta and green, which no art is likely to use and nothing dimmed can be.
inline constexpr Rgb kDifferenceEven{255, 0, 255};
inline constexpr Rgb kDifferenceOdd{0, 255, 0};
// The hatching's lines over the rectangles left out of the comparison.
inline constexpr Rgb kIgnoredHatch{170, 170, 170};

// The actual picture a third as bright, every pixel that differs from the expected one in the
// difference colours, and the rectangles left out hatched.
RgbImage difference_picture(const RgbImage& expected, const RgbImage& actual,
                            std::span<const PictureRect> ignore = {});

// How the expects are met beyond comparing.
struct ExpectSettings {
    bool update = false;        // write the pictures instead of comparing (--update-expected)
    std::string output_folder;  // where a failure's pictures go; empty: beside the expected one
    std::string report_path;    // the HTML report of the expects; empty: none
    std::string update_hint = "--update-expected";  // what writes a missing picture
};

class ScreenChecks {
  public:
    // `script` is the key script's path: the files its events name are relative to its
    // folder (script_folder's). `gif` records the GIFs of the gif events, and is fed every tick's
    // picture while it records, whoever started it.
    ScreenChecks(std::vector<TickEvent> events, const std::string& script, ExpectSettings settings,
                 std::string program, std::ostream& messages, GifCapture& gif);

    // The tick of the first end event, if any.
    std::optional<uint64_t> end_tick() const;

    // Says once, when `tick` has completed, that the script is done and only the program can
    // end the run now: for a script that has no end where nothing else limits the run.
    void tell_open_end_after(uint64_t tick) { open_end_after_ = tick; }

    // Runs the events of `tick`, which has just completed; `layout` is the one in effect.
    void after_tick(uint64_t tick, const HostScreen& screen, const HostColourTable& colours,
                    uint16_t layout);

    // The events not met yet are dropped: the run goes on without them.
    void drop_remaining() { events_.resize(next_); }

    // Saves the GIF being recorded; tells of each event after the last tick run, which the
    // run never met; writes the report; then the status the events give: 0, 1 when a file
    // could not be written, else kExpectFailed when an expect did not pass.
    int finish(uint64_t ticks_run);

  private:
    std::string path_of(const TickEvent& event) const;
    // Where a failure's picture `what` ("actual" or "diff") goes.
    std::string output_of(const TickEvent& event, const char* what) const;
    void snap(const TickEvent& event, const RgbImage& image);
    void expect(const TickEvent& event, const RgbImage& image);
    // Compares; on any failure writes the actual picture and says why.
    void compare(const TickEvent& event, const RgbImage& image, ExpectOutcome& outcome);
    void fail(const TickEvent& event, ExpectOutcome& outcome, const std::string& text);
    void keep(ExpectOutcome outcome);
    bool write(const std::string& path, const RgbImage& image);
    bool write_output(const std::string& path, const RgbImage& image);
    void write_report();
    void say(const TickEvent& event, const std::string& text);
    void gif_stopped(const std::string& problem);

    std::vector<TickEvent> events_;
    std::size_t next_ = 0;
    std::string script_;
    std::string folder_;
    ExpectSettings settings_;
    std::string program_;
    std::ostream& messages_;
    bool write_failed_ = false;
    bool expect_failed_ = false;
    GifCapture& gif_;
    std::optional<uint64_t> open_end_after_;
    std::vector<ExpectOutcome> outcomes_;  // for the report, when there is one
    std::size_t pictures_kept_ = 0;
};

}  // namespace biosrt
