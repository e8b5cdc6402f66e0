// The pixel explanation follows one buffer pixel through the passes of the composition in the
// pixel form of the ColourMode: background, layer 1, the layer-2 window and layer 2, the sprite
// window and the sprites from the highest number down, keeping its byte (colour and marks)
// exactly as the renderer leaves it after each pass.
#include "extras/pixel_explain.hpp"

#include <functional>
#include <optional>

#include "display/colour_services.hpp"
#include "display/tile_words.hpp"
#include "extras/value_text.hpp"
#include "render/background.hpp"
#include "render/colour_upload.hpp"
#include "render/frame_buffer.hpp"
#include "render/line_scroll.hpp"
#include "render/screen_output.hpp"
#include "render/window_marks.hpp"

namespace biosrt {
namespace {

// A layer's running scroll on a picture line, as the layer pass walks the lines, and the
// line overrides that set it last.
struct ScrollOnLine {
    LineScroll running{};
    int x_override = -1;  // the line whose override set x last, -1 for none
    int y_override = -1;
};

// Replays the lines from the top, because the scroll on a line depends on the overrides above it.
// `line` must be a valid index into the line overrides.
ScrollOnLine scroll_on_line(const DisplayState& display, int layer, int line) {
    RunningScroll scroll(display, layer);
    ScrollOnLine s;
    for (int l = 0; l <= line; ++l) {
        s.running = scroll.line(l);
        const LineOverride& entry = display.line_overrides[l];
        if (entry.active != 0) {
            if ((layer == 0 ? entry.layer1_x : entry.layer2_x) != kOverrideUnchanged) {
                s.x_override = l;
            }
            if ((layer == 0 ? entry.layer1_y : entry.layer2_y) != kOverrideUnchanged) {
                s.y_override = l;
            }
        }
    }
    return s;
}

// The scroll the client set; then, where the line shows the map from elsewhere, the running
// scroll of that line and the line overrides that changed it.
std::string scroll_text(const DisplayState& display, int layer, int line) {
    const ScrollPosition& set = display.scroll[layer];
    const ScrollOnLine s = scroll_on_line(display, layer, line);
    // Scrolls are compared and shown by their low eight bits, so values 256 apart count as the
    // same.
    const int x = s.running.x & 0xFF;
    const int y = s.running.y & 0xFF;
    std::string text =
        "scroll " + std::to_string(set.x & 0xFF) + "," + std::to_string(set.y & 0xFF);
    // The short form also needs that no override has acted: one that sets the value already in
    // force is still named.
    if (x == (set.x & 0xFF) && y == (set.y & 0xFF) && s.x_override < 0 && s.y_override < 0) {
        return text;
    }
    text += ", running " + std::to_string(x) + "," + std::to_string(y) + " on line " +
            std::to_string(line);
    if (s.x_override >= 0 || s.y_override >= 0) {
        text += " (line overrides set";
        if (s.x_override >= 0) {
            text += " x at line " + std::to_string(s.x_override);
        }
        if (s.y_override >= 0) {
            text += std::string(s.x_override >= 0 ? "," : "") + " y at line " +
                    std::to_string(s.y_override);
        }
        text += ")";
    }
    return text;
}

std::string flips(bool h, bool v) {
    return h && v ? "both flips" : h ? "H flip" : v ? "V flip" : "no flips";
}

// Carries the value of one pixel through the passes and writes a step for each decision. In the
// 2bpp form colour and marks share one byte; in the 4bpp form the marks lie in the byte above the
// colour. The display and the explanation are held by reference and must outlive the walk.
template <PixelForm Form>
class PixelWalk {
    using Layout = PixelLayout<Form>;
    using Pixel = typename Layout::Pixel;

  public:
    // `out` must already hold the pixel's x and y. The column and row kept here count the buffer's
    // margin, as the mark columns and the sprite positions do; the layers and the mark rows use
    // the picture's own coordinates.
    PixelWalk(const DisplayState& display, PixelExplanation& out)
        : display_(display),
          out_(out),
          column_(FrameBuffer::kMargin + out.x),
          row_(FrameBuffer::kMargin + out.y) {}

