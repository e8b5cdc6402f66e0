// The expects' report: one self-contained page (no script, nothing fetched) with a row for
// every expect, and for each one that did not pass its line and its pictures inline as PNGs,
// twice their size, with the crops around the first difference at four times theirs.
#include "app/expect_report.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "extras/png_file.hpp"

namespace biosrt {
namespace {

// The pictures of the page, in order: their class, shown size and decoded bytes.
struct PagePicture {
    std::string kind;
    int width = 0;
    int height = 0;
    std::string png;
};

std::string attribute(const std::string& tag, const std::string& name) {
    const std::size_t start = tag.find(' ' + name + "=\"");
    if (start == std::string::npos) {
        return {};
    }
    const std::size_t value = start + name.size() + 3;
    return tag.substr(value, tag.find('"', value) - value);
}

std::string unbase64(const std::string& text) {
    const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    uint32_t group = 0;
    int bits = 0;
    for (const char c : text) {
        const std::size_t digit = digits.find(c);
        if (digit == std::string::npos) {
            break;  // the padding
        }
        group = group << 6 | static_cast<uint32_t>(digit);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>(group >> bits & 0xFF);
        }
    }
    return out;
}

std::vector<PagePicture> pictures_of(const std::string& html) {
    std::vector<PagePicture> pictures;
    const std::string prefix = "data:image/png;base64,";
    for (std::size_t at = html.find("<img"); at != std::string::npos;
         at = html.find("<img", at + 1)) {
        const std::string tag = html.substr(at, html.find('>', at) - at);
        const std::string source = attribute(tag, "src");
        EXPECT_EQ(source.substr(0, prefix.size()), prefix);
        pictures.push_back({attribute(tag, "class"), std::stoi(attribute(tag, "width")),
                            std::stoi(attribute(tag, "height")),
                            unbase64(source.substr(prefix.size()))});
    }
    return pictures;
}

RgbImage filled(int width, int height, uint8_t shade) {
    RgbImage picture(width, height, {shade, static_cast<uint8_t>(shade / 2), 7});
    picture.at(width - 1, 0) = {1, 2, 3};  // so that a picture turned or cut shows
    return picture;
}

ExpectOutcome outcome(const char* name, uint64_t tick, ExpectResult result) {
    ExpectOutcome made;
    made.name = name;
    made.tick = tick;
    made.result = result;
    return made;
}

TEST(ExpectReportTest, EveryExpectHasItsRowAndEachFailureItsPicturesSideBySide) {
    std::vector<ExpectOutcome> expects;
    expects.push_back(outcome("start.png", 2, ExpectResult::passed));
    ExpectOutcome differs = outcome("shots/<right>&.png", 41, ExpectResult::failed);
    differs.differing = 12;
    differs.ignore = {{0, 0, 40, 8}, {200, 0, 24, 8}};
    differs.line = "tick 41: \"shots/<right>&.png\" differs in 12 pixels";
    differs.pictures =
        ExpectPictures{filled(224, 144, 200), filled(224, 144, 100), filled(224, 144, 50), 220, 3};
    expects.push_back(differs);
    ExpectOutcome missing = outcome("end.png", 62, ExpectResult::failed);
    missing.line = "tick 62: cannot read \"end.png\"";
    missing.pictures = ExpectPictures{{}, filled(320, 200, 30), {}, 0, 0};
    expects.push_back(missing);
    ExpectOutcome updated = outcome("new.png", 70, ExpectResult::updated);
    updated.pictures = ExpectPictures{{}, filled(320, 200, 60), {}, 0, 0};
    expects.push_back(updated);

    const std::string html = expect_report_html("screens/walk.txt", expects);
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(html.find("<title>Expects of screens/walk.txt</title>"), std::string::npos);
    EXPECT_NE(html.find("4 expects: 1 passed, 2 failed, 1 updated."), std::string::npos);
    // Opened from disk, it needs nothing else: no script, no style or picture fetched.
    for (const char* foreign : {"<script", "http:", "https:", "<link", "url(", "file:"}) {
        EXPECT_EQ(html.find(foreign), std::string::npos) << foreign;
    }
    // A row each, in the order the run met them; names are text, never markup.
    EXPECT_NE(html.find("<tr><td>start.png</td><td>2</td><td class=\"passed\">passed</td>"
                        "<td>0</td><td></td></tr>"),
              std::string::npos);
    EXPECT_NE(html.find("<tr><td><a href=\"#expect-2\">shots/&lt;right&gt;&amp;.png</a></td>"
                        "<td>41</td><td class=\"failed\">failed</td><td>12</td>"
                        "<td>0,0,40,8 200,0,24,8</td></tr>"),
              std::string::npos);
    EXPECT_EQ(html.find("<right>"), std::string::npos);
    EXPECT_LT(html.find("start.png"), html.find("end.png"));
    EXPECT_NE(html.find("<section id=\"expect-2\">"), std::string::npos);
    EXPECT_NE(html.find("<p class=\"line\">tick 41: &quot;shots/&lt;right&gt;&amp;.png&quot; "
                        "differs in 12 pixels</p>"),
              std::string::npos);
    EXPECT_EQ(html.find("<section id=\"expect-1\">"), std::string::npos) << "a pass has none";

    // The failure's three pictures twice their size and their crops around (220, 3) at four
    // times, cut within the picture; the missing one's actual picture; the updated one's.
    const std::vector<PagePicture> pictures = pictures_of(html);
    const struct {
        const char* kind;
        int width;
        int height;
        RgbImage image;
    } wanted[] = {
        {"expected", 448, 288, differs.pictures->expected},
        {"actual", 448, 288, differs.pictures->actual},
        {"diff", 448, 288, differs.pictures->diff},
        {"expected-crop", 128, 128, crop_around(differs.pictures->expected, 220, 3, 32)},
        {"actual-crop", 128, 128, crop_around(differs.pictures->actual, 220, 3, 32)},
        {"diff-crop", 128, 128, crop_around(differs.pictures->diff, 220, 3, 32)},
        {"actual", 640, 400, missing.pictures->actual},
        {"actual", 640, 400, updated.pictures->actual},
    };
    ASSERT_EQ(pictures.size(), std::size(wanted));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pictures[i].kind, wanted[i].kind);
        EXPECT_EQ(pictures[i].width, wanted[i].width);
        EXPECT_EQ(pictures[i].height, wanted[i].height);
        const PngRead read =
            read_png(pictures[i].png, wanted[i].image.width, wanted[i].image.height);
        ASSERT_EQ(read.error, "");
        EXPECT_EQ(read.image.pixels, wanted[i].image.pixels);
    }
    EXPECT_NE(html.find("image-rendering: pixelated"), std::string::npos);
}

