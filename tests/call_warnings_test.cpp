// The warnings: each place where a call relies on what the console leaves to its caller, and
// the calls next to them that must not warn; once a place, and each place of one call in turn;
// --warn=error's end of the run.
#include <gtest/gtest.h>

#include <biosrt/biosrt.h>

#include <memory>
#include <sstream>
#include <string>

#include "runtime/program_end.hpp"
#include "runtime_fixture.hpp"
#include "service/call_trace.hpp"
#include "service/call_warnings.hpp"
#include "service/call_watchers.hpp"
#include "service/entry_table.hpp"

namespace biosrt {
namespace {

struct WarnedRuntime : testing::RuntimeFixture {
    // The trace is left null, so only warnings are produced, and they go to `out`, which is
    // constructed before this body runs. With `fatal` set, the first warning ends the run through
    // a ProgramEnd exception.
    explicit WarnedRuntime(bool fatal = false) {
        runtime.watch = std::make_unique<CallWatchers>(
            nullptr, std::make_unique<CallWarnings>(runtime.display, out, "prog", fatal));
        bind_entry_table(&runtime);
    }
    ~WarnedRuntime() { bind_entry_table(nullptr); }
    // The entry table points at this object's runtime, and a copy's destructor would clear that
    // binding while the original was still in use.
    WarnedRuntime(const WarnedRuntime&) = delete;
    WarnedRuntime& operator=(const WarnedRuntime&) = delete;