    // The passes must stay in this order, since each one tests the marks that earlier ones left in
    // the pixel. A pass that is off adds a step saying so and leaves the pixel alone, and its
    // window is not marked either.
    void run() {
        background();
        const uint16_t control = display_.control;
        const bool layer2 = (control & kControlLayer2) != 0;
        const bool sprites = (control & kControlSprites) != 0;
        if ((control & kControlLayer1) != 0) {
            layer(0);
        } else {
            step("layer 1: off (ControlWord bit 0 clear)");
        }
        if (layer2) {
            // Layer 2 tests the mask bit, so its window has to be in the pixel before the layer is
            // drawn.
            mark(layer2_window_marks<Form>(display_));
            layer(1);
        } else {
            step("layer 2: off (ControlWord bit 1 clear)");
        }
        if (sprites) {
            // Both windows use the same mask bit, so the sprite window may go in only after layer
            // 2 has been decided.
            mark(sprite_window_marks<Form>(display_));
            draw_sprites();
        } else {
            step("sprites: off (ControlWord bit 2 clear)");
        }
        // The low byte is the colour number in both forms; the host entry follows from it by the
        // form's own mapping.
        out_.colour_byte = static_cast<uint8_t>(pixel_);
        out_.host_index = host_index<Form>(static_cast<uint8_t>(pixel_));
    }

  private:
    uint8_t marks() const { return Layout::marks(pixel_); }

    void step(std::string text) { out_.steps.push_back(std::move(text)); }

    void background() {
        // This sets the whole pixel, so the walk does not depend on an earlier value. Its step is
        // the first in the list.
        pixel_ = static_cast<Pixel>(background_pixel(display_));
        step("background: value " + hex_text(static_cast<uint8_t>(pixel_), 2) + " (ControlWord " +
             hex_text(display_.control, 4) + ", ColourMode " +
             std::to_string(display_.colour_mode) + ")");
    }

    // The bits to keep depend on the column alone, the bits to set on row and column. Clearing
    // comes first, so a set bit survives even where the column does not keep it.
    void mark(const MarkRows<Form>& marks) {
        pixel_ =
            static_cast<Pixel>((pixel_ & marks.keep[column_]) | marks.set_row(out_.y)[column_]);
    }

