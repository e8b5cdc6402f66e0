// Snaps, expects, their difference pictures and their report.
#include "app/screen_checks.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/screen_dump.hpp"
#include "app/script_files.hpp"
#include "app/text_file.hpp"
#include "extras/file_save.hpp"
#include "extras/png_file.hpp"
#include "os/echo_quote.hpp"

namespace biosrt {
namespace {

// An expected picture is at most 320 x 200 pixels; a file far larger is not one.
constexpr std::size_t kMaxExpectedBytes = std::size_t{16} << 20;

std::string hex_colour(const Rgb& colour) {
    // Eight bytes hold "#", six hex digits and the closing null: 255, 0, 255 gives "#FF00FF".
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.red, colour.green, colour.blue);
    return text;
}

// Copies what the report needs from the event and leaves the result at its default; compare relies
// on that default when the pictures match, as it then returns without setting one.
ExpectOutcome outcome_of(const TickEvent& event) {
    ExpectOutcome outcome;
    outcome.name = event.file;
    outcome.tick = event.tick;
    outcome.ignore = event.ignore;
    return outcome;
}

}  // namespace

PictureDifference compare_pictures(const RgbImage& expected, const RgbImage& actual,
                                   std::span<const PictureRect> ignore) {
    // The mask is laid out by the expected picture's width and read with the same index as both
    // pictures, so the two must have the same width for the rectangles to fall on the right
    // pixels.
    const std::vector<uint8_t> ignored = covered_pixels(expected.width, expected.height, ignore);
    PictureDifference difference;
    for (std::size_t i = 0; i < expected.pixels.size() && i < actual.pixels.size(); ++i) {
        if (expected.pixels[i] == actual.pixels[i] || ignored[i] != 0) {
            continue;
        }
        // The count is tested before it goes up, so the place and colours are stored for the first
        // difference only, while later ones just add to the count.
        if (difference.pixels++ == 0) {
            // The index runs row by row: in a picture 320 wide, i = 645 gives x = 5 and y = 2.
            difference.x = static_cast<int>(i % static_cast<std::size_t>(expected.width));
            difference.y = static_cast<int>(i / static_cast<std::size_t>(expected.width));
            difference.expected = expected.pixels[i];
            difference.actual = actual.pixels[i];
        }
    }
    return difference;
}

RgbImage difference_picture(const RgbImage& expected, const RgbImage& actual,
                            std::span<const PictureRect> ignore) {
    const std::vector<uint8_t> ignored = covered_pixels(actual.width, actual.height, ignore);
    RgbImage picture = actual;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * picture.width + x;
            Rgb& pixel = picture.pixels[i];
            // `pixel` refers into the copy of the actual picture, so it must be compared before a
            // branch below overwrites it. An index past the end of the expected picture counts as
            // a difference.
            const bool same = i < expected.pixels.size() && expected.pixels[i] == pixel;
            // The hatch falls where x + y is a multiple of 4, which draws diagonal lines. It is
            // tested first, so an ignored pixel is never shown in the difference colours, even
            // when it differs.
            if (ignored[i] != 0 && ((x + y) & 3) == 0) {
                pixel = kIgnoredHatch;
            } else if (same || ignored[i] != 0) {
                // A third of 255 is 85, so a dimmed pixel stays darker than the hatch's 170 as
                // well as the difference colours' 255.
                pixel = {static_cast<uint8_t>(pixel.red / 3), static_cast<uint8_t>(pixel.green / 3),
                         static_cast<uint8_t>(pixel.blue / 3)};
            } else {
                pixel = ((x + y) & 1) == 0 ? kDifferenceEven : kDifferenceOdd;
            }
        }
    }
    return picture;
}

// The message stream and the GIF recorder are held by reference and must outlive this object. The
// script's folder is worked out once here, and path_of and output_of build on it.
ScreenChecks::ScreenChecks(std::vector<TickEvent> events, const std::string& script,
                           ExpectSettings settings, std::string program, std::ostream& messages,
                           GifCapture& gif)
    : events_(std::move(events)),
      script_(script),
      folder_(script_folder(script)),
      settings_(std::move(settings)),
      program_(std::move(program)),
      messages_(messages),
      gif_(gif) {}

std::optional<uint64_t> ScreenChecks::end_tick() const {
    for (const TickEvent& event : events_) {
        if (event.action == TickAction::end) {
            return event.tick;
        }
    }
    return std::nullopt;
}