    std::ostringstream out;
};

// Unlike the trace cases, `call` takes no runtime: it uses the C entries, which find the runtime
// through the entry table, so a WarnedRuntime must be alive when it runs.
struct WarnCase {
    const char* name;
    void (*call)();
    const char* warning;  // the line after "prog: warning: tick 0: "; empty for none
};

// At namespace scope, so that the captureless lambdas can name it, and zero from the start, which
// the expected lines with buffer contents depend on. The cases share it, so one that read non-zero
// data into it could change a later case's line. The largest valid request here is 32 bytes, two
// 2-bit tiles or one 4-bit tile.
uint8_t g_buffer[64];

// Most limits are tested from both sides. Sprites 120 with count 9 end at 120+9-1=128 and warn,
// while count 8 ends at 127 and is silent; tiles 510 with count 3 or 2 work alike around 511. Map
// blocks count cells as y*32+x: (30,31) is 1022, so width 3 reaches 1024 and warns, whereas width
// 4 from (30,0) merely runs on into the next row. Rows that don't set a colour mode run in mode 0,
// where a new runtime starts.
const WarnCase kCases[] = {
    {"SpriteNumberPastTheTable", [] { disp_set_sprite_tile(128, 1); },
     "DISP_SET_SPRITE_TILE sprite(BX)=0080h tile_word(CX)=0001h: sprite 128 is past sprite 127; "
     "biosrt changed no sprite"},
    {"SpriteGetPastTheTable", [] { disp_get_sprite_position(0xFFFF); },
     "DISP_GET_SPRITE_POSITION sprite(BX)=0FFFFh: sprite 65535 is past sprite 127; biosrt "
     "returned 0"},
    {"LastSprite", [] { disp_set_sprite(127, 1, 2, 3); }, ""},
    {"SpriteRangePastTheTable", [] { disp_set_sprite_range(120, 9); },
     "DISP_SET_SPRITE_RANGE first(BX)=0078h count(CX)=0009h: sprites 120 to 128 reach past "
     "sprite 127; biosrt draws only the sprites of the range up to 127"},
    {"SpriteRangeToTheLastSprite", [] { disp_set_sprite_range(120, 8); }, ""},
    {"SpriteBlockPastTheTable", [] { disp_set_sprite_block(127, 2, g_buffer); },
     "DISP_SET_SPRITE_BLOCK first(BX)=007Fh count(CX)=0002h DS:DX=[8 bytes: sprite 127: "
     "tile_word=0000h y=0 x=0; sprite 128: tile_word=0000h y=0 x=0]: sprites 127 to 128 reach "
     "past sprite 127; biosrt wrote only the records up to sprite 127"},
    {"MapBlockPastTheLastCell", [] { disp_fill_map_block(0, 30, 31, 3, 1, 0); },
     "DISP_FILL_MAP_BLOCK layer(AL)=00h x(BL)=1Eh y(BH)=1Fh width(CL)=03h height(CH)=01h "
     "cell(DX)=0000h: the block reaches past cell 1023; biosrt dropped the cells past it"},
    {"MapBlockReadPastTheLastCell", [] { disp_get_map_block(1, 31, 31, 2, 1, g_buffer); },
     "DISP_GET_MAP_BLOCK layer(AL)=01h x(BL)=1Fh y(BH)=1Fh width(CL)=02h height(CH)=01h: the block "
     "reaches past cell 1023; biosrt gave 0 for the cells past it"},
    {"MapBlockRunningOnToTheNextRow", [] { disp_fill_map_block(0, 30, 0, 4, 1, 0); }, ""},
    {"MapBlockToTheLastCell", [] { disp_fill_map_block(1, 0, 31, 32, 1, 0); }, ""},
    {"EmptyMapBlock", [] { disp_modify_map_block(0, 0, 0, 0, 5, 0, 0xFFFF); },
     "DISP_MODIFY_MAP_BLOCK layer(AL)=00h x(BL)=00h y(BH)=00h width(CL)=00h height(CH)=05h "
     "set_bits(DX)=0000h keep_mask(SI)=0FFFFh: a block of width or height 0; biosrt touched no "
     "cell"},
    {"SingleCellPastTheMap", [] { disp_get_map_cell(0, 0, 32); },
     "DISP_GET_MAP_BLOCK layer(AL)=00h x(BL)=00h y(BH)=20h width(CL)=00h height(CH)=00h: cell (0, "
     "32) is past cell 1023; biosrt returned 0"},
    {"SingleCell", [] { disp_get_map_cell(0, 31, 31); }, ""},
    {"ShadePaletteAbove15", [] { disp_set_shade_palette(16, 0x1234); },
     "DISP_SET_SHADE_PALETTE palette(BX)=0010h shades(CX)=1234h: shade palette 16 is above 15; "
     "biosrt changed no palette"},
    {"ShadePaletteReadAbove15", [] { disp_get_shade_palette(0x100); },
     "DISP_GET_SHADE_PALETTE palette(BX)=0100h: shade palette 256 is above 15; biosrt returned 0"},
    {"TilesPastTile511", [] { disp_set_tiles_1bpp(510, 3, g_buffer); },
     "DISP_SET_TILES_1BPP first(BX)=01FEh count(CX)=0003h DS:DX=[24 bytes: 00h 00h 00h 00h 00h "
     "00h 00h 00h ...]: tiles 510 to 512 reach past tile 511; biosrt ended the loop at tile 511"},
    {"FirstTilePastTile511", [] { disp_get_tiles_2bpp(512, 1, g_buffer); },
     "DISP_GET_TILES_2BPP first(BX)=0200h count(CX)=0001h: tile 512 is past tile 511; biosrt "
     "processed no tile"},
    {"TilesToTile511", [] { disp_set_tiles_2bpp(510, 2, g_buffer); }, ""},
    {"NoBuffer", [] { disp_set_map_block(0, 0, 0, 2, 2, nullptr); },
     "DISP_SET_MAP_BLOCK layer(AL)=00h x(BL)=00h y(BH)=00h width(CL)=02h height(CH)=02h "
     "DS:DX=null: no buffer at DS:DX for 8 bytes; biosrt read nothing"},
    {"NoBufferToFill", [] { disp_get_map_block(0, 0, 0, 1, 3, nullptr); },
     "DISP_GET_MAP_BLOCK layer(AL)=00h x(BL)=00h y(BH)=00h width(CL)=01h height(CH)=03h: no buffer "
     "at "
     "DS:DX for 6 bytes; biosrt wrote nothing"},
    {"NoText", [] { debug_print(0, 0, nullptr, 15, 0); },
     "debug_print column=0000h row=0000h foreground=0Fh background=00h text=null: no buffer at "
     "text; "
     "biosrt read nothing"},
    {"FourBitTilesInColourMode0", [] { set_tiles_4bpp(0, 1, g_buffer); },
     "set_tiles_4bpp first=0000h count=0001h data=[32 bytes: 00h 00h 00h 00h 00h 00h 00h 00h ...]: "
     "4-bit tiles in ColourMode 0; biosrt read no tile"},
    {"FourBitTilesReadInColourMode1",
     [] {
         // Mode 1 is within 0-3, so this call adds no warning of its own and the read below
         // accounts for the single expected line.
         set_colour_mode(1);
         get_tiles_4bpp(0, 1, g_buffer);
     },
     "get_tiles_4bpp first=0000h count=0001h: 4-bit tiles in ColourMode 1; biosrt wrote no tile"},
    {"FourBitTilesInColourMode3",
     [] {
         // The same tile write that warns in mode 0 must be silent here, which shows that the
         // warning depends on the mode and not on the call.
         set_colour_mode(3);
         set_tiles_4bpp(0, 1, g_buffer);
     },
     ""},
    {"ColourModeAbove3", [] { set_colour_mode(4); },
     "set_colour_mode mode=0004h: ColourMode 4 is outside 0-3; biosrt kept mode 0"},
};

class WarnTest : public ::testing::TestWithParam<WarnCase> {};

// Compares the whole output, so a silent case fails on any warning and a warning case fails on a
// second one.
TEST_P(WarnTest, WarnsWhereTheConsoleLeavesItToTheCaller) {
    // Has to exist before the call, since its constructor binds the entry table that the C entries
    // go through.
    WarnedRuntime w;
    GetParam().call();
    const std::string expected = GetParam().warning;
    EXPECT_EQ(w.out.str(), expected.empty() ? "" : "prog: warning: tick 0: " + expected + "\n");
}

INSTANTIATE_TEST_SUITE_P(Calls, WarnTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A place is a kind of call together with its check, not the value that broke it, so a different
// sprite number does not earn the same call a second warning.
TEST(Warnings, EachPlaceWarnsOnceAndNamesItsTick) {
    WarnedRuntime w;
    disp_set_sprite_tile(200, 0);
    // Moves the tick from 0 to 3, which the later warnings must show.
    sys_wait_frames(3);
    // Silent, although both the sprite and the tick differ from the first warning: this call has
    // already warned about its sprite number.
    disp_set_sprite_tile(300, 0);
    // The same sprite number past the same limit, but another call, so it warns for itself.
    disp_get_sprite_tile(300);
    disp_set_shade_palette(20, 0);
    EXPECT_EQ(w.out.str(),
              "prog: warning: tick 0: DISP_SET_SPRITE_TILE sprite(BX)=00C8h tile_word(CX)=0000h: "
              "sprite 200 is past sprite 127; biosrt changed no sprite\n"
              "prog: warning: tick 3: DISP_GET_SPRITE_TILE sprite(BX)=012Ch: sprite 300 is past "
              "sprite 127; biosrt returned 0\n"
              "prog: warning: tick 3: DISP_SET_SHADE_PALETTE palette(BX)=0014h "
              "shades(CX)=0000h: shade palette 20 is above 15; biosrt changed no palette\n");
}

// Breaks three rules at once and fixes the order of the answers: the range first, then the colour
// mode, then the buffer. One warning must not hide the next.
TEST(Warnings, OneCallGivesEachOfItsWarningsInTurn) {
    WarnedRuntime w;
    // Two tiles from 511 reach 512, one past the end. The buffer warning still counts both tiles
    // asked for, 2*32=64 bytes, not just the one that fits.
    set_tiles_4bpp(511, 2, nullptr);
    const std::string call =
        "prog: warning: tick 0: set_tiles_4bpp first=01FFh count=0002h data=null: ";
    EXPECT_EQ(w.out.str(),
              call + "tiles 511 to 512 reach past tile 511; biosrt ended the loop at tile 511\n" +
                  call + "4-bit tiles in ColourMode 0; biosrt read no tile\n" + call +
                  "no buffer at data for 64 bytes; biosrt read nothing\n");
}

// ProgramEnd is thrown through the C entry to its caller, so the test can catch it in place of a
// real exit.
TEST(Warnings, AsErrorsTheFirstEndsTheRunWithStatus1BeforeTheCall) {
    WarnedRuntime w(true);
    // A valid call first: palette 3 is within 0-15, so running with warnings as errors must not
    // stop here.
    disp_set_shade_palette(3, 0x0123);
    // No status the test expects, so a run that never threw fails the check below.
    int status = -1;
    try {
        // Sprites 0 to 128 are one more than the table holds. Without `fatal`, this would only
        // warn and go on to draw up to 127.
        disp_set_sprite_range(0, 129);
    } catch (const ProgramEnd& end) {
        status = end.exit_code;
    }
    EXPECT_EQ(status, 1);
    // The count is still 0, so the range never reached the display: the warning is raised ahead of
    // the call's effect.
    EXPECT_EQ(w.runtime.display.sprite_count, 0);
}

}  // namespace
}  // namespace biosrt
