// The expects' report as one HTML page: a table of every expect, then each failure's
// pictures side by side, PNGs inline as data: addresses, and no script.
#include "app/expect_report.hpp"

#include <algorithm>

#include "extras/png_file.hpp"

namespace biosrt {
namespace {

// The report's pictures at twice their size, and the crops around the first difference at
// four times theirs.
constexpr int kPictureScale = 2;
// The crop captions in pictures_of say "4x" as plain text, so a change here needs the same change
// there.
constexpr int kCropScale = 4;
// Picture pixels, before scaling: a full crop of 32 x 32 is shown 32 * 4 = 128 page pixels wide. A
// picture smaller than that gives a smaller crop.
constexpr int kCropSize = 32;

// Makes text fit for element content and for attributes in double quotes. The single quote passes
// through unchanged, so attributes filled from here must keep their double quotes. Text that is
// already escaped would be escaped again: "&lt;" becomes "&amp;lt;".
std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Turns three bytes at a time into four digits of six bits, and fills a short last group with '='.
// The single byte 4Dh gives the group 4D0000h, whose top two digits are 19 and 16, so the result
// is "TQ==".
std::string base64(const std::vector<uint8_t>& bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // The group count is rounded up, as padding completes the last one: 4 bytes need (4 + 2) / 3 *
    // 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // At least 1 inside the loop. The tests on it keep the reads of bytes i + 1 and i + 2
        // within the vector, and choose '=' where a byte is absent.
        const std::size_t left = bytes.size() - i;
        const uint32_t group = static_cast<uint32_t>(bytes[i]) << 16 |
                               (left > 1 ? static_cast<uint32_t>(bytes[i + 1]) << 8 : 0) |
                               (left > 2 ? bytes[i + 2] : 0);
        out += kDigits[group >> 18 & 63];
        out += kDigits[group >> 12 & 63];
        out += left > 1 ? kDigits[group >> 6 & 63] : '=';
        out += left > 2 ? kDigits[group & 63] : '=';
    }
    return out;
}

// The word is used both as the text shown and as the CSS class, so it has to match the .passed,
// .failed and .updated rules in kStyle. The switch has no default, so a compiler that warns of
// unhandled enumerators can point out a new result.
const char* result_word(ExpectResult result) {
    switch (result) {
        case ExpectResult::passed:
            return "passed";
        case ExpectResult::failed:
            return "failed";
        case ExpectResult::updated:
            return "updated";
    }
    return "";
}

// Gives "x,y,width,height" for a rectangle, with a blank between rectangles, as in "0,0,8,8
// 16,0,8,8". No rectangles give an empty table cell.
std::string rects_text(const std::vector<PictureRect>& rects) {
    std::string text;
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) of "" + a string.
    for (const PictureRect& r : rects) {
        if (!text.empty()) {
            text += ' ';
        }
        text += std::to_string(r.x);
        text += ',';
        text += std::to_string(r.y);
        text += ',';
        text += std::to_string(r.width);
        text += ',';
        text += std::to_string(r.height);
    }
    return text;
}

// One picture with its caption, shown `scale` times its size with its pixels kept square.
std::string figure(const RgbImage& picture, const char* kind, const std::string& caption,
                   int scale) {
    // The PNG keeps the picture's own size; the width and height attributes do the enlarging in
    // the browser. `kind` goes in unescaped, so it must be a plain class name.
    return "<figure><img class=\"" + std::string(kind) + "\" alt=\"" + escaped(caption) +
           "\" width=\"" + std::to_string(picture.width * scale) + "\" height=\"" +
           std::to_string(picture.height * scale) + "\" src=\"data:image/png;base64," +
           base64(png_bytes(picture)) + "\"><figcaption>" + escaped(caption) +
           "</figcaption></figure>\n";
}

std::string pictures_of(const ExpectPictures& pictures) {
    std::string html = "<div class=\"pictures\">\n";
    // Without an expected picture the row simply starts with the actual one, which is shown in
    // either case.
    if (!pictures.expected.pixels.empty()) {
        html += figure(pictures.expected, "expected", "expected", kPictureScale);
    }
    html += figure(pictures.actual, "actual", "actual", kPictureScale);
    if (!pictures.diff.pixels.empty()) {
        html += figure(pictures.diff, "diff", "difference", kPictureScale);
    }
    html += "</div>\n";
    // With no difference picture, first_x and first_y point at nothing, so the crops are left out.
    if (pictures.diff.pixels.empty()) {
        return html;
    }
    const std::string around = " around (" + std::to_string(pictures.first_x) + ", " +
                               std::to_string(pictures.first_y) + "), 4x";
    // The three crops use the same point and size, so for pictures of equal size they show the
    // same pixels side by side.
    const auto crop = [&pictures](const RgbImage& picture) {
        return crop_around(picture, pictures.first_x, pictures.first_y, kCropSize);
    };
    return html + "<div class=\"crops\">\n" +
           figure(crop(pictures.expected), "expected-crop", "expected" + around, kCropScale) +
           figure(crop(pictures.actual), "actual-crop", "actual" + around, kCropScale) +
           figure(crop(pictures.diff), "diff-crop", "difference" + around, kCropScale) + "</div>\n";
}

