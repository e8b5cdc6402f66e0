// The call trace: the line of each kind of call as the dispatcher and the C entries hand it on,
// the tick lines, the filter, and a trace that cannot be written.
#include <gtest/gtest.h>

#include <biosrt/biosrt.h>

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
    explicit TracedRuntime(std::vector<std::string> filter = {}) {
        runtime.watch = std::make_unique<CallWatchers>(
            std::make_unique<CallTrace>(file, std::move(filter)), nullptr);
        bind_entry_table(&runtime);
    }
    ~TracedRuntime() {
        bind_entry_table(nullptr);
        std::fclose(file);
    }

    std::string text() {
        std::fflush(file);
        std::string out;
        std::rewind(file);
        char chunk[4096];
        std::size_t got = 0;
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
            out.append(chunk, got);
        }
        return out;
    }

    Registers regs(uint8_t function, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
        Registers r;
        r.set_ah(function);
        r.bx = bx;
        r.cx = cx;
        r.dx = dx;
        return r;
    }

    std::FILE* file = std::tmpfile();
};

struct LineCase {
    const char* name;
    void (*calls)(TracedRuntime& t);
    const char* trace;
};

const LineCase kLineCases[] = {
    {"InputsOnly",
     [](TracedRuntime& t) { t.call(t.runtime.display_group, t.regs(0x0C, 0x0003, 0x1809)); },
     "0 DISP_SET_SPRITE_TILE sprite(BX)=0003 tile_word(CX)=1809\n"},
    {"ByteRegisters",
     [](TracedRuntime& t) {
         Registers r = t.regs(0x13, 0x3F20);
         r.set_al(1);
         t.call(t.runtime.display_group, r);
     },
     "0 DISP_SET_SCROLL layer(AL)=01 x(BL)=20 y(BH)=3F\n"},
    {"AResultInAx",
     [](TracedRuntime& t) {
         t.runtime.display.sprites[2].tile = 0x0A05;
         t.call(t.runtime.display_group, t.regs(0x0D, 2));
     },
     "0 DISP_GET_SPRITE_TILE sprite(BX)=0002 -> AX=0A05\n"},
    {"TwoResultWords",
     [](TracedRuntime& t) {
         t.runtime.tick_count = 0x00123456;
         t.call(t.runtime.system_group, t.regs(0x03));
     },
     "0 SYS_READ_TICKS -> AX=3456 DX=0012\n"},
    {"ABufferReadShowsItsLengthAndFirstBytes",
     [](TracedRuntime& t) {
         const uint8_t cells[12] = {1, 0x18, 2, 0x18, 3, 0x18, 4, 0x18, 5, 0x18, 6, 0x18};
         t.call(t.runtime.display_group, t.regs(0x07, 0x0000, 0x0203),
                CallerBuffers{const_cast<uint8_t*>(cells)});
     },
     "0 DISP_SET_MAP_BLOCK layer(AL)=00 x(BL)=00 y(BH)=00 width(CL)=03 height(CH)=02 "
     "DS:DX=[12 bytes: 01 18 02 18 03 18 04 18 ...]\n"},
    {"ABufferFilledShowsWhatCameBack",
     [](TracedRuntime& t) {
         uint8_t record[22] = {};
         t.call(t.runtime.system_group, t.regs(0x0A, 0, 5), CallerBuffers{record});
     },
     "0 SYS_COPY_OWNER_RECORD length(CX)=0005 -> AX=0000 DS:DX=[5 bytes: 4B 45 56 52 41]\n"},
    {"NoBufferIsNull",
     [](TracedRuntime& t) { t.call(t.runtime.display_group, t.regs(0x03, 0, 1)); },
     "0 DISP_SET_TILES_2BPP first(BX)=0000 count(CX)=0001 DS:DX=null\n"},
    {"ASingleCellReadAnswersInAx",
     [](TracedRuntime& t) {
         t.runtime.display.maps[1][33] = 0x1234;
         Registers r = t.regs(0x08, 0x0101);
         r.set_al(1);
         t.call(t.runtime.display_group, r);
     },
     "0 DISP_GET_MAP_BLOCK layer(AL)=01 x(BL)=01 y(BH)=01 width(CL)=00 height(CH)=00 "
     "-> AX=1234\n"},
    {"DirectRoutines",
     [](TracedRuntime&) {
         set_colour_mode(2);
         const uint8_t tile[32] = {0x0F};
         set_tiles_4bpp(5, 1, tile);
         get_colour_mode();
         debug_print(1, 2, "hi \"there\"", 15, 0);
     },
     "0 set_colour_mode mode=0002\n"
     "0 set_tiles_4bpp first=0005 count=0001 data=[32 bytes: 0F 00 00 00 00 00 00 00 ...]\n"
     "0 get_colour_mode -> result=0002\n"
     "0 debug_print column=0001 row=0002 foreground=0F background=00 "
     "text=\"hi \\x22there\\x22\"\n"},
    {"ACEntryThroughItsGroup", [](TracedRuntime&) { disp_set_sprite_position(4, 0x1FF, 0x120); },
     "0 DISP_SET_SPRITE_POSITION sprite(BX)=0004 x(DL)=FF y(DH)=20\n"},
    {"TickLinesBeforeTheFirstCallOfATick",
     [](TracedRuntime& t) {
         t.call(t.runtime.system_group, t.regs(0x02, 0, 2));
         t.call(t.runtime.key_group, t.regs(0x00));
     },
     "0 SYS_WAIT_FRAMES frames(CX)=0002\n"
     "--- tick 2\n"
     "2 KEY_READ -> AX=0000\n"},
};

class TraceLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(TraceLineTest, WritesTheCallsLines) {
    TracedRuntime t;
    GetParam().calls(t);
    EXPECT_EQ(t.text(), GetParam().trace);
}

INSTANTIATE_TEST_SUITE_P(Calls, TraceLineTest, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TraceFilter, KeepsTheGroupsAndNamesAskedForInAnyCase) {
    TracedRuntime t({"sys", "disp_get_control", "ROUTINE"});
    t.call(t.runtime.display_group, t.regs(0x00, 7));
    t.call(t.runtime.display_group, t.regs(0x01));
    t.call(t.runtime.key_group, t.regs(0x00));
    t.call(t.runtime.system_group, t.regs(0x12));
    set_runtime_flags(3);
    EXPECT_EQ(t.text(),
              "0 DISP_GET_CONTROL -> AX=0007\n"
              "0 SYS_READ_FIXED_WORD -> AX=AAAA\n"
              "0 set_runtime_flags flags=03\n");
}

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
    std::FILE* full = std::fopen("/dev/full", "w");
    if (full == nullptr) {
        GTEST_SKIP() << "no /dev/full";
    }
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
