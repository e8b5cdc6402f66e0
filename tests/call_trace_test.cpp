// The call trace: the line of each kind of call as the dispatcher and the C entries hand it on,
// the tick lines, the filter, and a trace that cannot be written.
#include <gtest/gtest.h>

#include <biosrt/biosrt.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "runtime/frame_tick.hpp"
#include "runtime_fixture.hpp"
#include "service/call_trace.hpp"
#include "service/call_warnings.hpp"
#include "service/call_watchers.hpp"
#include "service/entry_table.hpp"

namespace biosrt {
namespace {

using testing::RuntimeFixture;

// A runtime whose calls are traced into a temporary file, read back whole.
struct TracedRuntime : RuntimeFixture {
    // The default initialiser of `file` runs before this body although the member stands last, so
    // the trace gets an open file. The second watcher is null: these tests trace and never warn.
    // Binding the entry table lets the C entries, which take no runtime argument, reach this
    // runtime.
    explicit TracedRuntime(std::vector<std::string> filter = {}) {
        runtime.watch = std::make_unique<CallWatchers>(
            std::make_unique<CallTrace>(file, std::move(filter)), nullptr);
        bind_entry_table(&runtime);
    }
    // Unbinds before closing, so no C entry can reach a runtime whose trace file is gone.
    ~TracedRuntime() {
        bind_entry_table(nullptr);
        std::fclose(file);
    }

    // May be called once the calls are done or between them: the loop reads until end of file,
    // which leaves the position at the end and lets the stream go back to writing without a seek.
    std::string text() {
        std::fflush(file);
        std::string out;
        std::rewind(file);
        char chunk[4096];
        std::size_t got = 0;
        // With an element size of 1 the result counts bytes, so a last, partly filled chunk is
        // kept and an empty file gives an empty string.
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
            out.append(chunk, got);
        }
        return out;
    }

    // Puts the function number in AH and leaves AL as Registers starts it, which the traces show
    // as 00h. A case that needs another AL sets it on the returned value before the call.
    Registers regs(uint8_t function, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
        Registers r;
        r.set_ah(function);
        r.bx = bx;
        r.cx = cx;
        r.dx = dx;
        return r;
    }