constexpr const char* kStyle = R"(<style>
body { font: 14px/1.4 sans-serif; margin: 1em 2em; color: #111; background: #fff; }
table { border-collapse: collapse; }
th, td { padding: 2px 10px; text-align: left; border-bottom: 1px solid #ccc; }
.passed { color: #070; } .failed { color: #b00; font-weight: bold; } .updated { color: #036; }
section { margin: 2em 0; }
.line { font-family: monospace; white-space: pre-wrap; }
.pictures, .crops { white-space: nowrap; overflow-x: auto; }
figure { display: inline-block; vertical-align: top; margin: 0 1.5em 1em 0; }
figcaption { font-size: 12px; color: #444; }
img { display: block; border: 1px solid #888; image-rendering: crisp-edges;
      image-rendering: pixelated; }
</style>
)";

}  // namespace

// Centres the window on (x, y) and then pushes it back inside the picture. With a width of 224 and
// a size of 32, x = 100 gives left = 84, x = 5 gives -11 and so 0, and x = 220 gives 204 and so
// 192.
RgbImage crop_around(const RgbImage& picture, int x, int y, int size) {
    // Limiting the crop to the picture also keeps the upper bounds of the clamps below from going
    // negative; std::clamp needs its low bound to be no greater than its high one.
    const int width = std::min(size, picture.width);
    const int height = std::min(size, picture.height);
    const int left = std::clamp(x - width / 2, 0, picture.width - width);
    const int top = std::clamp(y - height / 2, 0, picture.height - height);
    RgbImage crop(width, height);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            crop.at(column, row) = picture.at(left + column, top + row);
        }
    }
    return crop;
}

std::string expect_report_html(const std::string& script, std::span<const ExpectOutcome> expects) {
    // Indexed by the value of ExpectResult: passed 0, failed 1, updated 2. Reordering the enum
    // would swap the totals in the summary, and a fourth value would need a larger array.
    std::size_t counts[3] = {0, 0, 0};
    for (const ExpectOutcome& expect : expects) {
        ++counts[static_cast<int>(expect.result)];
    }
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>Expects of " +
        escaped(script) + "</title>\n" + kStyle + "</head>\n<body>\n<h1>Expects of " +
        escaped(script) + "</h1>\n<p class=\"summary\">" + std::to_string(expects.size()) +
        (expects.size() == 1 ? " expect: " : " expects: ") + std::to_string(counts[0]) +
        " passed, " + std::to_string(counts[1]) + " failed" +
        (counts[2] != 0 ? ", " + std::to_string(counts[2]) + " updated" : "") + ".</p>\n";
    html +=
        "<table>\n<tr><th>expect</th><th>tick</th><th>result</th><th>differing pixels</th>"
        "<th>left out</th></tr>\n";
    // The table takes in the passed expects too, but links just the others, since those are the
    // ones that get a section below. The number in the link is the index plus one, and the
    // section's id has to be built in the same way.
    for (std::size_t i = 0; i < expects.size(); ++i) {
        const ExpectOutcome& expect = expects[i];
        const char* word = result_word(expect.result);
        const std::string name = expect.result == ExpectResult::passed
                                     ? escaped(expect.name)
                                     : "<a href=\"#expect-" + std::to_string(i + 1) + "\">" +
                                           escaped(expect.name) + "</a>";
        html += "<tr><td>" + name + "</td><td>" + std::to_string(expect.tick) +
                "</td><td class=\"" + word + "\">" + word + "</td><td>" +
                std::to_string(expect.differing) + "</td><td>" + rects_text(expect.ignore) +
                "</td></tr>\n";
    }
    html += "</table>\n";
    for (std::size_t i = 0; i < expects.size(); ++i) {
        const ExpectOutcome& expect = expects[i];
        if (expect.result == ExpectResult::passed) {
            continue;
        }
        html += "<section id=\"expect-" + std::to_string(i + 1) + "\">\n<h2>" +
                escaped(expect.name) + " at tick " + std::to_string(expect.tick) +
                ": <span class=\"" + result_word(expect.result) + "\">" +
                result_word(expect.result) + "</span></h2>\n";
        if (!expect.line.empty()) {
            html += "<p class=\"line\">" + escaped(expect.line) + "</p>\n";
        }
        // The note on left-out pictures appears when there are none to show and the outcome says
        // the limit was the cause. With neither, the section ends after its heading and line.
        if (expect.pictures) {
            html += pictures_of(*expect.pictures);
        } else if (expect.pictures_left_out) {
            html += "<p>The report holds the pictures of the first " +
                    std::to_string(kMaxReportPictures) + " expects only.</p>\n";
        }
        html += "</section>\n";
    }
    return html + "</body>\n</html>\n";
}

}  // namespace biosrt
