// The HTML report of a run's expects: one page, its pictures inline, that any browser opens
// from disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/picture_mask.hpp"
#include "pc/rgb_image.hpp"

namespace biosrt {

enum class ExpectResult : uint8_t {
    passed,
    failed,
    updated,  // --update-expected wrote its picture
};

// What a failed expect showed, or the picture an updated one wrote (as `actual`).
struct ExpectPictures {
    RgbImage expected;  // empty when the expected picture could not be read
    RgbImage actual;
    RgbImage diff;    // empty unless both pictures were compared
    int first_x = 0;  // the first differing pixel, where `diff` is not empty
    int first_y = 0;
};

struct ExpectOutcome {
    std::string name;  // the expected picture as the script names it
    uint64_t tick = 0;
    ExpectResult result = ExpectResult::passed;
    std::size_t differing = 0;        // pixels, outside the ignored rectangles
    std::vector<PictureRect> ignore;  // the rectangles left out
    std::string line;                 // what was said of a failure, or empty
    std::optional<ExpectPictures> pictures;
    bool pictures_left_out = false;  // past the report's kMaxReportPictures
};

// A report holds the pictures of this many expects at most; the later ones are listed alone,
// so that a script of thousands of failing expects gives a page a browser can open.
inline constexpr std::size_t kMaxReportPictures = 100;

// The page for the expects of the key script `script`, in the order the run met them.
std::string expect_report_html(const std::string& script, std::span<const ExpectOutcome> expects);

// The part of a picture the report enlarges around the first difference: at most `size` x
// `size`, within the picture, with (x, y) as near its middle as the edges allow.
RgbImage crop_around(const RgbImage& picture, int x, int y, int size);

}  // namespace biosrt