    // Finds the map cell and tile pixel under this picture pixel, then tests transparency before
    // the window, so a transparent pixel under the window is reported as transparent. Only a drawn
    // pixel changes the value and the maker.
    void layer(int layer) {
        const std::string name = layer == 0 ? "layer 1" : "layer 2";
        const LineScroll s = scroll_on_line(display_, layer, out_.y).running;
        // The map wraps at 256 pixels: a scroll of 250 at x = 10 gives 260, which becomes 4, so
        // cell column 0 and pixel 4 in it.
        const int plane_x = (s.x + out_.x) & 0xFF;
        const int plane_y = s.y & 0xFF;
        const int map_x = plane_x >> 3;
        const int map_y = plane_y >> 3;
        const uint16_t cell = display_.maps[layer][map_y * kMapColumns + map_x];
        const unsigned tile = cell_tile(cell);
        const unsigned palette = cell_palette(cell);
        const bool hflip = cell_hflip(cell);
        const bool vflip = cell_vflip(cell);
        // A flip mirrors within the tile's eight pixels: pixel 2 is read from 5.
        const int tile_x = hflip ? 7 - (plane_x & 7) : plane_x & 7;
        const int tile_y = vflip ? 7 - (plane_y & 7) : plane_y & 7;
        // Tiles are stored one after another with one entry per pixel, in rows of eight.
        const uint8_t colour = display_.tiles[tile * kTilePixels + tile_y * 8 + tile_x];
        std::string text = name + ": " + scroll_text(display_, layer, out_.y);
        text += "; map cell (" + std::to_string(map_x) + "," + std::to_string(map_y) +
                ") = " + hex_text(cell, 4) + ": tile " + std::to_string(tile) + ", palette " +
                std::to_string(palette) + ", " + flips(hflip, vflip) + "; tile pixel (" +
                std::to_string(tile_x) + "," + std::to_string(tile_y) + ") = colour " +
                std::to_string(colour);
        // Colour 0 is drawn only by the palettes for which the form's layout says so; other
        // colours are drawn by all of them.
        const bool opaque = Layout::draws_colour0(palette) || (colour & Layout::kColourBits) != 0;
        if (!opaque) {
            step(text + ": transparent");
            return;
        }
        // Layer 1 is not tested, because it runs before any window is marked.
        if (layer == 1 && (marks() & kMaskBit) != 0) {
            step(text + ": hidden by the layer-2 window (ControlWord bits 4-5 = " +
                 std::to_string((display_.control >> 4) & 3) + ")");
            return;
        }
        const auto written = static_cast<uint8_t>(colour | palette << Layout::kPaletteShift);
        // In the 2bpp form the new byte replaces colour and marks together. In the 4bpp form the
        // colour goes in through the layout and the layer-2 bit is set in the upper byte. Sprites
        // behind layer 2 are later tested against that bit.
        if constexpr (Form == PixelForm::k2bpp) {
            pixel_ = layer == 1 ? static_cast<uint8_t>(written | kLayer2Bit) : written;
        } else {
            pixel_ = static_cast<Pixel>(Layout::with_colour(pixel_, written) |
                                        (layer == 1 ? kLayer2Bit << 8 : 0));
        }
        out_.maker = layer == 0 ? PixelMaker::layer1 : PixelMaker::layer2;
        // The index of the step about to be added, so it must be taken before step() appends it.
        out_.maker_step = out_.steps.size();
        step(text + ": drawn, " + hex_text(written, 2));
    }

