// The frame tick's picture against the plain reference renderer: random displays (tiles, maps,
// scrolls, windows, line overrides, sprites, ColourModes, layouts) composed, shown and coloured
// both ways and compared byte for byte. Each run starts from a random state and goes on through
// random service calls between its frames on the same runtime, so that whatever the renderer
// keeps from one frame to the next must follow every change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "display/colour_services.hpp"
#include "display/line_overrides.hpp"
#include "display/map_services.hpp"
#include "display/scroll_services.hpp"
#include "display/shade_services.hpp"
#include "display/sprite_services.hpp"
#include "display/tile_patterns.hpp"
#include "display/window_services.hpp"
#include "headless_fixture.hpp"
#include "reference_render.hpp"
#include "render/screen_output.hpp"
#include "render/vector_clones.hpp"

namespace biosrt {
namespace {

// A seeded generator writes a random display into a runtime, and each later frame first puts a few
// random service calls through that same runtime. Before a tick, the reference shows the frame it
// composed last time, uploads the colours and composes the next frame, all from the state the tick
// is about to read. The tick then runs, and its frame buffer, screen and colour table are compared
// with the reference's. The expected frame is carried from frame to frame, so the reference steps
// must stay in that order and ahead of the tick.
constexpr uint32_t kSeed = 0x5EED1500;
constexpr int kRuns = 50;  // ten runs for each starting layout
constexpr int kFramesPerRun = 12;

class RandomDisplay {
  public:
    explicit RandomDisplay(uint32_t seed) : rng_(seed) {}

    // Both ends of the distribution are inclusive, hence n - 1, and n must be at least 1. How the
    // distribution maps the engine's output is left to the standard library, so a seed repeats a
    // run only with the same library and the same order of draws.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool chance(int percent) { return below(100) < percent; }
    uint16_t word() { return static_cast<uint16_t>(below(0x10000)); }
    uint8_t byte() { return static_cast<uint8_t>(below(256)); }

    // With n 0 the vector is empty and its data() may be null; the tile and sprite uploads below
    // then pass a count of 0 along with it.
    std::vector<uint8_t> bytes(std::size_t n) {
        std::vector<uint8_t> data(n);
        for (uint8_t& b : data) {
            b = byte();
        }
        return data;
    }

    // Tile numbers crowd into the first 64 tiles, so that uploads often change what is shown.
    uint16_t tile_number() { return static_cast<uint16_t>(chance(80) ? below(64) : below(512)); }
    // A tile number is below 512 and so fills bits 0-8; the mask 0xFE00 leaves the seven bits
    // above it random.
    uint16_t map_cell() { return static_cast<uint16_t>(tile_number() | (word() & 0xFE00)); }
    uint16_t sprite_word() { return static_cast<uint16_t>(tile_number() | (word() & 0xFE00)); }
    // Mostly on the picture or in the margins, now and then anywhere.
    uint16_t sprite_position() {
        if (chance(20)) {
            return word();
        }
        // Adding 248 modulo 256 is a step back by 8: a draw of 0 gives 248, 8 gives 0 and 239
        // gives 231. Starts in the left margin thus come up as often as any other.
        const int x = (below(240) + 248) & 0xFF;
        const int y = (below(160) + 248) & 0xFF;
        return static_cast<uint16_t>(x | y << 8);
    }
    uint16_t override_word() { return chance(40) ? kOverrideUnchanged : word(); }
    // Modes 0 to 3 share 95 percent of the draws, and 4 to 7 the rest.
    uint16_t colour_mode() { return static_cast<uint16_t>(chance(5) ? 4 + below(4) : below(4)); }

    // A whole new state written straight into the record, with tile bytes the uploads never
    // make among them.
    void fill(DisplayState& d) {
        for (uint8_t& pixel : d.tiles) {
            pixel = static_cast<uint8_t>(chance(5) ? byte() : below(16));
        }
        for (ScreenMap& map : d.maps) {
            for (uint16_t& cell : map) {
                cell = map_cell();
            }
        }
        for (SpriteEntry& sprite : d.sprites) {
            sprite = {sprite_position(), sprite_word()};
        }
        d.sprite_first = static_cast<uint16_t>(below(128));
        // Normally first plus count stays within 128: a first of 120 allows counts 0 to 8. One
        // time in twenty the limit is 20 higher, up to 28 here, so that the range can run past the
        // table.
        d.sprite_count = static_cast<uint16_t>(below(129 - d.sprite_first + (chance(5) ? 20 : 0)));
        for (ScrollPosition& scroll : d.scroll) {
            scroll = {static_cast<uint16_t>(byte()), static_cast<uint16_t>(byte())};
        }
        for (LineOverride& entry : d.line_overrides) {
            // Most lines keep a default entry. The others draw their fields in order, as a braced
            // list is evaluated left to right.
            entry = chance(70) ? LineOverride{}
                               : LineOverride{static_cast<uint8_t>(below(3)), override_word(),
                                              override_word(), override_word(), override_word()};
        }
        d.layer2_window = {byte(), byte(), byte(), byte()};
        d.sprite_window = {byte(), byte(), byte(), byte()};
        for (RgbEntry& colour : d.rgb_2bpp) {
            colour = {byte(), byte(), byte(), 0};
        }
        for (RgbEntry& colour : d.rgb_4bpp) {
            colour = {byte(), byte(), byte(), 0};
        }
        for (uint8_t& level : d.shade_map) {
            level = static_cast<uint8_t>(below(16));
        }
        d.control = word();
        d.colour_mode = colour_mode();
    }

