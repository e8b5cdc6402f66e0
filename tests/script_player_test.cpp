// --play's key events in the window: given at their ticks until the keyboard takes over, the
// ticks the window may let run unasked, and a reloaded program's events coming again.
#include "app/session/script_player.hpp"

#include <gtest/gtest.h>

namespace biosrt {
namespace {

KeyScriptResult script() {
    return parse_key_script("3 press d\n3 release d\n7 press e\n9 snap at9.png\n");
}

TEST(ScriptPlayerTest, KeyEventsComeAtTheirTicksAndTheScriptPlaysUntilItsLastEvent) {
    ScriptPlayer player(script());
    const struct {
        uint64_t tick;
        std::vector<uint8_t> codes;
        std::optional<uint64_t> next_key;
        bool playing;
    } ticks[] = {
        {1, {}, 3, true},
        {3, {0x20, 0xA0}, 7, true},
        {8, {0x12}, std::nullopt, true},  // one tick skipped: what it had comes now
        {9, {}, std::nullopt, true},      // a snap is an event too
        {10, {}, std::nullopt, false},
    };
    for (const auto& t : ticks) {
        std::vector<uint8_t> codes;
        player.take(t.tick, codes);
        EXPECT_EQ(codes, t.codes) << t.tick;
        EXPECT_EQ(player.next_key_tick(t.tick), t.next_key) << t.tick;
        EXPECT_EQ(player.playing(t.tick), t.playing) << t.tick;
    }
}

TEST(ScriptPlayerTest, TheKeyboardTakesOverForGood) {
    ScriptPlayer player(script());
    std::vector<uint8_t> codes;
    player.take(1, codes);
    player.take_over();
    player.take(9, codes);
    EXPECT_TRUE(codes.empty());
    EXPECT_FALSE(player.playing(2));
    EXPECT_EQ(player.next_key_tick(2), std::nullopt);
    EXPECT_TRUE(player.taken_over());
}

TEST(ScriptPlayerTest, ARewindGivesTheEventsAfterItsTickAgain) {
    ScriptPlayer player(script());
    std::vector<uint8_t> codes;
    player.take(8, codes);
    for (const auto& [tick, again] :
         {std::pair<uint64_t, std::vector<uint8_t>>{2, {0x20, 0xA0, 0x12}}, {3, {0x12}}, {7, {}}}) {
        player.rewind(tick);
        codes.clear();
        player.take(8, codes);
        EXPECT_EQ(codes, again) << tick;
    }
}

}  // namespace
}  // namespace biosrt
