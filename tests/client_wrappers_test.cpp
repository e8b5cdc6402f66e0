// The client's own wrappers: mode bytes in and out of the table, the monochrome model, the
// palette and tile pass-throughs, clearing the tile cache and the console key.
#include <biosrt/biosrt.h>
#include <biosrt/client.h>
#include <gtest/gtest.h>

#include <array>

#include "runtime_fixture.hpp"
#include "service/entry_table.hpp"

namespace biosrt {
namespace {

// The client functions find their runtime through the entry table, so it is bound before each test
// body and unbound before the fixture's runtime is destroyed. Each test gets a new fixture and so
// a display in its initial state.
class ClientWrappersTest : public ::testing::Test, public testing::RuntimeFixture {
  protected:
    void SetUp() override { bind_entry_table(&runtime); }
    void TearDown() override { bind_entry_table(nullptr); }
    // The base classes are built before this member, so the reference has a display to bind to.
    DisplayState& display = runtime.display;
};

TEST_F(ClientWrappersTest, ModeBytesOfTheTableSetTheirModeAndReadBack) {
    const struct {
        uint16_t mode_byte;
        uint16_t colour_mode;
    } table[] = {{0x00E0, 3}, {0x00C0, 2}, {0x0080, 1}, {0x0000, 0}};
    for (const auto& entry : table) {
        // Starts from a different mode, for instance 0 when 3 is expected, so that a call doing
        // nothing cannot pass.
        display.colour_mode = static_cast<uint16_t>((entry.colour_mode + 1) % 4);
        client_set_mode_byte(entry.mode_byte);
        EXPECT_EQ(display.colour_mode, entry.colour_mode) << entry.mode_byte;
        EXPECT_EQ(client_get_mode_byte(), entry.mode_byte);
    }
    // The mode byte comes from the mode's two low bits, so no mode reads outside the table.
    display.colour_mode = 7;
    // 7 is binary 111; its two low bits give 3, whose byte is E0h.
    EXPECT_EQ(client_get_mode_byte(), 0x00E0);
}

// Mode 2 is set first so that a fallback to mode 0 would show. 01E0h ends in a byte of the table
// and is still refused: the whole word is compared.
TEST_F(ClientWrappersTest, ModeBytesOutsideTheTableChangeNothing) {
    client_set_mode_byte(0xC0);
    for (const uint16_t outside : {0x0040, 0x01E0, 0x00E1, 0x8000, 0xFFFF, 0x0001, 0x00A0}) {
        client_set_mode_byte(outside);
        EXPECT_EQ(display.colour_mode, 2) << outside;
        EXPECT_EQ(client_get_mode_byte(), 0x00C0);
    }
}

TEST_F(ClientWrappersTest, TheMonochromeModelKeepsColourModeZero) {
    EXPECT_EQ(client_get_colour_model(), 1);
    // Mode 3 comes first so that the switch to monochrome has something to reset.
    client_set_mode_byte(0xE0);
    client_set_mono_model();
    EXPECT_EQ(client_get_colour_model(), 0);
    EXPECT_EQ(display.colour_mode, 0);
    EXPECT_EQ(client_get_mode_byte(), 0x0000);
    // Under the monochrome model even a byte of the table is refused.
    client_set_mode_byte(0x80);
    EXPECT_EQ(display.colour_mode, 0);
    EXPECT_EQ(client_get_mode_byte(), 0x0000);
    EXPECT_EQ(client_get_colour_model(), 0);
}

TEST_F(ClientWrappersTest, PaletteColoursAndPackedTilesReachTheRuntimeRoutines) {
    client_set_mode_byte(0xE0);
    // The colour lands in entry 18, which is palette 1 colour 2 (16 + 2) when read back. Each
    // four-bit part is multiplied by 4: F, 8, 0 become 60, 32, 0.
    client_set_palette_colour(1, 0x12, 0x0F80);
    EXPECT_EQ(display.rgb_4bpp[18], (RgbEntry{60, 32, 0, 0}));
    EXPECT_EQ(client_get_palette_colour(1, 2), 0x0F80);

    std::array<uint8_t, 64> packed{};
    for (std::size_t i = 0; i < packed.size(); ++i) {
        // The high digit counts up while the low one counts down: 0Fh, 1Eh, up to F0h. The high
        // digit is the left pixel, so tile 510 starts with 0 and F, and the last pixel of tile 511
        // is 0.
        packed[i] = static_cast<uint8_t>(0x10 * (i % 16) + 15 - i % 16);
    }
    client_set_tiles_4bpp(510, 2, packed.data());
    EXPECT_EQ(display.tiles[510 * 64], 0x0);
    EXPECT_EQ(display.tiles[510 * 64 + 1], 0xF);
    EXPECT_EQ(display.tiles[511 * 64 + 63], 0x0);
    std::array<uint8_t, 64> back{};
    client_get_tiles_4bpp(510, 2, back.data());
    EXPECT_EQ(back, packed);
}

TEST_F(ClientWrappersTest, ClearingTilesEmptiesEveryTileAndTouchesNothingElse) {
    display.tiles.fill(0xA5);
    display.sprites[0] = SpriteEntry{0x1234, 0x5678};
    display.maps[0][0] = 0x1801;
    // The sprite and map cell set above are not zero, so clearing more than the tiles would break
    // the comparison of the whole state.
    DisplayState expected = display;
    expected.tiles.fill(0);
    client_clear_tiles();
    EXPECT_TRUE(display == expected);
}

TEST_F(ClientWrappersTest, ConsoleKeyIsTheWaitingCharacterInSevenBitsOrZero) {
    EXPECT_EQ(client_console_key(), 0);
    // 'a', then the Up arrow, which comes as 0 and then its scan code.
    for (const uint8_t code : {0x1E, 0x9E, 0xE0, 0x48, 0xE0, 0xC8}) {
        pc.deliver_scan_code(code);
    }
    EXPECT_EQ(client_console_key(), 'a');
    // This 0 is the first half of the arrow key, not an empty buffer; the next call still returns
    // its scan code 48h. The last 0 below is the empty one.
    EXPECT_EQ(client_console_key(), 0);
    EXPECT_EQ(client_console_key(), 0x48);
    EXPECT_EQ(client_console_key(), 0);
}

}  // namespace
}  // namespace biosrt
