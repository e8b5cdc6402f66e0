// The map-block services: the linear walk across row ends, the four per-cell effects, the
// single-cell read, and blocks that reach past cell 1023.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "display_fixture.hpp"
#include "param_names.hpp"

namespace biosrt {
namespace {

using testing::DisplayFixture;

// It never equals a real index, and each service must still step over its place in the buffer or
// block.
constexpr int kDropped = -1;  // a block cell past the end of the map

// In each case cells has width times height entries, dropped ones included. The tests size their
// buffers from it at two bytes an entry, so a new case must keep that count.
struct WalkCase {
    const char* name;
    uint8_t x, y, width, height;
    std::vector<int> cells;  // the cell indexes the block visits, in buffer order
};

// The expected index is (y + row) * 32 + x + column, with no wrap at column 31.
// TwoRowsAcrossTheEdge starts at 1 * 32 + 31 = 63, runs on to 64, and its second row starts 32
// later, at 95.
const WalkCase kWalkCases[] = {
    {"InsideOneRow", 3, 2, 3, 1, {67, 68, 69}},
    {"PastColumn31", 30, 0, 4, 1, {30, 31, 32, 33}},
    {"TwoRowsAcrossTheEdge", 31, 1, 2, 2, {63, 64, 95, 96}},
    {"OneColumn", 0, 0, 1, 3, {0, 32, 64}},
    // Rows longer than the map overlap the next block row; the later row wins on a write.
    {"WiderThanTheMap", 0, 0, 34, 2,
     [] {
         // Row 0 covers cells 0 to 33 and row 1 covers 32 to 65, so cells 32 and 33 are visited
         // twice, at buffer places 32 and 33 and again at 34 and 35... the list keeps both visits
         // in order.
         std::vector<int> v;
         for (int row = 0; row < 2; ++row) {
             for (int i = 0; i < 34; ++i) {
                 v.push_back(row * 32 + i);
             }
         }
         return v;
     }()},
    {"LastCell", 31, 31, 1, 1, {1023}},
    {"PastCell1023",
     30,
     31,
     4,
     2,
     {1022, 1023, kDropped, kDropped, kDropped, kDropped, kDropped, kDropped}},
    {"StartsPastTheMap", 5, 40, 2, 1, {kDropped, kDropped}},
    {"WidthZero", 5, 5, 0, 3, {}},
    {"HeightZero", 5, 5, 3, 0, {}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WalkCase. Failures then show the case name.
void PrintTo(const WalkCase& c, std::ostream* out) {
    *out << c.name;
}

// Each map cell starts as its own index plus a marker, so a read shows which cell it took.
constexpr uint16_t initial_cell(int layer, int index) {
    // Layer 0 cells run from 0x4000 to 0x43FF and layer 1 cells from 0x5000 to 0x53FF. The ranges
    // do not meet, and neither holds the 0 that a dropped cell reads as.
    return static_cast<uint16_t>(0x4000 + layer * 0x1000 + index);
}

constexpr uint8_t kUntouched = 0xEE;
constexpr int kSlack = 6;  // buffer bytes past the block that no service may touch

class MapWalkTest : public ::testing::TestWithParam<WalkCase> {
  protected:
    void SetUp() override {
        for (int layer = 0; layer < 2; ++layer) {
            for (int i = 0; i < kMapCells; ++i) {
                f.display.maps[layer][i] = initial_cell(layer, i);
            }
        }
        // The copy is taken after the fill, so expected starts equal to the maps and differs later
        // just where a test changes it.
        expected = f.display.maps;
    }

    Registers block_regs(uint8_t layer) const {
        const WalkCase& c = GetParam();
        return {.ax = layer, .bx = make_word(c.x, c.y), .cx = make_word(c.width, c.height)};
    }

    // Applies change to every visited cell of the expected layer-2 map.
    template <typename Change>
    void expect_cells(Change change) {
        const std::vector<int>& cells = GetParam().cells;
        // k counts dropped cells too, because it is the place in the buffer. A cell listed twice
        // is changed twice, in visiting order, so the later visit decides its value.
        for (std::size_t k = 0; k < cells.size(); ++k) {
            if (cells[k] != kDropped) {
                expected[1][cells[k]] = change(expected[1][cells[k]], k);
            }
        }
    }

    // A buffer that starts at an odd address, with guard bytes after the block.
    std::vector<uint8_t> storage =
        std::vector<uint8_t>(1 + 2 * GetParam().cells.size() + kSlack, kUntouched);
    // This must be declared after storage, since members are initialised in declaration order and
    // the pointer is taken from the finished vector.
    uint8_t* buffer = storage.data() + 1;

    DisplayFixture f;
    std::array<ScreenMap, 2> expected;
};

TEST_P(MapWalkTest, SetReadsTheBufferInWalkOrder) {
    const std::vector<int>& cells = GetParam().cells;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        // Each word is 0x8000 + k, low byte first, so a cell shows which buffer word it received.
        // Cell 32 of WiderThanTheMap ends as 0x8022, from its second visit at k = 34. The scheme
        // holds for blocks of up to 256 cells.
        buffer[2 * k] = static_cast<uint8_t>(k);
        buffer[2 * k + 1] = 0x80;
    }
    expect_cells([](uint16_t, std::size_t k) { return static_cast<uint16_t>(0x8000 + k); });
    f.disp("DISP_SET_MAP_BLOCK", block_regs(7), buffer);
    EXPECT_EQ(f.display.maps, expected);
}

TEST_P(MapWalkTest, GetWritesTheBufferInWalkOrder) {
    const Registers out = f.disp("DISP_GET_MAP_BLOCK", block_regs(0), buffer);
    EXPECT_EQ(out.ax, make_word(0, testing::display_function("DISP_GET_MAP_BLOCK")));
    const std::vector<int>& cells = GetParam().cells;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const uint16_t cell = cells[k] == kDropped ? 0 : initial_cell(0, cells[k]);
        EXPECT_EQ(buffer[2 * k], cell & 0xFF) << k;
        EXPECT_EQ(buffer[2 * k + 1], cell >> 8) << k;
    }
    for (int i = 0; i < kSlack; ++i) {
        EXPECT_EQ(buffer[2 * cells.size() + i], kUntouched);
    }
    EXPECT_EQ(f.display.maps[1], expected[1]);
}

TEST_P(MapWalkTest, FillStoresDx) {
    Registers regs = block_regs(1);
    regs.dx = 0xA5A5;
    expect_cells([](uint16_t, std::size_t) { return uint16_t{0xA5A5}; });
    f.disp("DISP_FILL_MAP_BLOCK", regs);
    EXPECT_EQ(f.display.maps, expected);
}

TEST_P(MapWalkTest, ModifyKeepsSiThenSetsDx) {
    Registers regs = block_regs(0xFF);
    regs.dx = 0x0200;
    regs.si = 0x01FF;
    expect_cells(
        [](uint16_t cell, std::size_t) { return static_cast<uint16_t>((cell & 0x01FF) | 0x0200); });
    f.disp("DISP_MODIFY_MAP_BLOCK", regs);
    EXPECT_EQ(f.display.maps, expected);
}

INSTANTIATE_TEST_SUITE_P(Blocks, MapWalkTest, ::testing::ValuesIn(kWalkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// SI 0x01FF keeps the low nine bits and DX 0x0200 sets bit 9. So 0xFFFF becomes 0x01FF and then
// 0x03FF, while 0x2005 loses bit 13 and ends as 0x0205.
TEST(MapModifyTest, ClearsPaletteFlipsAndBit13ThenSetsPalette1) {
    DisplayFixture f;
    f.display.maps[0][0] = 0xFFFF;
    f.display.maps[0][1] = 0x2005;
    f.disp("DISP_MODIFY_MAP_BLOCK", {.bx = 0, .cx = make_word(2, 1), .dx = 0x0200, .si = 0x01FF});
    EXPECT_EQ(f.display.maps[0][0], 0x03FF);
    EXPECT_EQ(f.display.maps[0][1], 0x0205);
}

struct CellCase {
    uint8_t layer, x, y;
    uint16_t ax;
};

class MapCellTest : public ::testing::TestWithParam<CellCase> {};

TEST_P(MapCellTest, CxZeroReturnsOneCellAndWritesNoBuffer) {
    DisplayFixture f;
    f.display.maps[0][5 * 32 + 7] = 0x1234;
    f.display.maps[1][5 * 32 + 7] = 0x5678;
    f.display.maps[1][1023] = 0xE001;
    std::array<uint8_t, 4> buffer{kUntouched, kUntouched, kUntouched, kUntouched};
    const CellCase& c = GetParam();
    const Registers in{.ax = c.layer, .bx = make_word(c.x, c.y), .cx = 0, .dx = 0x0009};
    const Registers out = f.disp("DISP_GET_MAP_BLOCK", in, buffer.data());
    EXPECT_EQ(out.ax, c.ax);
    EXPECT_EQ(out.dx, 0x0009);
    EXPECT_EQ(buffer, (std::array<uint8_t, 4>{kUntouched, kUntouched, kUntouched, kUntouched}));
}

// Column 39 of row 4 is 4 * 32 + 39 = 167, the same cell as column 7 of row 5. Row 32 starts at
// 1024, one past the last cell, and reads as zero.
INSTANTIATE_TEST_SUITE_P(Cells, MapCellTest,
                         ::testing::Values(CellCase{0, 7, 5, 0x1234}, CellCase{2, 7, 5, 0x5678},
                                           CellCase{1, 31, 31, 0xE001},
                                           // x runs on into the next row
                                           CellCase{1, 39, 4, 0x5678},
                                           // past cell 1023
                                           CellCase{1, 0, 32, 0x0000},
                                           CellCase{0, 255, 255, 0x0000}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return testing::case_name("Layer", c.layer, "X", c.x, "Y", c.y);
                         });

}  // namespace
}  // namespace biosrt