    // One service call that changes the display, chosen at random.
    void change(Runtime& rt) {
        DisplayState& d = rt.display;
        // These values are drawn before the switch, so every call uses them up even when the
        // chosen case ignores them. Count can be 0, and so can the block's width and height, which
        // makes empty uploads part of the test.
        const auto first = tile_number();
        const auto count = static_cast<uint16_t>(below(24));
        const MapBlock block{static_cast<uint8_t>(below(2)), static_cast<uint8_t>(below(32)),
                             static_cast<uint8_t>(below(32)), static_cast<uint8_t>(below(9)),
                             static_cast<uint8_t>(below(9))};
        // Twenty equal chances: the 2bpp and 4bpp uploads own two each, and the default stands for
        // 19 alone. Clearing the tiles comes up about once in a hundred calls, since it has a
        // further 20 percent test of its own.
        switch (below(20)) {
            case 0:
                set_1bpp_colours(d, word());
                // A 1bpp tile takes 8 bytes, a 2bpp tile 16 and a 4bpp tile 32, so the buffer must
                // grow with count. The temporary vector lives until the call has returned, which
                // keeps the pointer valid.
                set_tiles_1bpp(d, first, count, bytes(count * 8u).data());
                break;
            case 1:
            case 2:
                set_tiles_2bpp(d, first, count, bytes(count * 16u).data());
                break;
            case 3:
            case 4:
                set_tiles_4bpp(d, first, count, bytes(count * 32u).data());
                break;
            case 5:
                if (chance(20)) {
                    d.clear_tiles();
                }
                break;
            case 6: {
                // Two bytes for each cell: a block of 8 by 8 needs 128, and a zero width or height
                // gives an empty vector.
                std::vector<uint8_t> cells(2u * block.width * block.height);
                for (std::size_t i = 0; i < cells.size(); i += 2) {
                    const uint16_t cell = map_cell();
                    // The low byte goes first, so cell 0x1234 is stored as 0x34, 0x12.
                    cells[i] = static_cast<uint8_t>(cell);
                    cells[i + 1] = static_cast<uint8_t>(cell >> 8);
                }
                set_map_block(d, block, cells.data());
                break;
            }
            case 7:
                fill_map_block(d, block, map_cell());
                break;
            case 8:
                modify_map_block(d, block, word(), word());
                break;
            case 9:
                set_scroll(d, static_cast<uint8_t>(below(2)), byte(), byte());
                break;
            case 10:
                set_line_override(d, static_cast<uint8_t>(below(2)),
                                  static_cast<uint8_t>(below(144)), override_word(),
                                  override_word(), override_word(), override_word());
                break;
            case 11:
                set_sprite_tile(d, static_cast<uint16_t>(below(128)), sprite_word());
                set_sprite_position(d, static_cast<uint16_t>(below(128)), sprite_position());
                break;
            case 12: {
                const auto sprites = static_cast<uint16_t>(below(16));
                // First plus count stays within 128 here: with 15 sprites the first is at most
                // 113. Each sprite takes 4 bytes.
                set_sprite_block(d, static_cast<uint16_t>(below(129 - sprites)), sprites,
                                 bytes(4u * sprites).data());
                break;
            }
            case 13: {
                const auto sprite_first = static_cast<uint16_t>(below(128));
                set_sprite_range(d, sprite_first, static_cast<uint16_t>(below(129 - sprite_first)));
                break;
            }
            case 14:
                // The conditional yields the display's own window, not a copy, so the call can
                // change the one that was picked.
                set_window(chance(50) ? d.layer2_window : d.sprite_window, byte(), byte(), byte(),
                           byte());
                break;
            case 15:
                d.control = word();
                break;
            case 16:
                set_colour_mode(d, colour_mode());
                break;
            case 17:
                set_palette_colour(d, word(), word(), word());
                set_shade_palette(d, static_cast<uint16_t>(below(16)), word());
                set_shade_map(d, word(), word());
                break;
            case 18:
                set_shade_rgb_table(d, bytes(64).data());
                break;
            default:
                set_output_layout(rt.screen_output, rt.keyboard, rt.pc.screen,
                                  static_cast<uint16_t>(below(5)), nullptr);
                break;
        }
    }