    // Goes from the highest number down, so a lower-numbered sprite writes over a higher one and
    // the last one drawn stays as the maker. Sprites that cover the pixel but lose it still get a
    // step with the reason, checked in the order window, transparency, layer 2.
    void draw_sprites() {
        const bool windowed = (display_.control & kControlSpriteWindow) != 0;
        const int first = display_.sprite_first;
        const int end = first + display_.sprite_count;
        bool any = false;
        for (int n = end - 1; n >= first; --n) {
            // The first number and the count together can reach past the sprite table; those
            // numbers are passed over.
            if (n >= kSpriteCount) {
                continue;
            }
            const SpriteEntry& sprite = display_.sprites[n];
            // Positions wrap at 256 after the margin is added. An x of 255 lands one column left
            // of the picture, so only the sprite's seven right columns can show.
            const int left = ((sprite.position & 0xFF) + FrameBuffer::kMargin) & 0xFF;
            const int top = ((sprite.position >> 8) + FrameBuffer::kMargin) & 0xFF;
            const int tx = column_ - left;
            const int ty = row_ - top;
            if (left >= FrameBuffer::kMargin + kScreenWidth ||
                top >= FrameBuffer::kMargin + kScreenHeight || tx < 0 || tx > 7 || ty < 0 ||
                ty > 7) {
                continue;
            }
            // Set for a sprite that covers the pixel even if it is then hidden, so that the
            // closing step is written only when none did.
            any = true;
            const unsigned tile = sprite_tile_number(sprite.tile);
            const unsigned palette = sprite_palette(sprite.tile);
            const bool hflip = sprite_hflip(sprite.tile);
            const bool vflip = sprite_vflip(sprite.tile);
            const bool in_front = sprite_in_front(sprite.tile);
            const bool outside_only = sprite_outside_window(sprite.tile);
            const int sx = hflip ? 7 - tx : tx;
            const int sy = vflip ? 7 - ty : ty;
            const uint8_t colour = display_.tiles[tile * kTilePixels + sy * 8 + sx];
            // The first colour number of the sprite's palette. In the 4bpp form palette 3 starts
            // at 0x80 + 48 = 0xB0; in the 2bpp form palette 6 starts at 0x20 + 24 = 0x38.
            const int base = Form == PixelForm::k4bpp ? 0x80 + 16 * palette : 0x20 + 4 * palette;
            std::string text =
                "sprite " + std::to_string(n) + ": tile word " + hex_text(sprite.tile, 4) +
                " (tile " + std::to_string(tile) + ", " + sprite_palette_text(sprite.tile) + ", " +
                flips(hflip, vflip) + (in_front ? ", in front" : "") +
                (windowed ? outside_only ? ", outside the window" : ", inside the window" : "") +
                ") at " + std::to_string(sprite.position & 0xFF) + "," +
                std::to_string(sprite.position >> 8) + "; tile pixel (" + std::to_string(sx) + "," +
                std::to_string(sy) + ") = colour " + std::to_string(colour);
            const bool masked = (marks() & kMaskBit) != 0;
            // The mask bit hides ordinary sprites where it is set and outside-only sprites where
            // it is clear. Without the sprite window in the ControlWord it has no effect.
            if (windowed && (outside_only ? !masked : masked)) {
                step(text + ": hidden by the sprite window");
                continue;
            }
            // In the 4bpp form colour 0 is transparent in every palette. In the 2bpp form that
            // holds only for palettes whose base has bit 0x10: palette 6 (0x38) lets colour 0
            // through, palette 2 (0x28) draws it.
            const bool transparent = Form == PixelForm::k4bpp
                                         ? (colour & 15) == 0
                                         : (base & 0x10) != 0 && (colour & 3) == 0;
            if (transparent) {
                step(text + ": transparent");
                continue;
            }
            // The bit is set only where layer 2 drew, so a sprite behind it still shows through
            // layer 2's transparent or masked pixels.
            if (!in_front && (marks() & kLayer2Bit) != 0) {
                step(text + ": behind layer 2");
                continue;
            }
            // The base leaves the colour's bits clear, so the two join without a carry: colour 5
            // on 0xB0 is 0xB5.
            const auto written = static_cast<uint8_t>(colour | base);
            pixel_ = Layout::with_colour(pixel_, written);
            out_.maker = PixelMaker::sprite;
            out_.sprite = n;
            out_.maker_step = out_.steps.size();
            step(text + ": drawn, " + hex_text(written, 2));
        }
        if (display_.sprite_count == 0) {
            step("sprites: the sprite range is empty");
        } else if (!any) {
            step("sprites: none of sprites " + std::to_string(first) + " to " +
                 std::to_string(end - 1) + " covers this pixel");
        }
    }