void ScreenChecks::after_tick(uint64_t tick, const HostScreen& screen,
                              const HostColourTable& colours, uint16_t layout) {
    // next_ only moves forward, so the events must be in order of tick: one with a later tick at
    // the front holds back those behind it. Events of earlier ticks that were not met yet are also
    // run here.
    while (next_ < events_.size() && events_[next_].tick <= tick) {
        const TickEvent& event = events_[next_++];
        switch (event.action) {
            case TickAction::snap:
                // The picture is built only when an event asks for it, so a tick without snaps or
                // expects does not pay for the conversion.
                snap(event, screen_image(screen, colours));
                break;
            case TickAction::expect:
                expect(event, screen_image(screen, colours));
                break;
            case TickAction::expect_picture:
                expect(event, picture_image(screen, colours, layout));
                break;
            case TickAction::end:
                break;  // the frame limit ends the run
            case TickAction::gif:
                gif_stopped(gif_.start(path_of(event)));
                break;
            case TickAction::gif_stop:
                gif_stopped(gif_.stop());
                break;
        }
    }
    // This comes after the events, so a recording started at this tick is already offered this
    // tick's picture, while one stopped at this tick is closed before it.
    gif_.add(screen, colours, layout);
    if (open_end_after_ && tick >= *open_end_after_) {
        messages_ << program_ << ": the key script ended at tick " << tick
                  << " without an end event; the run now ends only when the program does (a "
                     "\"TICK end\" line or --frames N ends it)\n";
        // Clearing the tick is what makes the message appear only once.
        open_end_after_.reset();
    }
}

void ScreenChecks::gif_stopped(const std::string& problem) {
    if (!problem.empty()) {
        messages_ << program_ << ": " << problem << '\n';
    }
}

int ScreenChecks::finish(uint64_t ticks_run) {
    // The recording is closed before failed() is asked, so that an error in this last save still
    // counts in the status.
    gif_stopped(gif_.stop());
    write_failed_ = write_failed_ || gif_.failed();
    for (; next_ < events_.size(); ++next_) {
        const TickEvent& event = events_[next_];
        // An end or a gif_stop the run never reached leaves no picture unwritten or uncompared, so
        // neither is reported as missed.
        if (event.action == TickAction::end || event.action == TickAction::gif_stop) {
            continue;
        }
        // An expect that is being updated would have written its file, so missing it counts as a
        // failed write (status 1) and not as a failed expect.
        const bool written =
            event.action == TickAction::snap || event.action == TickAction::gif || settings_.update;
        const std::string text = echo_quote(path_of(event)) +
                                 (written ? " not written" : " not compared") +
                                 ": the run ended after tick " + std::to_string(ticks_run);
        say(event, text);
        (written ? write_failed_ : expect_failed_) = true;
        // Only expects go into the report; a missed snap or GIF is told in the messages and the
        // status alone.
        if (event.action == TickAction::expect || event.action == TickAction::expect_picture) {
            ExpectOutcome outcome = outcome_of(event);
            outcome.result = ExpectResult::failed;
            outcome.line = "tick " + std::to_string(event.tick) + ": " + text;
            keep(std::move(outcome));
        }
    }
    // The report is written after the missed expects are kept, so that it lists them, and before
    // the status is chosen, since a failed report sets write_failed_.
    if (!settings_.report_path.empty()) {
        write_report();
    }
    // A failed write outranks a failed expect: when both happened the status is 1.
    return write_failed_ ? 1 : expect_failed_ ? kExpectFailed : 0;
}

std::string ScreenChecks::path_of(const TickEvent& event) const {
    return event_path(folder_, event);
}

std::string ScreenChecks::output_of(const TickEvent& event, const char* what) const {
    return event_output(folder_, settings_.output_folder, event, what);
}

void ScreenChecks::snap(const TickEvent& event, const RgbImage& image) {
    // The result can be dropped because write itself reports a failure and sets write_failed_.
    write(path_of(event), image);
}

void ScreenChecks::expect(const TickEvent& event, const RgbImage& image) {
    ExpectOutcome outcome = outcome_of(event);
    if (settings_.update) {
        const std::string path = path_of(event);
        if (write(path, image)) {
            messages_ << program_ << ": wrote " << echo_quote(path) << '\n';
            outcome.result = ExpectResult::updated;
            outcome.pictures = ExpectPictures{{}, image, {}, 0, 0};
        } else {
            // write has already told of the error and set write_failed_, so only the report's
            // outcome is filled in here; expect_failed_ stays as it was and the run ends with 1.
            outcome.result = ExpectResult::failed;
            outcome.line = "cannot write " + echo_quote(path);
        }
    } else {
        compare(event, image, outcome);
        expect_failed_ = expect_failed_ || outcome.result == ExpectResult::failed;
    }
    if (outcome.result != ExpectResult::failed) {
        // The pictures of an earlier failure would tell of a difference that is gone.
        std::error_code ignored;
        // The overload taking an error code does not throw for a file system error, and a picture
        // that was never written is no problem.
        std::filesystem::remove(output_of(event, "actual"), ignored);
        std::filesystem::remove(output_of(event, "diff"), ignored);
    }
    keep(std::move(outcome));
}