  private:
    std::mt19937 rng_;
};

// Compares the first size bytes of two objects through their data(), whatever their element type,
// and reports the first difference. Neither object may be smaller than size.
template <typename Bytes>
::testing::AssertionResult same_bytes(const char* what, const Bytes& found, const Bytes& expected,
                                      std::size_t size) {
    const auto* a = reinterpret_cast<const uint8_t*>(found.data());
    const auto* b = reinterpret_cast<const uint8_t*>(expected.data());
    for (std::size_t i = 0; i < size; ++i) {
        if (a[i] != b[i]) {
            // The braces turn the bytes into int, since a stream would print a uint8_t as a
            // character.
            return ::testing::AssertionFailure() << what << " byte " << i << " is " << int{a[i]}
                                                 << ", the reference has " << int{b[i]};
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(RenderReference, TicksMatchTheReferenceThroughRandomChanges) {
    for (int run = 0; run < kRuns; ++run) {
        const uint32_t seed = kSeed + static_cast<uint32_t>(run);
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomDisplay random(seed);
        auto headless = std::make_unique<testing::HeadlessRun>();
        Runtime& rt = headless->runtime;
        random.fill(rt.display);
        // Each run starts in a layout and a ColourMode of its own, so that every layout is
        // shown in every mode; the random changes move on from there.
        const int start_layout = run % 5;
        // Run 7 starts in layout 2 and mode 1. The 25 pairs of layout and mode come round twice in
        // 50 runs; mode 4 stands for a random one of 4 to 7.
        const int start_mode = run / 5 % 5;
        rt.display.colour_mode =
            static_cast<uint16_t>(start_mode < 4 ? start_mode : 4 + random.below(4));
        set_output_layout(rt.screen_output, rt.keyboard, rt.pc.screen,
                          static_cast<uint16_t>(start_layout), nullptr);
        // The first frame shows what the buffer held before anything was composed, so the
        // reference must start from a copy of it.
        auto expected_frame = std::make_unique<FrameBuffer>(rt.frame_buffer);
        auto expected_screen = std::make_unique<HostScreen>();
        auto expected_colours = std::make_unique<HostColourTable>();
        for (int frame = 0; frame < kFramesPerRun; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            if (frame > 0) {
                // Zero to six changes, so some frames follow an unchanged state. Frame 0 is left
                // as filled.
                for (int n = random.below(7); n > 0; --n) {
                    random.change(rt);
                }
            }
            // What the tick shows and composes, as the reference makes it from the same state.
            *expected_screen = rt.pc.screen;
            *expected_colours = rt.pc.colours;
            // The form comes from the display as it is now, while expected_frame was composed
            // before the latest changes. After a change of ColourMode the old bytes are therefore
            // shown in the new form.
            const bool wide = reference::wide_form(rt.display);
            const uint16_t layout_word = rt.screen_output.layout_word;
            uint8_t phase = rt.screen_output.column_drop_phase;
            if (get_output_layout(rt.screen_output) == 1) {
                // Layout 1 uses the stored phase with bits 0 and 2 turned over: 0 becomes 5 and 5
                // becomes 0. Only the local copy changes, so the tick still starts from the stored
                // value.
                phase = static_cast<uint8_t>(phase ^ 5);
            }
            // Output must come before compose, because expected_frame still holds the previous
            // frame here. The other way round, the reference would be one frame ahead of the tick.
            reference::output(*expected_frame, wide, layout_word, phase, *expected_screen);
            reference::upload_colours(rt.display, *expected_colours);
            reference::compose(rt.display, *expected_frame);

            headless->tick();
            // The comparison covers the size of the larger 4bpp form whatever the current mode, so
            // leftovers from earlier frames must agree too.
            ASSERT_TRUE(same_bytes("FrameBuffer", rt.frame_buffer.bytes, expected_frame->bytes,
                                   FrameBuffer::kBytes4bpp));
            ASSERT_TRUE(
                same_bytes("HostScreen", rt.pc.screen, *expected_screen, kHostWidth * kHostHeight));
            ASSERT_TRUE(same_bytes("colour table", rt.pc.colours, *expected_colours,
                                   sizeof(HostColourTable)));
        }
    }
}

// The portable run of these tests (BIOSRT_PORTABLE=1) is worth only as much as the variable
// really keeps the AVX2 copies from running.
TEST(RenderReference, PortableRunUsesTheBaselineCopies) {
    const char* portable = std::getenv("BIOSRT_PORTABLE");
    // getenv returns null for an unset variable, and a string_view must not be built from null, so
    // that test comes first. With any value but 1 nothing is checked.
    if (portable != nullptr && std::string_view(portable) == "1") {
        EXPECT_FALSE(vector_copies_enabled());
    }
}

}  // namespace
}  // namespace biosrt
