// The dispatcher's register rules, on the groups' real slot tables.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <vector>

#include "display/window_services.hpp"
#include "display_fixture.hpp"
#include "param_names.hpp"
#include "runtime_fixture.hpp"

namespace biosrt {
namespace {

using testing::DisplayFixture;
using testing::RuntimeFixture;

// The registers all differ, so one that is overwritten or swapped shows in a comparison. AX is 0
// because with_ah fills in its high half.
constexpr Registers kCaller{0x0000, 0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777};

// Works on its own copy, so kCaller can be reused; function 0x30 gives AX 0x3000.
Registers with_ah(Registers regs, uint8_t function) {
    regs.set_ah(function);
    return regs;
}

// The group is given by name because the cases are built before any fixture, and so before any
// runtime with groups to point to.
struct NoEffectCase {
    const char* group;
    uint8_t function;
};

class NoEffectTest : public ::testing::TestWithParam<NoEffectCase> {};

// Unchanged includes AX: with no service run, the function number is still in AH on return.
TEST_P(NoEffectTest, ReturnsEveryRegisterUnchanged) {
    RuntimeFixture f;
    ServiceGroup* groups[] = {&f.runtime.display_group, &f.runtime.key_group,
                              &f.runtime.system_group, &f.runtime.clock_group};
    ServiceGroup* group = nullptr;
    for (ServiceGroup* g : groups) {
        // The string_view makes this a comparison of text; two char pointers would be compared by
        // address.
        if (std::string_view(g->name) == GetParam().group) {
            group = g;
        }
    }
    // Stops the test on a misspelt group name before the null pointer is used below.
    ASSERT_NE(group, nullptr);
    const Registers in = with_ah(kCaller, GetParam().function);
    EXPECT_EQ(f.call(*group, in), in);
}

// 0x23, 0x06, 0x16 and 0x0A are 35, 6, 22 and 10, the first numbers past each group's table. 0x21
// and 0x22 are 33 and 34, still inside the display table of 35, so they stand for its empty slots.
INSTANTIATE_TEST_SUITE_P(OutOfRangeAndEmpty, NoEffectTest,
                         ::testing::Values(NoEffectCase{"display", 0x21},
                                           NoEffectCase{"display", 0x22},
                                           NoEffectCase{"display", 0x23},
                                           NoEffectCase{"display", 0xFF}, NoEffectCase{"key", 0x06},
                                           NoEffectCase{"system", 0x16},
                                           NoEffectCase{"clock", 0x0A}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return testing::case_name(c.group, testing::hex(c.function));
                         });

// Which registers a display service gives back: only AX, and DX for a second word, may differ
// from what the caller passed.
struct ReturnCase {
    const char* service;
    Registers in;
    uint16_t ax;  // expected AX
    uint16_t dx;  // expected DX
};

void PrintTo(const ReturnCase& c, std::ostream* out) {
    *out << c.service;
}

class DisplayReturnTest : public ::testing::TestWithParam<ReturnCase> {};

TEST_P(DisplayReturnTest, OnlyResultRegistersChange) {
    DisplayFixture f;
    // The three values are ones the get cases can recognise: sprite 3 is the one kRegs.bx selects,
    // and the window comes back as 0x0AC8 (10, 200) and 0x1464 (20, 100).
    f.display.control = 0x8421;
    f.display.sprites[3] = {0x2010, 0x1805};
    set_window(f.display.sprite_window, 200, 10, 100, 20);
    const ReturnCase& c = GetParam();
    Registers in = c.in;
    in.set_ah(testing::display_function(c.service));
    // The copy is taken after AH is set, so expected differs from the input in AX and DX alone.
    Registers expected = in;
    expected.ax = c.ax;
    expected.dx = c.dx;
    EXPECT_EQ(f.disp(c.service, in), expected);
}

// AL is 0xAB to show whether a service without a result leaves it alone, and DX is 5 to show
// whether a one-word result spills into it.
constexpr Registers kRegs{0x00AB, 0x0003, 0x2222, 0x0005, 0x4444, 0x5555, 0x6666, 0x7777};

// DISP_SET_SCROLL is function 0x13, so AX 0x13AB is the caller's AL under the function number.
INSTANTIATE_TEST_SUITE_P(Results, DisplayReturnTest,
                         ::testing::Values(
                             // No result: AX keeps the function number in AH.
                             ReturnCase{"DISP_SET_SCROLL", kRegs, 0x13AB, 0x0005},
                             ReturnCase{"DISP_SLOT_1F", kRegs, 0x1FAB, 0x0005},
                             // A result in AX replaces all of it; DX stays.
                             ReturnCase{"DISP_GET_CONTROL", kRegs, 0x8421, 0x0005},
                             ReturnCase{"DISP_GET_SPRITE_TILE", kRegs, 0x1805, 0x0005},
                             ReturnCase{"DISP_SLOT_20", kRegs, 0x0000, 0x0005},
                             // Results in AX and DX.
                             ReturnCase{"DISP_GET_SPRITE", kRegs, 0x1805, 0x2010},
                             ReturnCase{"DISP_GET_SPRITE_WINDOW", kRegs, 0x0AC8, 0x1464}),
                         [](const auto& info) { return std::string(info.param.service); });

TEST(DispatchTest, TileUploadReturnsTheCallersDx) {
    DisplayFixture f;
    std::array<uint8_t, 3 * 16> patterns{};
    patterns.fill(0xFF);
    // BX 0 and CX 3 ask for three tiles from tile 0. The patterns are passed as a separate
    // pointer, so DX is a plain number that must come back as it was.
    const Registers in{0x0000, 0x0000, 0x0003, 0x1000, 0x4444, 0x5555, 0x6666, 0x7777};
    Registers expected = in;
    expected.set_ah(testing::display_function("DISP_SET_TILES_2BPP"));
    EXPECT_EQ(f.disp("DISP_SET_TILES_2BPP", in, patterns.data()), expected);
    // Index 191 is the last pixel of the third tile, so the upload reached its end; with every
    // pattern bit set, both bits of the pixel are 1, giving 3.
    EXPECT_EQ(f.display.tiles[3 * 64 - 1], 3);
}

TEST(DispatchTest, CallersDsAndEsSurviveEveryDisplaySlot) {
    DisplayFixture f;
    // CX is 0x0101 below, which a 2bpp tile service takes as 257 tiles, or 4112 bytes, so the
    // buffer has room for it.
    std::vector<uint8_t> buffer(8192);
    // The counter is an int because a uint8_t would wrap from 0xFF to 0 and never end the loop.
    for (int function = 0; function <= 0xFF; ++function) {
        Registers in{0x0000, 0x0001, 0x0101, 0x1111, 0x2222, 0x3333, 0xD5D5, 0xE5E5};
        in.set_ah(static_cast<uint8_t>(function));
        const Registers out =
            f.call(f.runtime.display_group, in, {buffer.data(), buffer.data(), buffer.data()});
        // AX and DX are left out because a service may return results in them.
        EXPECT_EQ(out.ds, 0xD5D5) << function;
        EXPECT_EQ(out.es, 0xE5E5) << function;
        EXPECT_EQ(out.bx, in.bx) << function;
        EXPECT_EQ(out.cx, in.cx) << function;
        EXPECT_EQ(out.si, in.si) << function;
        EXPECT_EQ(out.di, in.di) << function;
    }
}

// The out-of-range cases of NoEffectTest start at these counts, so a slot added to a table means
// changing both.
TEST(DispatchTest, SlotTablesHaveTheirCounts) {
    RuntimeFixture f;
    EXPECT_EQ(group_slots(f.runtime.display_group.id).size(), 35u);
    EXPECT_EQ(group_slots(f.runtime.key_group.id).size(), 6u);
    EXPECT_EQ(group_slots(f.runtime.system_group.id).size(), 22u);
    EXPECT_EQ(group_slots(f.runtime.clock_group.id).size(), 10u);
}

// Function 0x30 is 48, past the display table's 35 slots, so the block is filled even when no
// service runs.
TEST(DispatchTest, BlockHoldsTheLatestCall) {
    RuntimeFixture f;
    const Registers in = with_ah(kCaller, 0x30);
    f.call(f.runtime.display_group, in);
    EXPECT_EQ(f.runtime.display_group.block, in);
}

}  // namespace
}  // namespace biosrt
