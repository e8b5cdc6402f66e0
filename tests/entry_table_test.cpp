// The C entry table: the registers each entry loads, the results it hands back, the entries
// with logic or targets of their own, and what the entries do while no runtime is bound.
#include <biosrt/biosrt.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "headless_fixture.hpp"
#include "register_print.hpp"
#include "runtime/program_end.hpp"
#include "runtime/runtime_control.hpp"
#include "runtime_fixture.hpp"
#include "service/entry_table.hpp"
#include "temp_dir.hpp"

namespace biosrt {
namespace {

constexpr Registers kStale{0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE};

// Binds the entries to a runtime for one scope, so a failed assertion cannot leave them bound
// to a runtime that is gone.
struct Bound {
    // The binding is one for the whole process, so two of these alive at once would not nest: the
    // second takes the entries over, and the first to go unbinds them for both.
    explicit Bound(Runtime& runtime) { bind_entry_table(&runtime); }
    ~Bound() { bind_entry_table(nullptr); }
};

// A started runtime that the entries are bound to for the life of the fixture.
struct EntryFixture : testing::RuntimeFixture {
    // The member bound is initialised before this body runs, so the entries already reach the
    // runtime while it starts.
    EntryFixture() { start_runtime(runtime); }

    // Gives every group's block a value no entry loads, so a block that an entry's call did
    // not reach stands out.
    void stale_blocks() {
        // Called after the start, so whatever the start left in the blocks is overwritten too and
        // only the entry under test can change them.
        for (ServiceGroup* group : {&runtime.display_group, &runtime.key_group,
                                    &runtime.system_group, &runtime.clock_group}) {
            group->block = kStale;
        }
    }