    const DisplayState& display_;
    PixelExplanation& out_;
    int column_;
    int row_;
    Pixel pixel_ = 0;
};

// Which table of the display the upload took a host entry's colour from, found by where the
// entry lies so that it names what the upload did; a palette's colour with its 12-bit word.
void find_colour_source(const DisplayState& display, const RgbEntry& colour,
                        PixelExplanation& out) {
    // Gives the entry's place in a table, or nothing when it lies elsewhere. The std comparison
    // objects are used because plain < on pointers into different arrays has no specified result.
    // The entry must be a reference into the display itself; a copy would be found in no table.
    const auto index_in = [&colour](const auto& table) -> std::optional<int> {
        const std::less_equal<const RgbEntry*> at_or_after;
        const std::less<const RgbEntry*> before;
        if (at_or_after(table.data(), &colour) && before(&colour, table.data() + table.size())) {
            return static_cast<int>(&colour - table.data());
        }
        return std::nullopt;
    };
    // Entry 37 of the 4bpp table is palette 2, colour 5.
    if (const auto i = index_in(display.rgb_4bpp)) {
        out.colour_source =
            "palette " + std::to_string(*i / 16) + " colour " + std::to_string(*i % 16);
        out.colour_word = rgb12_of(colour);
    } else if (const auto j = index_in(display.rgb_2bpp)) {
        out.colour_source =
            "palette " + std::to_string(*j / 4) + " colour " + std::to_string(*j % 4);
        out.colour_word = rgb12_of(colour);
    } else if (const auto k = index_in(display.shade_rgb)) {
        out.colour_source = "shade level " + std::to_string(*k);
        // An earlier upload to the same host entry may have left a palette word, which would be
        // wrong beside a shade level.
        out.colour_word.reset();
    } else if (const auto n = index_in(display.fixed_colours)) {
        out.colour_source = "fixed colour " + std::to_string(*n);
        out.colour_word.reset();
    }
}

}  // namespace

// Walks the passes first, because the host entry to look up is known only from the final colour
// byte. The entry begins with the colour from `colours` and keeps it, with no source named, if the
// state uploads nothing there. The coordinates are not checked here: x and y must lie within the
// picture.
PixelExplanation explain_pixel(const DisplayState& display, const HostColourTable& colours, int x,
                               int y) {
    PixelExplanation out;
    out.x = x;
    out.y = y;
    if (display.uses_4bpp_form()) {
        PixelWalk<PixelForm::k4bpp>(display, out).run();
    } else {
        PixelWalk<PixelForm::k2bpp>(display, out).run();
    }
    // The last upload of the entry wins, as it does in the host table.
    out.host_colour = colours[out.host_index];
    for_each_uploaded_colour(display, [&](int index, const RgbEntry& colour) {
        if (index == out.host_index) {
            out.host_colour = {static_cast<uint8_t>(colour.red & 0x3F),
                               static_cast<uint8_t>(colour.green & 0x3F),
                               static_cast<uint8_t>(colour.blue & 0x3F)};
            find_colour_source(display, colour, out);
        }
    });
    return out;
}

namespace {

// The source and the 12-bit word are each left out when the explanation has none, so an entry the
// upload did not touch gives just its numbers and its colour.
std::string host_colour_text(const PixelExplanation& e) {
    const HostColour& c = e.host_colour;
    return "colour number " + hex_text(e.colour_byte, 2) + ", host entry " +
           hex_text(e.host_index, 2) + (e.colour_source.empty() ? "" : ", ") + e.colour_source +
           ": " + (e.colour_word ? hex_text(*e.colour_word, 3) + " = " : "") +
           rgb_text(c.red, c.green, c.blue);
}

}  // namespace

// Gives the maker's step in full, then for each pass or sprite that was kept off only its name and
// reason, such as "; sprite 5: behind layer 2".
std::string summary(const PixelExplanation& e) {
    std::string text = "pixel " + std::to_string(e.x) + "," + std::to_string(e.y) + ": ";
    text += e.maker_step < e.steps.size() ? e.steps[e.maker_step] : std::string();
    for (const std::string& step : e.steps) {
        // The last ": " of a step begins its outcome. Searching from there keeps the details
        // before it from being taken for a reason. These searches depend on the exact wording of
        // the steps above, so the two must change together.
        const std::size_t reason = step.rfind(": ");
        const bool kept_off = step.find("hidden by", reason) != std::string::npos ||
                              step.find("behind layer 2", reason) != std::string::npos;
        if (kept_off) {
            text += "; " + step.substr(0, step.find(':')) + step.substr(reason);
        }
    }
    return text + "; " + host_colour_text(e);
}

std::string describe(const PixelExplanation& e) {
    std::string text =
        "pixel " + std::to_string(e.x) + "," + std::to_string(e.y) + " of the last composition:\n";
    for (const std::string& step : e.steps) {
        text += "  " + step + "\n";
    }
    // Indexed by the value of PixelMaker, so the order must match that enumeration; the sprite's
    // number is added after its name.
    static constexpr const char* kMakers[] = {"the background", "layer 1", "layer 2", "sprite "};
    std::string maker = kMakers[static_cast<int>(e.maker)];
    if (e.maker == PixelMaker::sprite) {
        maker += std::to_string(e.sprite);
    }
    text += "  made by " + maker + ": " + host_colour_text(e) + "\n";
    return text;
}

}  // namespace biosrt