void ScreenChecks::compare(const TickEvent& event, const RgbImage& image, ExpectOutcome& outcome) {
    const std::string path = path_of(event);
    const std::string actual_path = output_of(event, "actual");
    const std::optional<std::string> bytes = read_text_file(path, kMaxExpectedBytes);
    if (!bytes) {
        // errno is saved at once because writing the actual picture may change it before the
        // message is put together.
        const int error = errno;
        write_output(actual_path, image);
        outcome.pictures = ExpectPictures{{}, image, {}, 0, 0};
        fail(event, outcome,
             "cannot read " + echo_quote(path) + ": " + std::strerror(error) +
                 (error == ENOENT ? " (" + settings_.update_hint + " writes it)" : ""));
        return;
    }
    // The picture just taken gives the size handed to read_png, since compare_pictures needs two
    // pictures of one size.
    const PngRead expected = read_png(*bytes, image.width, image.height);
    if (!expected.error.empty()) {
        write_output(actual_path, image);
        outcome.pictures = ExpectPictures{{}, image, {}, 0, 0};
        fail(event, outcome, echo_quote(path) + ": " + expected.error);
        return;
    }
    const PictureDifference difference = compare_pictures(expected.image, image, event.ignore);
    // On a match the outcome keeps its default result and carries no pictures.
    if (difference.pixels == 0) {
        return;
    }
    const std::string diff_path = output_of(event, "diff");
    RgbImage diff = difference_picture(expected.image, image, event.ignore);
    write_output(actual_path, image);
    write_output(diff_path, diff);
    outcome.differing = difference.pixels;
    // The difference picture is moved into the outcome, so this has to come after write_output has
    // saved it.
    outcome.pictures =
        ExpectPictures{expected.image, image, std::move(diff), difference.x, difference.y};
    fail(event, outcome,
         echo_quote(path) + " differs in " + std::to_string(difference.pixels) +
             (difference.pixels == 1 ? " pixel" : " pixels") + ", the first at (" +
             std::to_string(difference.x) + ", " + std::to_string(difference.y) + "): expected " +
             hex_colour(difference.expected) + ", got " + hex_colour(difference.actual) + "; see " +
             echo_quote(diff_path));
}

// Tells of the failure and marks the outcome, but leaves expect_failed_ to expect, which sets it
// from the outcome's result.
void ScreenChecks::fail(const TickEvent& event, ExpectOutcome& outcome, const std::string& text) {
    say(event, text);
    outcome.result = ExpectResult::failed;
    outcome.line = "tick " + std::to_string(event.tick) + ": " + text;
}

void ScreenChecks::keep(ExpectOutcome outcome) {
    // Without a report the outcomes are not stored, so a long script's pictures do not pile up in
    // memory.
    if (settings_.report_path.empty()) {
        return;
    }
    // Only outcomes with pictures use up the allowance, because && skips the increment for the
    // others. Past the limit the outcome is still listed, with its pictures dropped and marked as
    // left out.
    if (outcome.pictures && pictures_kept_++ >= kMaxReportPictures) {
        outcome.pictures.reset();
        outcome.pictures_left_out = true;
    }
    outcomes_.push_back(std::move(outcome));
}

bool ScreenChecks::write(const std::string& path, const RgbImage& image) {
    if (write_png(path.c_str(), image)) {
        return true;
    }
    const int error = errno != 0 ? errno : ENOMEM;
    messages_ << program_ << ": cannot write " << echo_quote(path) << ": " << std::strerror(error)
              << '\n';
    write_failed_ = true;
    return false;
}

bool ScreenChecks::write_output(const std::string& path, const RgbImage& image) {
    // Without an output folder the pictures go beside the expected one, and no folders are made
    // for them.
    if (!settings_.output_folder.empty()) {
        // The folders of the script's names are made inside the output folder; one that
        // cannot be made fails the write that follows, which says why.
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    }
    return write(path, image);
}

void ScreenChecks::write_report() {
    const std::string html = expect_report_html(script_, outcomes_);
    // Cleared so that a value left by an earlier call is not taken for save_file's error; if it is
    // still 0 after a failure, ENOMEM is reported instead.
    errno = 0;
    if (save_file(settings_.report_path.c_str(), reinterpret_cast<const uint8_t*>(html.data()),
                  html.size()) == kFileDone) {
        return;
    }
    const int error = errno != 0 ? errno : ENOMEM;
    messages_ << program_ << ": cannot write " << echo_quote(settings_.report_path) << ": "
              << std::strerror(error) << '\n';
    write_failed_ = true;
}

void ScreenChecks::say(const TickEvent& event, const std::string& text) {
    messages_ << program_ << ": tick " << event.tick << ": " << text << '\n';
}

}  // namespace biosrt