    // As a member it is destroyed before the base class that holds the runtime, so the entries are
    // unbound while the runtime still exists.
    Bound bound{runtime};
};

// ---- The registers every dispatching entry loads ----

enum class Result { none, ax, ax_dx };

struct LoadCase {
    const char* entry;
    void (*call)(uint8_t* buffer);
    ServiceGroup Runtime::*group;
    Registers loaded;  // the block after the call; AX (and DX) skipped for a result
    Result result = Result::none;
};

// GoogleTest finds this by argument lookup and prints the entry's name in a failure, not the bytes
// of the struct.
void PrintTo(const LoadCase& c, std::ostream* out) {
    *out << c.entry;
}

// Short names for the pointers to members, to keep the rows of the table readable.
constexpr auto kDisplay = &Runtime::display_group;
constexpr auto kKey = &Runtime::key_group;
constexpr auto kSystem = &Runtime::system_group;
constexpr auto kClock = &Runtime::clock_group;

// Arguments carry high bytes where the entry takes only the low byte.
const LoadCase kLoadCases[] = {
    {"disp_set_control", [](uint8_t*) { disp_set_control(0x1234); }, kDisplay, {0x0000, 0x1234}},
    {"disp_get_control", [](uint8_t*) { disp_get_control(); }, kDisplay, {}, Result::ax},
    {"disp_set_tiles_2bpp",
     [](uint8_t* b) { disp_set_tiles_2bpp(0x1FF, 1, b); },
     kDisplay,
     {0x0300, 0x01FF, 0x0001}},
    {"disp_get_tiles_2bpp",
     [](uint8_t* b) { disp_get_tiles_2bpp(2, 3, b); },
     kDisplay,
     {0x0400, 0x0002, 0x0003}},
    {"disp_set_tiles_1bpp",
     [](uint8_t* b) { disp_set_tiles_1bpp(4, 2, b); },
     kDisplay,
     {0x0200, 0x0004, 0x0002}},
    {"disp_set_map_block",
     [](uint8_t* b) { disp_set_map_block(0x101, 0x203, 0x304, 0x405, 0x506, b); },
     kDisplay,
     {0x0701, 0x0403, 0x0605}},
    {"disp_get_map_block",
     [](uint8_t* b) { disp_get_map_block(0x100, 0x203, 0x304, 0x405, 0x506, b); },
     kDisplay,
     {0x0800, 0x0403, 0x0605}},
    {"disp_get_map_cell",
     [](uint8_t*) { disp_get_map_cell(0x101, 0x203, 0x304); },
     kDisplay,
     {0, 0x0403, 0x0000},
     Result::ax},
    {"disp_fill_map_block",
     [](uint8_t*) { disp_fill_map_block(0x100, 0x101, 0x102, 0x103, 0x104, 0xBEEF); },
     kDisplay,
     {0x0900, 0x0201, 0x0403, 0xBEEF}},
    {"disp_modify_map_block",
     [](uint8_t*) { disp_modify_map_block(0x101, 1, 2, 3, 4, 0x1111, 0xF0F0); },
     kDisplay,
     {0x0A01, 0x0201, 0x0403, 0x1111, 0xF0F0}},
    {"disp_set_1bpp_colours",
     [](uint8_t*) { disp_set_1bpp_colours(0x0203); },
     kDisplay,
     {0x0500, 0x0203}},
    {"disp_get_1bpp_colours", [](uint8_t*) { disp_get_1bpp_colours(); }, kDisplay, {}, Result::ax},
    {"disp_set_sprite_range",
     [](uint8_t*) { disp_set_sprite_range(5, 10); },
     kDisplay,
     {0x0B00, 0x0005, 0x000A}},
    {"disp_set_sprite_tile",
     [](uint8_t*) { disp_set_sprite_tile(7, 0x1234); },
     kDisplay,
     {0x0C00, 0x0007, 0x1234}},
    {"disp_get_sprite_tile",
     [](uint8_t*) { disp_get_sprite_tile(7); },
     kDisplay,
     {0, 0x0007},
     Result::ax},
    {"disp_set_sprite_position",
     [](uint8_t*) { disp_set_sprite_position(5, 0x1FF, 0x120); },
     kDisplay,
     {0x0E00, 0x0005, 0x0000, 0x20FF}},
    {"disp_get_sprite_position",
     [](uint8_t*) { disp_get_sprite_position(5); },
     kDisplay,
     {0, 0x0005},
     Result::ax},
    {"disp_set_sprite",
     [](uint8_t*) { disp_set_sprite(9, 0x4321, 0x111, 0x222); },
     kDisplay,
     {0x1000, 0x0009, 0x4321, 0x2211}},
    {"disp_set_sprite_block",
     [](uint8_t* b) { disp_set_sprite_block(3, 2, b); },
     kDisplay,
     {0x1200, 0x0003, 0x0002}},
    {"disp_set_scroll",
     [](uint8_t*) { disp_set_scroll(0x101, 0x1AB, 0x2CD); },
     kDisplay,
     {0x1301, 0xCDAB}},
    {"disp_set_layer2_window",
     [](uint8_t*) { disp_set_layer2_window(0x101, 0x102, 0x103, 0x104); },
     kDisplay,
     {0x1500, 0x0201, 0x0403}},
    {"disp_set_sprite_window",
     [](uint8_t*) { disp_set_sprite_window(0x101, 0x102, 0x103, 0x104); },
     kDisplay,
     {0x1700, 0x0201, 0x0403}},
    {"disp_set_shade_palette",
     [](uint8_t*) { disp_set_shade_palette(3, 0x7531); },
     kDisplay,
     {0x1900, 0x0003, 0x7531}},
    {"disp_get_shade_palette",
     [](uint8_t*) { disp_get_shade_palette(3); },
     kDisplay,
     {0, 0x0003},
     Result::ax},
    {"disp_set_shade_map",
     [](uint8_t*) { disp_set_shade_map(0x1234, 0x5670); },
     kDisplay,
     {0x1B00, 0x1234, 0x5670}},
    {"disp_get_shade_map", [](uint8_t*) { disp_get_shade_map(); }, kDisplay, {}, Result::ax_dx},
    {"disp_set_orientation",
     [](uint8_t*) { disp_set_orientation(0x0104); },
     kDisplay,
     {0x1D00, 0x0104}},
    {"disp_get_orientation", [](uint8_t*) { disp_get_orientation(); }, kDisplay, {}, Result::ax},
    {"key_read", [](uint8_t*) { key_read(); }, kKey, {}, Result::ax},
    {"sys_read_fixed_word", [](uint8_t*) { sys_read_fixed_word(); }, kSystem, {}, Result::ax},
    {"sys_copy_owner_record",
     [](uint8_t* b) { sys_copy_owner_record(0x0105, b); },
     kSystem,
     {0, 0x0000, 0x0105},
     Result::ax},
    {"sys_read_ticks", [](uint8_t*) { sys_read_ticks(); }, kSystem, {}, Result::ax_dx},
    {"sys_wait_frames", [](uint8_t*) { sys_wait_frames(2); }, kSystem, {0x0200, 0, 0x0002}},
    {"clock_read_field",
     [](uint8_t*) { clock_read_field(0x0203); },
     kClock,
     {0, 0x0203},
     Result::ax},
    {"clock_read_record", [](uint8_t* b) { clock_read_record(b); }, kClock, {0x0400}},
};

// Needs no state of its own: the test body makes a fresh EntryFixture, so no row sees what another
// row left behind.
class EntryLoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(EntryLoadTest, LoadsTheRegistersOfTheTable) {
    EntryFixture f;
    std::vector<uint8_t> buffer(4096);
    f.stale_blocks();
    const LoadCase& c = GetParam();
    c.call(buffer.data());
    Registers block = (f.runtime.*c.group).block;
    if (c.result != Result::none) {
        block.ax = 0;
    }
    if (c.result == Result::ax_dx) {
        block.dx = 0;
    }
    EXPECT_EQ(block, c.loaded);
}

// The generator turns the entry's name into the test's suffix, so one row can be picked with a
// test filter.
INSTANTIATE_TEST_SUITE_P(Entries, EntryLoadTest, ::testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.entry); });

