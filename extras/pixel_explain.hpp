// What made one pixel of the composed picture: the background, a layer with its map cell and
// tile pixel, or a sprite; which window or line override decided it; the colour number and the
// host colour it shows as. Worked out from the DisplayState with the renderer's own rules and
// helpers, so it names what the frame tick composed from that state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "display/display_state.hpp"
#include "pc/host_screen.hpp"

namespace biosrt {

enum class PixelMaker { background, layer1, layer2, sprite };

struct PixelExplanation {
    int x = 0;
    int y = 0;
    PixelMaker maker = PixelMaker::background;
    int sprite = -1;           // the sprite that made it, when one did
    uint8_t colour_byte = 0;   // the pixel's byte in the FrameBuffer (the colour byte in 4bpp)
    uint8_t host_index = 0;    // the host colour table entry it shows as
    HostColour host_colour{};  // that entry's 6-bit red, green, blue
    // Where the upload took that colour from ("palette 12 colour 2", "shade level 4", "fixed
    // colour 15"; empty for an entry the upload leaves alone), and a palette colour's 12-bit
    // word, as the client wrote it.
    std::string colour_source;
    std::optional<uint16_t> colour_word;
    std::vector<std::string> steps;  // one line for each pass that had a say, in pass order
    std::size_t maker_step = 0;      // the step that drew the pixel last
};

// Picture pixel (x, y), 0-223 and 0-143. `colours` gives the colour of an entry that the
// current ColourMode's upload leaves alone, as the host table holds it.
PixelExplanation explain_pixel(const DisplayState& display, const HostColourTable& colours, int x,
                               int y);

// The explanation as lines of text, the last one naming the maker and the colour.
std::string describe(const PixelExplanation& explanation);

// The same in one line: the maker's step, the windows and priorities that kept others off the
// pixel, and the colour.
std::string summary(const PixelExplanation& explanation);

}  // namespace biosrt
