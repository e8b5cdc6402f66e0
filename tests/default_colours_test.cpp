// The colour table the PC's 256-colour mode starts with, and what the first upload keeps of it.
#include <gtest/gtest.h>

#include "pc/default_colours.hpp"
#include "render/colour_upload.hpp"
#include "runtime/runtime_control.hpp"
#include "runtime_fixture.hpp"

namespace biosrt {
namespace {

// Samples each part of the table instead of listing all 256 entries. The colour rings have 24
// entries each, starting at 20h, 38h, 50h and so on; nine of them end at F7h, and black follows
// from F8h.
TEST(DefaultColoursTest, StandardColoursGreysRingsAndBlack) {
    const HostColourTable table = default_colour_table();
    const struct {
        int index;
        HostColour colour;
    } cases[] = {
        {0x00, {0, 0, 0}},    {0x01, {0, 0, 42}},   {0x06, {42, 21, 0}},  {0x07, {42, 42, 42}},
        {0x08, {21, 21, 21}}, {0x0C, {63, 21, 21}}, {0x0F, {63, 63, 63}}, {0x10, {0, 0, 0}},
        {0x17, {24, 24, 24}}, {0x1F, {63, 63, 63}}, {0x20, {0, 0, 63}},   {0x21, {16, 0, 63}},
        {0x22, {31, 0, 63}},  {0x24, {63, 0, 63}},  {0x28, {63, 0, 0}},   {0x2C, {63, 63, 0}},
        {0x30, {0, 63, 0}},   {0x34, {0, 63, 63}},  {0x37, {0, 16, 63}},  {0x38, {31, 31, 63}},
        {0x39, {39, 31, 63}}, {0x50, {45, 45, 63}}, {0x51, {49, 45, 63}}, {0x68, {0, 0, 28}},
        {0x80, {14, 14, 28}}, {0x81, {17, 14, 28}}, {0x98, {20, 20, 28}}, {0xB0, {0, 0, 16}},
        {0xC8, {8, 8, 16}},   {0xE0, {11, 11, 16}}, {0xE1, {12, 11, 16}}, {0xE3, {15, 11, 16}},
        {0xF7, {11, 12, 16}}, {0xF8, {0, 0, 0}},    {0xFF, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        const HostColour& got = table[c.index];
        // The components are cast to int because a stream prints a byte as a character.
        EXPECT_EQ(got, c.colour) << "entry " << std::hex << c.index << ": " << std::dec
                                 << int{got.red} << "," << int{got.green} << "," << int{got.blue};
    }
}

TEST(DefaultColoursTest, TheRuntimeStartSetsItAndTheUploadOverwritesOnlyItsEntries) {
    testing::RuntimeFixture f;
    // Fills the table with a colour that the start must replace in every entry.
    f.pc.colours.fill(HostColour{1, 2, 3});
    start_runtime(f.runtime);
    const HostColourTable table = default_colour_table();
    EXPECT_EQ(f.pc.colours, table);
    upload_colour_table(f.runtime.display, f.pc);
    // The expected table starts as the full default and takes only the entries the runtime says it
    // uploads, so a write anywhere else fails the comparison.
    HostColourTable uploaded = table;
    for_each_uploaded_colour(f.runtime.display, [&uploaded](int index, const RgbEntry& colour) {
        uploaded[index] = HostColour{colour.red, colour.green, colour.blue};
    });
    EXPECT_EQ(f.pc.colours, uploaded);
    // 1Fh lies in the range 10h to 3Fh that mode 0 does not upload, so its white from the default
    // table survives.
    EXPECT_EQ(f.pc.colours[0x1F], (HostColour{63, 63, 63})) << "debug text in host colours";
}

}  // namespace
}  // namespace biosrt