// ---- Results and targets ----

TEST(EntryTest, MapCellIsOneCellOfTheLayerAndWritesNoMemory) {
    // A layer is 32 cells wide, so the cell at x 3, y 4 has index 4 * 32 + 3 = 131. The two layers
    // hold different values there, which shows which of them was read.
    EntryFixture f;
    f.runtime.display.maps[0][4 * 32 + 3] = 0x1111;
    f.runtime.display.maps[1][4 * 32 + 3] = 0xBEEF;
    // The whole display state is kept, so a stray write anywhere in it would show in the last
    // check.
    const DisplayState before = f.runtime.display;
    EXPECT_EQ(disp_get_map_cell(1, 3, 4), 0xBEEF);
    // Only the low byte names the layer: 0x100 is layer 0.
    EXPECT_EQ(disp_get_map_cell(0x100, 3, 4), 0x1111);
    EXPECT_TRUE(f.runtime.display == before);
}

// The low bytes of 0x1FF and 0x120 are FFh and 20h. The last argument goes to the high byte of the
// position word, which makes 20FFh, and the tile word of the same sprite must stay as it was.
TEST(EntryTest, SpritePositionTakesTheLowBytes) {
    EntryFixture f;
    f.runtime.display.sprites[5].tile = 0x0123;
    disp_set_sprite_position(5, 0x1FF, 0x120);
    EXPECT_EQ(f.runtime.display.sprites[5].position, 0x20FF);
    EXPECT_EQ(f.runtime.display.sprites[5].tile, 0x0123);
    EXPECT_EQ(disp_get_sprite_position(5), 0x20FF);
}

TEST(EntryTest, ShadeMapEntries0To3InTheLowWord) {
    EntryFixture f;
    // Each entry takes four bits, entry 0 lowest: 1, 2, 3, 4 make the low word 4321h, and 5, 6, 7,
    // 0 make the high word 0765h.
    f.runtime.display.shade_map = {1, 2, 3, 4, 5, 6, 7, 0};
    EXPECT_EQ(disp_get_shade_map(), 0x07654321u);
}

TEST(EntryTest, ThirtyTwoBitResultsCarryDxInTheHighWord) {
    EntryFixture f;
    // The two halves differ, so swapped words or a lost high word would fail the check.
    f.runtime.tick_count = 0x0D2D1E19;
    EXPECT_EQ(sys_read_ticks(), 0x0D2D1E19u);
}

TEST(EntryTest, SingleWordResults) {
    EntryFixture f;
    DisplayState& d = f.runtime.display;
    d.control = 0x0007;
    d.sprites[7].tile = 0x2345;
    // Packed like the shade map, colour 0 in the lowest four bits, so 1, 3, 5, 7 reads back as
    // 7531h.
    d.shade_palettes[3] = {1, 3, 5, 7};
    f.runtime.keyboard.latched_key_word = BUTTON_B_LEFT;
    EXPECT_EQ(disp_get_control(), 0x0007);
    EXPECT_EQ(disp_get_sprite_tile(7), 0x2345);
    EXPECT_EQ(disp_get_shade_palette(3), 0x7531);
    EXPECT_EQ(disp_get_orientation(), 4);
    EXPECT_EQ(key_read(), BUTTON_B_LEFT);
    EXPECT_EQ(sys_read_fixed_word(), 0xAAAA);
    EXPECT_EQ(clock_read_field(0), 0x0018);
    // Field 0 is the first byte of the seven-byte record that clock_read_record gives; field 7
    // lies past its end and answers 0.
    EXPECT_EQ(clock_read_field(7), 0);
}

TEST(EntryTest, BuffersReachTheServices) {
    EntryFixture f;
    std::array<uint8_t, 16> pattern;
    // A tile of two bits a pixel takes 16 bytes. With every bit set each of its pixels is 3,
    // whichever way the bits are arranged.
    pattern.fill(0xFF);
    disp_set_tiles_2bpp(6, 1, pattern.data());
    // The cache keeps one byte a pixel and 64 a tile, so this is the last pixel of tile 6, index
    // 447.
    EXPECT_EQ(f.runtime.display.tiles[6 * 64 + 63], 3);
    std::array<uint8_t, 16> read_back{};
    disp_get_tiles_2bpp(6, 1, read_back.data());
    EXPECT_EQ(read_back, pattern);

    // Cells are stored low byte first: 34h, 12h is the cell 1234h. The block is 2 wide and 1 high
    // at x 2, y 3, so it fills indexes 98 and 99.
    const uint8_t cells[] = {0x34, 0x12, 0x78, 0x56};
    disp_set_map_block(1, 2, 3, 2, 1, cells);
    EXPECT_EQ(f.runtime.display.maps[1][3 * 32 + 2], 0x1234);
    EXPECT_EQ(f.runtime.display.maps[1][3 * 32 + 3], 0x5678);
    std::array<uint8_t, 4> cells_back{};
    disp_get_map_block(1, 2, 3, 2, 1, cells_back.data());
    EXPECT_TRUE(std::equal(cells_back.begin(), cells_back.end(), cells));

    // Zeroed first: the record is read as a C string below, which has to meet a zero byte.
    std::array<uint8_t, 8> owner{};
    EXPECT_EQ(sys_copy_owner_record(5, owner.data()), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(owner.data())), "KEVRA");

    std::array<uint8_t, 7> clock{};
    clock_read_record(clock.data());
    EXPECT_EQ(clock, (std::array<uint8_t, 7>{0x18, 0x0C, 0x1F, 0x02, 0x17, 0x3B, 0x3A}));
}