TEST(ExpectReportTest, PicturesLeftOutAreSaidAndARunWithoutExpectsSaysSo) {
    ExpectOutcome late = outcome("late.png", 900, ExpectResult::failed);
    late.pictures_left_out = true;
    const std::string html = expect_report_html("k.txt", std::vector<ExpectOutcome>{late});
    EXPECT_NE(html.find("1 expect: 0 passed, 1 failed."), std::string::npos);
    EXPECT_NE(html.find("the pictures of the first 100 expects only"), std::string::npos);
    EXPECT_EQ(html.find("<img"), std::string::npos);
    EXPECT_NE(expect_report_html("k.txt", {}).find("0 expects: 0 passed, 0 failed."),
              std::string::npos);
}

TEST(ExpectReportTest, ACropLiesWithinThePictureWithThePointAsNearItsMiddleAsItCan) {
    RgbImage picture(50, 40);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 50; ++x) {
            picture.at(x, y) = {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0};
        }
    }
    const struct {
        int x, y, size;
        int left, top, width, height;
    } cases[] = {
        {25, 20, 10, 20, 15, 10, 10}, {0, 0, 10, 0, 0, 10, 10},   {49, 39, 10, 40, 30, 10, 10},
        {3, 38, 32, 0, 8, 32, 32},    {10, 10, 64, 0, 0, 50, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y << " size " << c.size);
        const RgbImage crop = crop_around(picture, c.x, c.y, c.size);
        ASSERT_EQ(crop.width, c.width);
        ASSERT_EQ(crop.height, c.height);
        EXPECT_EQ(crop.at(0, 0),
                  (Rgb{static_cast<uint8_t>(c.left), static_cast<uint8_t>(c.top), 0}));
    }
}

}  // namespace
}  // namespace biosrt
