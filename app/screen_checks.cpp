// Snaps, expects and their difference pictures.
#include "app/screen_checks.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/screen_dump.hpp"
#include "app/text_file.hpp"
#include "extras/png_file.hpp"
#include "os/echo_quote.hpp"

namespace biosrt {
namespace {

// An expected picture is at most 320 x 200 pixels; a file far larger is not one.
constexpr std::size_t kMaxExpectedBytes = std::size_t{16} << 20;

std::string hex_colour(const Rgb& colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.red, colour.green, colour.blue);
    return text;
}

// "shots/walk.png" gives "shots/walk.actual.png"; a name without ".png" keeps its whole self.
std::string beside(const std::string& path, const char* what) {
    const std::string_view png = ".png";
    const bool ends_in_png =
        path.size() > png.size() && path.compare(path.size() - png.size(), png.size(), png) == 0;
    return (ends_in_png ? path.substr(0, path.size() - png.size()) : path) + '.' + what + ".png";
}

}  // namespace

PictureDifference compare_pictures(const RgbImage& expected, const RgbImage& actual) {
    PictureDifference difference;
    for (std::size_t i = 0; i < expected.pixels.size() && i < actual.pixels.size(); ++i) {
        if (expected.pixels[i] == actual.pixels[i]) {
            continue;
        }
        if (difference.pixels++ == 0) {
            difference.x = static_cast<int>(i % static_cast<std::size_t>(expected.width));
            difference.y = static_cast<int>(i / static_cast<std::size_t>(expected.width));
            difference.expected = expected.pixels[i];
            difference.actual = actual.pixels[i];
        }
    }
    return difference;
}

RgbImage difference_picture(const RgbImage& expected, const RgbImage& actual) {
    RgbImage picture = actual;
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        Rgb& pixel = picture.pixels[i];
        if (i < expected.pixels.size() && expected.pixels[i] == pixel) {
            pixel = {static_cast<uint8_t>(pixel.red / 3), static_cast<uint8_t>(pixel.green / 3),
                     static_cast<uint8_t>(pixel.blue / 3)};
        } else {
            pixel = {255, 0, 0};
        }
    }
    return picture;
}

ScreenChecks::ScreenChecks(std::vector<TickEvent> events, std::string folder, bool update_expected,
                           std::string program, std::ostream& messages, GifCapture& gif)
    : events_(std::move(events)),
      folder_(std::move(folder)),
      update_expected_(update_expected),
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
    while (next_ < events_.size() && events_[next_].tick <= tick) {
        const TickEvent& event = events_[next_++];
        switch (event.action) {
            case TickAction::snap:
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
    gif_.add(screen, colours, layout);
}

void ScreenChecks::gif_stopped(const std::string& problem) {
    if (!problem.empty()) {
        messages_ << program_ << ": " << problem << '\n';
    }
}

int ScreenChecks::finish(uint64_t ticks_run) {
    gif_stopped(gif_.stop());
    write_failed_ = write_failed_ || gif_.failed();
    for (; next_ < events_.size(); ++next_) {
        const TickEvent& event = events_[next_];
        if (event.action == TickAction::end || event.action == TickAction::gif_stop) {
            continue;
        }
        const bool written =
            event.action == TickAction::snap || event.action == TickAction::gif || update_expected_;
        say(event, echo_quote(path_of(event)) + (written ? " not written" : " not compared") +
                       ": the run ended after tick " + std::to_string(ticks_run));
        (written ? write_failed_ : expect_failed_) = true;
    }
    return write_failed_ ? 1 : expect_failed_ ? kExpectFailed : 0;
}

std::string ScreenChecks::path_of(const TickEvent& event) const {
    const std::filesystem::path file(event.file);
    return file.is_absolute() ? event.file : (std::filesystem::path(folder_) / file).string();
}

void ScreenChecks::snap(const TickEvent& event, const RgbImage& image) {
    write(path_of(event), image);
}

void ScreenChecks::expect(const TickEvent& event, const RgbImage& image) {
    const std::string path = path_of(event);
    const bool passed = update_expected_ ? write(path, image) : passes(event, path, image);
    if (update_expected_ && passed) {
        messages_ << program_ << ": wrote " << echo_quote(path) << '\n';
    }
    if (!update_expected_ && !passed) {
        expect_failed_ = true;
    }
    if (passed) {
        // The pictures of an earlier failure would tell of a difference that is gone.
        std::error_code ignored;
        std::filesystem::remove(beside(path, "actual"), ignored);
        std::filesystem::remove(beside(path, "diff"), ignored);
    }
}

bool ScreenChecks::passes(const TickEvent& event, const std::string& path, const RgbImage& image) {
    const std::string actual_path = beside(path, "actual");
    const std::optional<std::string> bytes = read_text_file(path, kMaxExpectedBytes);
    if (!bytes) {
        const int error = errno;
        write(actual_path, image);
        say(event, "cannot read " + echo_quote(path) + ": " + std::strerror(error) +
                       (error == ENOENT ? " (--update-expected writes it)" : ""));
        return false;
    }
    const PngRead expected = read_png(*bytes, image.width, image.height);
    if (!expected.error.empty()) {
        write(actual_path, image);
        say(event, echo_quote(path) + ": " + expected.error);
        return false;
    }
    const PictureDifference difference = compare_pictures(expected.image, image);
    if (difference.pixels == 0) {
        return true;
    }
    const std::string diff_path = beside(path, "diff");
    write(actual_path, image);
    write(diff_path, difference_picture(expected.image, image));
    say(event, echo_quote(path) + " differs in " + std::to_string(difference.pixels) +
                   (difference.pixels == 1 ? " pixel" : " pixels") + ", the first at (" +
                   std::to_string(difference.x) + ", " + std::to_string(difference.y) +
                   "): expected " + hex_colour(difference.expected) + ", got " +
                   hex_colour(difference.actual) + "; see " + echo_quote(diff_path));
    return false;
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

void ScreenChecks::say(const TickEvent& event, const std::string& text) {
    messages_ << program_ << ": tick " << event.tick << ": " << text << '\n';
}

}  // namespace biosrt