TEST(EntryTest, LineOverrideClearsAllOnlyWhenInactive) {
    EntryFixture f;
    auto& lines = f.runtime.display.line_overrides;
    // Every line starts out with an active override, so both a change to one line and a clearing
    // of all of them can be seen.
    lines.fill(LineOverride{1, 2, 3, 4, 5});
    const auto before = lines;
    ::set_line_override(1, 0xFF, 0, 0, 0, 0);
    // An active override for line FFh, which is off the screen, is dropped and changes no other
    // line.
    EXPECT_EQ(lines, before);
    ::set_line_override(1, 7, 10, 20, 30, 40);
    EXPECT_EQ(lines[7], (LineOverride{1, 10, 20, 30, 40}));
    ::set_line_override(0x100, 0x1FF, 9, 9, 9, 9);  // only the low bytes: 0 and FFh
    // The low byte of 0x100 is 0, inactive, and that clears the overrides of all lines, although
    // the line number FFh is off the screen.
    EXPECT_EQ(lines, (std::array<LineOverride, kScreenHeight>{}));
}

// Checks three traces a call could leave: a changed display, a loaded block and a retrace waited
// for.
TEST(EntryTest, ReservedEntriesDoNothing) {
    EntryFixture f;
    f.stale_blocks();
    const DisplayState before = f.runtime.display;
    reserved_entry_1();
    EXPECT_EQ(reserved_entry_2(), 0);
    reserved_entry_3();
    EXPECT_TRUE(f.runtime.display == before);
    EXPECT_EQ(f.runtime.display_group.block, kStale);
    EXPECT_EQ(f.runtime.system_group.block, kStale);
    EXPECT_EQ(f.backend.retraces, 0);
}

TEST(EntryTest, KeyboardAndLayoutEntries) {
    EntryFixture f;
    set_runtime_flags(0x0102);
    // Only the low byte of 0x0102 is kept.
    EXPECT_EQ(f.runtime.keyboard.runtime_flags.load(), 0x02);

    f.pc.deliver_scan_code(0xE0);
    EXPECT_EQ(get_last_scan_code(), 0x00E0);

    const uint8_t codes[11] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x9A};
    set_key_map(codes);
    // The eleventh code, 9Ah, is taken as a key, not as a press or a release: the map holds its
    // press code 1Ah at index 10 and its release code 9Ah, with bit 7 set, twelve places on at
    // index 22.
    EXPECT_EQ(f.runtime.keyboard.active_key_map()[10], 0x1A);
    EXPECT_EQ(f.runtime.keyboard.active_key_map()[22], 0x9A);

    // Without a key map of the caller's own, layout 1 brings its built-in one. The call with
    // layout 0 below passes codes, and those replace it again.
    set_layout(1, nullptr);
    EXPECT_EQ(get_output_layout(f.runtime.screen_output), 1);
    EXPECT_EQ(f.runtime.keyboard.active_key_map(), kVerticalKeyMap);
    set_layout(0, codes);
    EXPECT_EQ(get_output_layout(f.runtime.screen_output), 0);
    EXPECT_EQ(f.runtime.keyboard.active_key_map()[0], 0x10);
}

TEST(EntryTest, ColourEntriesAndDirectRoutines) {
    EntryFixture f;
    DisplayState& d = f.runtime.display;
    std::array<uint8_t, 64> shades{};
    // The table has four bytes for each shade, so byte 4 is the red of shade 1.
    shades[4] = 0x3F;
    set_shade_rgb_table(shades.data());
    EXPECT_EQ(d.shade_rgb[1].red, 0x3F);

    set_colour_mode(2);
    EXPECT_EQ(get_colour_mode(), 2);
    set_palette_colour(1, 2, 0x0ABC);
    EXPECT_EQ(get_palette_colour(1, 2), 0x0ABC);

    std::array<uint8_t, 32> tile;
    // 32 bytes are one tile at four bits a pixel.
    tile.fill(0x12);
    set_tiles_4bpp(8, 1, tile.data());
    std::array<uint8_t, 32> tile_back{};
    get_tiles_4bpp(8, 1, tile_back.data());
    EXPECT_EQ(tile_back, tile);

    EXPECT_EQ(biosrt_get_colour_model(), 1);
    // Going to the mono model also puts the colour mode, set to 2 above, back to 0.
    biosrt_set_mono_model();
    EXPECT_EQ(biosrt_get_colour_model(), 0);
    EXPECT_EQ(get_colour_mode(), 0);
    biosrt_clear_tiles();
    EXPECT_EQ(d.tiles, TileCache{});
}

