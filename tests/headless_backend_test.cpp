// The headless backend: when scripted scan codes are handed over, the wait for a key that
// never hangs, the text stream and the paced retrace.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "backends/headless/headless_backend.hpp"
#include "pc/virtual_pc.hpp"

namespace biosrt {
namespace {

using Codes = std::vector<uint8_t>;

// Gives take_scan_codes a fresh vector each time, so a comparison sees just what that one call
// delivered. An empty result means that nothing was due.
Codes take(HeadlessBackend& backend) {
    Codes codes;
    backend.take_scan_codes(codes);
    return codes;
}

TEST(HeadlessBackendTest, HandsOverTheEventsOfTickNAfterTheNthRetrace) {
    // Declared before the backend that is given it, so it is destroyed after the backend.
    std::ostringstream text;
    // Out of order on purpose; events of one tick keep their script order.
    HeadlessBackend backend({{3, {0x1E}}, {1, {0x39}}, {1, {0xB9}}, {5, {0x01, 0x81}}}, text);
    EXPECT_EQ(take(backend), Codes{}) << "nothing before the first retrace";
    backend.wait_retrace();
    // Both events of tick 1 come joined in one take, 39h before B9h, although the event of tick 3
    // stands first in the script.
    EXPECT_EQ(take(backend), (Codes{0x39, 0xB9}));
    EXPECT_EQ(take(backend), Codes{}) << "each event once";
    backend.wait_retrace();
    EXPECT_EQ(take(backend), Codes{});
    backend.wait_retrace();
    EXPECT_EQ(take(backend), Codes{0x1E});
    // Retraces 4, 5 and 6 pass with no take between them, so the event of tick 5 has to be kept
    // until someone asks.
    backend.wait_retrace();
    backend.wait_retrace();
    backend.wait_retrace();
    EXPECT_EQ(take(backend), (Codes{0x01, 0x81})) << "a late take still gets what is due";
    EXPECT_EQ(backend.retraces(), 6u);
}

TEST(HeadlessBackendTest, WaitForKeysTakesTheNextEventOrReturnsFalseAtOnce) {
    std::ostringstream text;
    HeadlessBackend backend({{2, {0x1C}}, {4, {}}, {9, {0x9C}}}, text);
    Codes codes;
    // No retrace has run yet, so the wait has to take the event of tick 2 ahead of its tick.
    EXPECT_TRUE(backend.wait_scan_codes(codes));
    EXPECT_EQ(codes, Codes{0x1C});
    // The vector is not cleared between the calls, which shows that a wait appends: 9Ch lands
    // behind the 1Ch of the first one.
    EXPECT_TRUE(backend.wait_scan_codes(codes)) << "an empty event is skipped";
    EXPECT_EQ(codes, (Codes{0x1C, 0x9C}));
    EXPECT_FALSE(backend.wait_scan_codes(codes));
    // Ten retraces go past tick 9, the last in the script, so an event still held by the backend
    // would be due by now.
    for (int n = 0; n < 10; ++n) {
        backend.wait_retrace();
    }
    EXPECT_EQ(take(backend), Codes{}) << "codes taken by the wait are not handed over again";
}

TEST(HeadlessBackendTest, VirtualPcWaitForAKeyNeverHangs) {
    std::ostringstream text;
    HeadlessBackend empty({}, text);
    VirtualPc idle(empty);
    idle.wait_key();
    EXPECT_FALSE(idle.key_waiting());

    // The shift's make code is an event of its own and types no key, so the first wait_key has to
    // go on to the event with 1Eh and 9Eh.
    HeadlessBackend scripted(
        {{100, {0x2A}}, {100, {0x1E, 0x9E}}, {100, {0xAA}}, {200, {0x30, 0xB0}}}, text);
    VirtualPc pc(scripted);
    pc.wait_key();
    EXPECT_FALSE(pc.key_waiting()) << "the shifted A was the one key taken";
    pc.wait_key();
    // The wait before this one used the key of tick 200. This one meets a script that is used up
    // and must still return.
    pc.wait_key();
    EXPECT_FALSE(pc.key_waiting());
}

TEST(HeadlessBackendTest, WritesTextToItsStreamAndRecordsModeAndFrames) {
    std::ostringstream text;
    HeadlessBackend backend({}, text);
    backend.write_text("UNSUPPORTED BIOS:");
    backend.write_text("SYS_SWAP");
    // Nothing is put between or after the two writes, so a caller that wants a line break has to
    // write it.
    EXPECT_EQ(text.str(), "UNSUPPORTED BIOS:SYS_SWAP");

    EXPECT_FALSE(backend.graphics_mode());
    backend.set_graphics_mode(true);
    EXPECT_TRUE(backend.graphics_mode());
    backend.present(HostScreen{}, HostColourTable{});
    backend.present(HostScreen{}, HostColourTable{});
    EXPECT_EQ(backend.presents(), 2u);
}

TEST(HeadlessBackendTest, PacedRetraceStillCountsAndDeliversByTick) {
    std::ostringstream text;
    HeadlessBackend backend({{2, {0x12}}}, text);
    backend.set_retrace_rate(2000);
    backend.wait_retrace();
    // Pacing slows the wait but does not decide what is due: the code of tick 2 is absent after
    // one wait and there after two.
    EXPECT_EQ(take(backend), Codes{});
    backend.wait_retrace();
    EXPECT_EQ(take(backend), Codes{0x12});
    backend.set_retrace_rate(0);
    backend.wait_retrace();
    // Changing the rate midway does not restart the count, which goes from 2 to 3.
    EXPECT_EQ(backend.retraces(), 3u);
}

}  // namespace
}  // namespace biosrt