    // tmpfile opens for both writing and reading, which text() relies on, and the file is removed
    // when it is closed.
    std::FILE* file = std::tmpfile();
};

// One row of the table: `calls` is a plain function pointer, so its lambda can capture nothing and
// gets the runtime as its argument. `trace` is the whole expected file, so an extra line fails the
// case too. `name` ends up in the test's name and must be unique, with letters, digits and
// underscores only.
struct LineCase {
    const char* name;
    void (*calls)(TracedRuntime& t);
    const char* trace;
};

// Numbers are expected in hex with an h, and with a 0 in front when the first digit would be a
// letter: 0xFF is 0FFh, while 0x3F is 3Fh. Inputs come first, then an arrow and the results, if
// the call has any.
const LineCase kLineCases[] = {
    {"InputsOnly",
     [](TracedRuntime& t) { t.call(t.runtime.display_group, t.regs(0x0C, 0x0003, 0x1809)); },
     "0 DISP_SET_SPRITE_TILE sprite(BX)=0003h tile_word(CX)=1809h\n"},
    {"ByteRegisters",
     [](TracedRuntime& t) {
         // BX holds two arguments here: 0x3F20 splits into x=20h in BL and y=3Fh in BH.
         Registers r = t.regs(0x13, 0x3F20);
         r.set_al(1);
         t.call(t.runtime.display_group, r);
     },
     "0 DISP_SET_SCROLL layer(AL)=01h x(BL)=20h y(BH)=3Fh\n"},
    {"AResultInAx",
     [](TracedRuntime& t) {
         t.runtime.display.sprites[2].tile = 0x0A05;
         t.call(t.runtime.display_group, t.regs(0x0D, 2));
     },
     "0 DISP_GET_SPRITE_TILE sprite(BX)=0002h -> AX=0A05h\n"},
    {"TwoResultWords",
     [](TracedRuntime& t) {
         // The count comes back as two words, the high one 0012h in DX and the low one 3456h in
         // AX. The line still starts with 0, so setting this field does not move the tick that the
         // trace prints.
         t.runtime.tick_count = 0x00123456;
         t.call(t.runtime.system_group, t.regs(0x03));
     },
     "0 SYS_READ_TICKS -> AX=3456h DX=0012h\n"},
    {"ABufferReadShowsItsLengthAndFirstBytes",
     [](TracedRuntime& t) {
         // One 2-bit tile is 16 bytes, and the line stops after 8 of them with dots. The four
         // bytes not listed among those 8 are zero by the array's initialisation.
         const uint8_t tile[16] = {0x81, 0x42, 0x24, 0x18};
         t.call(t.runtime.display_group, t.regs(0x03, 0x0007, 0x0001),
                CallerBuffers{const_cast<uint8_t*>(tile)});
     },
     "0 DISP_SET_TILES_2BPP first(BX)=0007h count(CX)=0001h "
     "DS:DX=[16 bytes: 81h 42h 24h 18h 00h 00h 00h 00h ...]\n"},
    {"AMapBlockShowsItsFirstCellsWhereTheyGo",
     [](TracedRuntime& t) {
         // BX=051Eh is x 30, y 5 and CX=0203h is width 3, height 2, so 6 cells of 2 bytes, low
         // byte first: 01h 18h is 1801h. The map is 32 cells wide, so the third cell, 5*32+32=192,
         // lands on (0,6). Four cells are spelt out and the last 4 bytes stay raw.
         const uint8_t cells[12] = {1, 0x18, 2, 0x18, 3, 0x18, 4, 0x18, 5, 0x18, 6, 0x98};
         t.call(t.runtime.display_group, t.regs(0x07, 0x051E, 0x0203),
                CallerBuffers{const_cast<uint8_t*>(cells)});
     },
     "0 DISP_SET_MAP_BLOCK layer(AL)=00h x(BL)=1Eh y(BH)=05h width(CL)=03h height(CH)=02h "
     "DS:DX=[12 bytes: cell (30,5)=1801h; cell (31,5)=1802h; cell (0,6)=1803h; "
     "cell (30,6)=1804h; then 05h 18h 06h 98h]\n"},
    {"AMapBlockReadShowsTheCellsItGave",
     [](TracedRuntime& t) {
         // A map is stored row by row, 32 cells to a row, so index 2*32+3 is the cell at x 3, y 2.
         // The block lies behind the arrow in the trace because the call fills it.
         t.runtime.display.maps[1][2 * 32 + 3] = 0x4A02;
         t.runtime.display.maps[1][2 * 32 + 4] = 0x0E05;
         uint8_t cells[4] = {};
         Registers r = t.regs(0x08, 0x0203, 0x0102);
         r.set_al(1);
         t.call(t.runtime.display_group, r, CallerBuffers{cells});
     },
     "0 DISP_GET_MAP_BLOCK layer(AL)=01h x(BL)=03h y(BH)=02h width(CL)=02h height(CH)=01h "
     "-> DS:DX=[4 bytes: cell (3,2)=4A02h; cell (4,2)=0E05h]\n"},
    {"ASpriteBlockShowsItsFirstRecordsByField",
     [](TracedRuntime& t) {
         // Records of the tile word, then y, then x; the fifth goes on as bytes.
         uint8_t records[20] = {};
         // Record i has tile word 1806h+i and x 98+8*i. The last, i=4, has x 130, which shows up
         // as the raw byte 82h at the end of the line.
         for (uint8_t i = 0; i < 5; ++i) {
             const uint8_t record[4] = {static_cast<uint8_t>(6 + i), 0x18, 149,
                                        static_cast<uint8_t>(98 + 8 * i)};
             std::copy(record, record + 4, records + 4 * i);
         }
         t.call(t.runtime.display_group, t.regs(0x12, 0x0002, 0x0005), CallerBuffers{records});
     },
     "0 DISP_SET_SPRITE_BLOCK first(BX)=0002h count(CX)=0005h DS:DX=[20 bytes: "
     "sprite 2: tile_word=1806h y=149 x=98; sprite 3: tile_word=1807h y=149 x=106; "
     "sprite 4: tile_word=1808h y=149 x=114; sprite 5: tile_word=1809h y=149 x=122; "
     "then 0Ah 18h 95h 82h]\n"},
    {"ABufferFilledShowsWhatCameBack",
     [](TracedRuntime& t) {
         // The buffer is larger than the length in CX on purpose: the trace must show the 5 bytes
         // asked for, not all 22.
         uint8_t record[22] = {};
         t.call(t.runtime.system_group, t.regs(0x0A, 0, 5), CallerBuffers{record});
     },
     "0 SYS_COPY_OWNER_RECORD length(CX)=0005h -> AX=0000h DS:DX=[5 bytes: 4Bh 45h 56h 52h 41h]\n"},
    {"NoBufferIsNull",
     [](TracedRuntime& t) { t.call(t.runtime.display_group, t.regs(0x03, 0, 1)); },
     "0 DISP_SET_TILES_2BPP first(BX)=0000h count(CX)=0001h DS:DX=null\n"},
    {"ASingleCellReadAnswersInAx",
     [](TracedRuntime& t) {
         // Index 33 is 1*32+1, the cell (1,1) that BX=0101h names. Width and height 0 ask for a
         // single cell, which comes back in AX and needs no buffer.
         t.runtime.display.maps[1][33] = 0x1234;
         Registers r = t.regs(0x08, 0x0101);
         r.set_al(1);
         t.call(t.runtime.display_group, r);
     },
     "0 DISP_GET_MAP_BLOCK layer(AL)=01h x(BL)=01h y(BH)=01h width(CL)=00h height(CH)=00h "
     "-> AX=1234h\n"},
    {"DirectRoutines",
     [](TracedRuntime&) {
         // The mode set here is what get_colour_mode reports below. These routines have no
         // registers, so their arguments are traced by name alone, and the quotes inside the text
         // are written as \x22 to keep them apart from the quotes around it.
         set_colour_mode(2);
         const uint8_t tile[32] = {0x0F};
         set_tiles_4bpp(5, 1, tile);
         get_colour_mode();
         debug_print(1, 2, "hi \"there\"", 15, 0);
     },
     "0 set_colour_mode mode=0002h\n"
     "0 set_tiles_4bpp first=0005h count=0001h data=[32 bytes: 0Fh 00h 00h 00h 00h 00h 00h 00h "
     "...]\n"
     "0 get_colour_mode -> result=0002h\n"
     "0 debug_print column=0001h row=0002h foreground=0Fh background=00h "
     "text=\"hi \\x22there\\x22\"\n"},
    {"ACEntryThroughItsGroup", [](TracedRuntime&) { disp_set_sprite_position(4, 0x1FF, 0x120); },
     "0 DISP_SET_SPRITE_POSITION sprite(BX)=0004h x(DL)=0FFh y(DH)=20h\n"},
    {"TickLinesBeforeTheFirstCallOfATick",
     [](TracedRuntime& t) {
         // The wait's own line carries tick 0, where it began. The tick line is written only with
         // the next call, so tick 1, in which nothing was called, leaves no line.
         t.call(t.runtime.system_group, t.regs(0x02, 0, 2));
         t.call(t.runtime.key_group, t.regs(0x00));
     },
     "0 SYS_WAIT_FRAMES frames(CX)=0002h\n"
     "--- tick 2\n"
     "2 KEY_READ -> AX=0000h\n"},
};

class TraceLineTest : public ::testing::TestWithParam<LineCase> {};

// Each case gets a fresh runtime and file, so the tick starts at 0 and no display state carries
// over from another row.
TEST_P(TraceLineTest, WritesTheCallsLines) {
    TracedRuntime t;
    GetParam().calls(t);
    EXPECT_EQ(t.text(), GetParam().trace);
}

INSTANTIATE_TEST_SUITE_P(Calls, TraceLineTest, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The three words cover the three kinds of filter: a group, a single call, and the routines that
// belong to no group.
TEST(TraceFilter, KeepsTheGroupsAndNamesAskedForInAnyCase) {
    TracedRuntime t({"sys", "disp_get_control", "ROUTINE"});
    // Filtered out of the trace, but still carried out: the 7 it sets is what DISP_GET_CONTROL
    // reads back on the first line.
    t.call(t.runtime.display_group, t.regs(0x00, 7));
    t.call(t.runtime.display_group, t.regs(0x01));
    t.call(t.runtime.key_group, t.regs(0x00));
    t.call(t.runtime.system_group, t.regs(0x12));
    set_runtime_flags(3);
    EXPECT_EQ(t.text(),
              "0 DISP_GET_CONTROL -> AX=0007h\n"
              "0 SYS_READ_FIXED_WORD -> AX=0AAAAh\n"
              "0 set_runtime_flags flags=03h\n");
}

// A group may be given by its short or its long word, but a call only by its full name: DISP_SET,
// the start of several names, is refused, and so is the empty word.
TEST(TraceFilter, TakesGroupWordsAndCallNamesOnly) {
    for (const char* word : {"disp", "display", "key", "sys", "system", "clock", "routine",
                             "KEY_READ", "sys_swap", "set_tiles_4bpp", "Wait_Button_Press"}) {
        EXPECT_TRUE(is_trace_filter_word(word)) << word;
    }
    for (const char* word : {"", "dis", "KEY_READS", "tick", "DISP_SET"}) {
        EXPECT_FALSE(is_trace_filter_word(word)) << word;
    }
}

TEST(TraceWriting, TheFirstFailedWriteIsKeptAndNothingMoreIsWritten) {
    // On Linux this device opens normally and fails each write with ENOSPC. Systems without it
    // skip the test.
    std::FILE* full = std::fopen("/dev/full", "w");
    if (full == nullptr) {
        GTEST_SKIP() << "no /dev/full";
    }
    // Without a buffer the write fails inside called(), where the trace can see it; buffered, the
    // error would surface only at a later flush. setvbuf has to come before any other use of the
    // stream.
    std::setvbuf(full, nullptr, _IONBF, 0);
    CallTrace trace(full, {});
    CallView call;
    call.name = "DISP_GET_CONTROL";
    trace.called(call);
    EXPECT_EQ(trace.write_error(), ENOSPC);
    std::fclose(full);
}

}  // namespace
}  // namespace biosrt