TEST(EntryTest, DebugTextAndFiles) {
    EntryFixture f;
    // A copy of the screen, since the text is drawn straight into f.pc.screen.
    const HostScreen before = f.pc.screen;
    debug_print(0, 0, "HI", 0x0E, 0x01);
    EXPECT_NE(f.pc.screen, before);

    const testing::TempDir dir;
    const std::string block_file = dir.file("block.bin");
    const uint8_t block[3] = {1, 2, 3};
    // The file entries return 0 for success and FFFFh for failure, the reverse of a C++ truth
    // value.
    EXPECT_EQ(save_memory(block_file.c_str(), block, 3), 0);
    uint8_t loaded[3] = {};
    EXPECT_EQ(load_memory(block_file.c_str(), loaded, 3), 0);
    EXPECT_TRUE(std::equal(loaded, loaded + 3, block));
    const std::string shot = dir.file("shot.bmp");
    EXPECT_EQ(save_screenshot(shot.c_str()), 0);
    // 54 bytes of BMP headers and 224 x 144 pixels of 3 bytes, 96768 in all; rows of 672 bytes are
    // a multiple of four and need no padding.
    EXPECT_EQ(std::filesystem::file_size(shot), 96822u);
}

// The debug text is drawn in host colour indexes, and which colour an index shows depends on
// the ColourMode: fixed colours in modes 0 and 1, the picture's own in modes 2 and 3.
TEST(EntryTest, DebugTextColoursAreFixedInModes0And1AndPaletteColoursInModes2And3) {
    const struct {
        uint16_t mode;
        uint16_t ink;
        // In 6-bit intensities: a 12-bit colour's part is multiplied by 4, so 0x00F shows as blue
        // 60 and 0xF00 as red 60.
        HostColour shows;
    } cases[] = {
        {COLOUR_MODE_2BPP, HOST_INDEX_MODE01_YELLOW, {56, 56, 0}},
        {COLOUR_MODE_SHADES, HOST_INDEX_MODE01_AZURE, {0, 24, 56}},
        // Modes 2 and 3 have no fixed colours: "yellow" is colour 3 of palette 0.
        {COLOUR_MODE_4BPP_PACKED, HOST_INDEX_MODE01_YELLOW, {0, 0, 60}},
        {COLOUR_MODE_4BPP_PLANAR, 2 << HOST_INDEX_MODE23_PALETTE_SHIFT | 5, {60, 0, 0}},
    };
    for (const auto& c : cases) {
        EntryFixture f;
        set_colour_mode(c.mode);
        // Both colours are set in all four modes, although only modes 2 and 3 show them; in modes
        // 0 and 1 the fixed colours must win over them.
        set_palette_colour(0, 3, 0x00F);
        set_palette_colour(2, 5, 0xF00);
        const HostScreen before = f.pc.screen;
        debug_print(0, 0, "W", c.ink, HOST_INDEX_MODE01_BLACK);
        std::size_t inked = 0;
        for (std::size_t i = 0; i < before.size(); ++i) {
            // Adds 1 for each pixel that the text changed to the ink index. Pixels changed to the
            // background index are left out, and so are pixels that held the ink index before.
            inked += f.pc.screen[i] != before[i] && f.pc.screen[i] == c.ink;
        }
        EXPECT_GT(inked, 0u) << "ColourMode " << c.mode;
        // The host colours are checked only after a frame has passed; the text itself is on the
        // screen as soon as debug_print returns.
        sys_wait_frames(1);
        EXPECT_EQ(f.pc.colours[c.ink], c.shows) << "ColourMode " << c.mode;
    }
}

TEST(EntryTest, StopAndStartTheRuntime) {
    EntryFixture f;
    ::stop_runtime();
    EXPECT_EQ(f.pc.keyboard_intercept(), &f.pc.bios_handler());
    EXPECT_TRUE(f.backend.graphics_mode);  // a stop leaves the graphics mode on screen
    // A value for the restart to wipe out: the sprite count is 0 again after it.
    f.runtime.display.sprite_count = 5;
    ::start_runtime();
    EXPECT_EQ(f.pc.keyboard_intercept(), &f.runtime.keyboard);
    EXPECT_EQ(f.runtime.display.sprite_count, 0);
    biosrt_start_runtime(0x2002, 0x300D);
    EXPECT_EQ(f.pc.keyboard_intercept(), &f.runtime.keyboard);
}

TEST(EntryTest, ProgramSegmentPrefixIsTheBoundOne) {
    // Not an EntryFixture, whose Bound binds the runtime without a prefix; this test makes the
    // binding itself.
    testing::RuntimeFixture f;
    ProgramSegmentPrefix prefix{};
    // The DOS layout of a command tail: its length at 80h, the text from 81h and a carriage return
    // behind it. The length 3 counts the blank, a and b but not the carriage return.
    prefix[0x80] = 3;
    prefix[0x81] = ' ';
    prefix[0x82] = 'a';
    prefix[0x83] = 'b';
    prefix[0x84] = 0x0D;
    bind_entry_table(&f.runtime, &prefix);
    EXPECT_EQ(biosrt_program_segment_prefix(), prefix.data());
    // The checks above do not leave the test when they fail, so this line is reached and the
    // entries do not stay bound to a runtime that is about to go.
    bind_entry_table(nullptr);
    // With nothing bound the entry still returns an address, of a prefix whose command tail is
    // empty.
    const auto* empty = static_cast<const uint8_t*>(biosrt_program_segment_prefix());
    EXPECT_EQ(empty[0x80], 0);
    EXPECT_EQ(empty[0x81], 0x0D);
}

TEST(EntryTest, ConsoleInputTakesTypedKeys) {
    EntryFixture f;
    // -1 says that no key is waiting; the call does not wait for one.
    EXPECT_EQ(biosrt_console_input(), -1);
    ::stop_runtime();              // the BIOS handler sees the keys directly
    f.pc.deliver_scan_code(0x1E);  // 'a'
    EXPECT_EQ(biosrt_console_input(), 'a');
    EXPECT_EQ(biosrt_console_input(), -1);
}

// A null address goes to each entry that takes one, with counts above 0 so that there would be
// something to copy. The state must stay the same, and the file entries must report failure.
TEST(EntryTest, NoAddressReadsOrWritesNothing) {
    EntryFixture f;
    const DisplayState before = f.runtime.display;
    disp_set_tiles_2bpp(0, 4, nullptr);
    disp_get_tiles_2bpp(0, 4, nullptr);
    disp_set_tiles_1bpp(0, 4, nullptr);
    disp_set_map_block(0, 0, 0, 4, 4, nullptr);
    disp_get_map_block(0, 0, 0, 4, 4, nullptr);
    disp_set_sprite_block(0, 4, nullptr);
    EXPECT_EQ(sys_copy_owner_record(22, nullptr), 0);
    clock_read_record(nullptr);
    set_shade_rgb_table(nullptr);
    set_key_map(nullptr);
    set_tiles_4bpp(0, 4, nullptr);
    get_tiles_4bpp(0, 4, nullptr);
    debug_print(0, 0, nullptr, 1, 2);
    EXPECT_TRUE(f.runtime.display == before);
    EXPECT_EQ(save_memory(nullptr, nullptr, 4), 0xFFFF);
    EXPECT_EQ(load_memory(nullptr, nullptr, 4), 0xFFFF);
    EXPECT_EQ(save_screenshot(nullptr), 0xFFFF);
}

// ---- The ways out ----

template <typename WayOut>
int exit_code_of(WayOut way_out) {
    // With a runtime bound, a way out throws ProgramEnd and does not end the process, so its exit
    // code can be checked here and the test can go on to look at the runtime.
    try {
        way_out();
    } catch (const ProgramEnd& end) {
        return end.exit_code;
    }
    ADD_FAILURE() << "the way out returned";
    // Unlike the 0 that the callers expect, so their own check fails as well.
    return -1;
}

TEST(EntryWayOutTest, ExitProgramTakesTheExitPath) {
    EntryFixture f;
    EXPECT_EQ(exit_code_of([] { exit_program(); }), 0);
    // Unlike a plain stop_runtime, the exit path also leaves the graphics mode.
    EXPECT_FALSE(f.backend.graphics_mode);
    EXPECT_EQ(f.pc.keyboard_intercept(), &f.pc.bios_handler());
    EXPECT_EQ(f.backend.text_written, "");
}

TEST(EntryWayOutTest, FatalStopShowsTheTextWithoutItsDollar) {
    EntryFixture f;
    // Keys that arrived before the stop: Enter pressed and released, then Space pressed.
    f.backend.queued = {0x1C, 0x9C, 0x39};
    // The dollar sign ends the text, as in DOS strings, so neither it nor what follows is written.
    EXPECT_EQ(exit_code_of([] { ::fatal_stop("GAME OVER$ not shown"); }), 0);
    EXPECT_EQ(f.backend.text_written, "GAME OVER");
    EXPECT_FALSE(f.backend.graphics_mode);
    EXPECT_TRUE(f.backend.queued.empty());  // the wait took what had arrived
}

TEST(EntryWayOutTest, UnsupportedServiceFromC) {
    // The C struct of the public header, not biosrt::ServiceRegisters. The high byte of AX, 13h,
    // selects the service.
    EntryFixture f;
    ::ServiceRegisters regs{0x1300, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(exit_code_of([&] { dispatch_system(&regs, nullptr); }), 0);
    EXPECT_EQ(f.backend.text_written, "UNSUPPORTED BIOS:SYS_SWAP");
}

// ---- wait_button_press ----

constexpr uint8_t kEsc = 0x01;
constexpr uint8_t kSpace = 0x39;  // BUTTON_1
constexpr uint8_t kEnter = 0x1C;  // BUTTON_2
// Bit 7 marks a release: kSpace | kBreak is B9h, the code of Space let go.
constexpr uint8_t kBreak = 0x80;

struct WaitCase {
    const char* name;
    // Pairs of a tick and the scan codes that arrive at it.
    KeyScript script;
    uint16_t flags;    // RuntimeFlags for the run
    // Ticks run here let a key of the script be held already when wait_button_press is called.
    int ticks_before;  // ticks run before the call
    uint16_t result;
    uint64_t ticks_after;  // retraces when it returns
};

void PrintTo(const WaitCase& c, std::ostream* out) {
    *out << c.name;
}

// A loop that misses its end runs into this limit and fails instead of hanging.
constexpr uint64_t kWaitLimit = 50;

class WaitButtonPressTest : public ::testing::TestWithParam<WaitCase> {};

// Shows both halves of the wait. In HeldButtonMustBeReleasedFirst Space goes down at tick 1,
// before the call, and up at tick 4; only Enter at tick 6 counts, so the call returns BUTTON_2
// after 6 retraces.
TEST_P(WaitButtonPressTest, WaitsForReleaseThenPress) {
    const WaitCase& c = GetParam();
    testing::HeadlessRun run(c.script);
    run.runtime.frame_limit = kWaitLimit;
    const Bound bound(run.runtime);
    // Goes through the entry table, so it must come after the binding.
    set_runtime_flags(c.flags);
    // A run that ended this early would make the checks below meaningless, so the test stops here.
    ASSERT_FALSE(run.run_ticks(c.ticks_before));
    EXPECT_EQ(wait_button_press(), c.result);
    EXPECT_EQ(run.backend.retraces(), c.ticks_after);
    EXPECT_EQ(run.runtime.key_poll_count, 1);  // each tick restarted the count
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WaitButtonPressTest,
    ::testing::Values(
        // Nothing held: one tick to see that, one to see the press; never fewer than two.
        WaitCase{"PressAtTheSecondTick", {{2, {kSpace}}}, 1, 0, BUTTON_1, 2},
        WaitCase{"PressAtTheFirstTickMustBeReleasedFirst",
                 {{1, {kSpace}}, {3, {kSpace | kBreak}}, {5, {kEnter}}},
                 1,
                 0,
                 BUTTON_2,
                 5},
        // Space is held (latched) when the call comes.
        WaitCase{"HeldButtonMustBeReleasedFirst",
                 {{1, {kSpace}}, {4, {kSpace | kBreak}}, {6, {kEnter}}},
                 1,
                 1,
                 BUTTON_2,
                 6},
        WaitCase{"TwoButtonsAtOnce", {{3, {kSpace, kEnter}}}, 1, 0, BUTTON_1 | BUTTON_2, 3},
        // With the quit button kept from ending the program, it alone counts as no button
        // and is left out of the result.
        WaitCase{"QuitAloneIsNoButton", {{1, {kEsc}}, {3, {kSpace}}}, 2, 0, BUTTON_1, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The flags keep their starting value here, unlike in the cases above, and Esc ends the program at
// the tick it arrives, inside the wait.
TEST(WaitButtonPressTest, QuitEndsTheProgramWhenFlagsAllow) {
    testing::HeadlessRun run(KeyScript{{2, {kEsc}}});
    const Bound bound(run.runtime);
    EXPECT_EQ(exit_code_of([] { wait_button_press(); }), 0);
    EXPECT_EQ(run.backend.retraces(), 2u);
}

// ---- Dispatchers from C ----

// The same call on a twin runtime through the C++ dispatcher.
TEST(DispatchFromCTest, ReturnsExactlyTheDispatchersRegisters) {
    struct Case {
        ServiceGroup Runtime::*group;
        void (*dispatch)(::ServiceRegisters*, void*);
        Registers in;
    };
    const Case cases[] = {
        {kDisplay, dispatch_display, {0xFF12, 1, 2, 3, 4, 5, 6, 7}},        // out of range
        {kDisplay, dispatch_display, {0x0100, 1, 2, 5, 4, 5, 0xD5, 0xE5}},  // AX result
        {kDisplay, dispatch_display, {0x0300, 0, 3, 0x1000, 4, 5, 6, 7}},   // buffer, DX kept
        {kDisplay, dispatch_display, {0x1100, 3, 2, 5, 4, 5, 6, 7}},        // AX and DX
        {kDisplay, dispatch_display, {0x1600, 3, 2, 5, 4, 5, 6, 7}},
        {kKey, dispatch_key, {0x0000, 1, 2, 3, 4, 5, 6, 7}},
        {kKey, dispatch_key, {0x0312, 1, 2, 3, 4, 5, 6, 7}},
        {kSystem, dispatch_system, {0x0300, 1, 2, 3, 4, 5, 6, 7}},
        {kSystem, dispatch_system, {0x0A00, 1, 100, 3, 4, 5, 6, 7}},
        {kSystem, dispatch_system, {0x1612, 1, 2, 3, 4, 5, 6, 7}},
        {kClock, dispatch_clock, {0x0200, 5, 2, 3, 4, 5, 6, 7}},
        {kClock, dispatch_clock, {0x0400, 5, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        EntryFixture f;
        testing::RuntimeFixture twin;
        start_runtime(twin.runtime);
        for (Runtime* rt : {&f.runtime, &twin.runtime}) {
            rt->display.sprites[3] = {0x2010, 0x1805};
            rt->display.control = 0x0005;
            rt->keyboard.latched_key_word = BUTTON_A_LEFT;
            rt->tick_count = 0x12345678;
        }
        std::vector<uint8_t> buffer(4096, 0x5A);
        std::vector<uint8_t> twin_buffer = buffer;

        const Registers expected =
            twin.call(twin.runtime.*c.group, c.in, {twin_buffer.data(), nullptr, nullptr});
        ::ServiceRegisters regs{c.in.ax, c.in.bx, c.in.cx, c.in.dx,
                                c.in.si, c.in.di, c.in.ds, c.in.es};
        c.dispatch(&regs, buffer.data());
        const Registers got{regs.ax, regs.bx, regs.cx, regs.dx, regs.si, regs.di, regs.ds, regs.es};
        SCOPED_TRACE(::testing::PrintToString(c.in));
        EXPECT_EQ(got, expected);
        EXPECT_EQ(buffer, twin_buffer);
        EXPECT_TRUE(f.runtime.display == twin.runtime.display);
    }
}

// A null register pointer must stop each dispatcher before it loads a block.
TEST(DispatchFromCTest, NoRegistersDoesNothing) {
    EntryFixture f;
    f.stale_blocks();
    dispatch_display(nullptr, nullptr);
    dispatch_key(nullptr, nullptr);
    dispatch_system(nullptr, nullptr);
    dispatch_clock(nullptr, nullptr);
    EXPECT_EQ(f.runtime.display_group.block, kStale);
    EXPECT_EQ(f.runtime.system_group.block, kStale);
}

// ---- No runtime bound ----

TEST(UnboundEntryTest, EntriesDoNothingAndReturn0) {
    // Unbinds explicitly, so the test does not depend on what ran before it in the process.
    bind_entry_table(nullptr);
    ::ServiceRegisters regs{0x0100, 1, 2, 3, 4, 5, 6, 7};
    dispatch_display(&regs, nullptr);
    // The registers come back as they went in; the first and the last are looked at.
    EXPECT_EQ(regs.ax, 0x0100);
    EXPECT_EQ(regs.es, 7);
    disp_set_control(5);
    EXPECT_EQ(disp_get_control(), 0);
    EXPECT_EQ(key_read(), 0);
    // Must return at once: with no runtime there are no ticks that could bring a key and end the
    // wait.
    EXPECT_EQ(wait_button_press(), 0);
    EXPECT_EQ(sys_read_fixed_word(), 0);
    EXPECT_EQ(sys_read_ticks(), 0u);
    EXPECT_EQ(disp_get_shade_map(), 0u);
    EXPECT_EQ(clock_read_field(0), 0);
    uint8_t record[7] = {9, 9, 9, 9, 9, 9, 9};
    clock_read_record(record);
    // The caller's buffer is left alone, not cleared.
    EXPECT_EQ(record[0], 9);
    EXPECT_EQ(save_screenshot("never_written.bmp"), 0xFFFF);
    EXPECT_EQ(get_colour_mode(), 0);
    // Not 0 like the others, since -1 is how this entry says that there is no key.
    EXPECT_EQ(biosrt_console_input(), -1);
    ::start_runtime();
    ::stop_runtime();
}

TEST(UnboundEntryDeathTest, WaysOutEndTheProcessWithCode0) {
    // Runs each death test in a fresh start of the test program, not in a bare fork, which matters
    // when threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    bind_entry_table(nullptr);
    // With no runtime bound the entry ends the process itself and throws no ProgramEnd, so
    // exit_code_of cannot be used here.
    EXPECT_EXIT(exit_program(), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(::fatal_stop("BYE$"), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace biosrt
