// The checks behind the warnings, by the names and inputs of the calls.
#include "service/call_warnings.hpp"

#include <array>
#include <string_view>

#include "display/limits.hpp"
#include "service/call_trace.hpp"

namespace biosrt {
namespace {

// Compares a call's name and labelled inputs with the display's limits and writes a line saying
// what biosrt does instead where they are exceeded. check() runs each test in turn and hands what
// it finds to warn(), with one of these kinds. warn() keeps the pairs of call name and kind in
// seen_, so a repeat is silent, and counts the lines it writes in given_. check() compares that
// count before and after to decide whether a fatal warning ends the run. The tests read the live
// display state, so check() has to come before the call changes it.
enum Kind {
    kSpriteNumber,
    kSpriteRange,
    kMapBlockPastEnd,
    kMapBlockEmpty,
    kShadePalette,
    kTileLoop,
    kNoBuffer,
    kTiles4bppMode,
    kColourMode,
};

bool one_of(std::string_view name, std::initializer_list<std::string_view> names) {
    for (const std::string_view n : names) {
        if (n == name) {
            return true;
        }
    }
    return false;
}

// Services have "_GET_" inside their names, as in DISP_GET_SPRITE, while routines begin with
// "get_". The answer only chooses the wording of a warning.
bool is_get(std::string_view name) {
    return name.find("_GET_") != std::string_view::npos || name.substr(0, 4) == "get_";
}

}  // namespace

CallWarnings::CallWarnings(const DisplayState& display, std::ostream& out, std::string program,
                           bool fatal)
    : display_(display), out_(out), program_(std::move(program)), fatal_(fatal) {}

// The tests do not exclude each other: one call can give several warnings, for instance a tile
// loop past the end that also lacks its buffer.
bool CallWarnings::check(const CallView& call) {
    const int before = given_;
    const std::string_view name = call.name;
    // A label the call does not have reads as 0, so these strings must match the labels in the
    // CallView exactly; a wrong one makes its test work on 0 without any error.
    const auto in = [&call](std::string_view label) { return call.input(label).value_or(0); };

    if (one_of(name, {"DISP_SET_SPRITE_TILE", "DISP_GET_SPRITE_TILE", "DISP_SET_SPRITE_POSITION",
                      "DISP_GET_SPRITE_POSITION", "DISP_SET_SPRITE", "DISP_GET_SPRITE"}) &&
        !is_sprite(in("sprite"))) {
        warn(call, kSpriteNumber,
             "sprite " + std::to_string(in("sprite")) + " is past sprite 127; biosrt " +
                 (is_get(name) ? "returned 0" : "changed no sprite"));
    }
    // First 120 and count 10 add up to 130, so the text names sprites 120 to 129. The sum has 32
    // bits and cannot wrap for two 16-bit inputs. Count 0 is left out because an empty range has
    // no last sprite.
    if (one_of(name, {"DISP_SET_SPRITE_RANGE", "DISP_SET_SPRITE_BLOCK"}) &&
        in("first") + in("count") > kSpriteCount && in("count") != 0) {
        warn(call, kSpriteRange,
             "sprites " + std::to_string(in("first")) + " to " +
                 std::to_string(in("first") + in("count") - 1) + " reach past sprite 127; " +
                 (name == "DISP_SET_SPRITE_RANGE"
                      ? "biosrt draws only the sprites of the range up to 127"
                      : "biosrt wrote only the records up to sprite 127"));
    }
    if (one_of(name, {"DISP_SET_MAP_BLOCK", "DISP_GET_MAP_BLOCK", "DISP_FILL_MAP_BLOCK",
                      "DISP_MODIFY_MAP_BLOCK"})) {
        const uint32_t x = in("x"), y = in("y"), width = in("width"), height = in("height");
        // Size 0 by 0 is a request for one cell in this service alone, as get_map_block_service
        // handles it. For the other block services it is an empty block.
        const bool single_cell = name == "DISP_GET_MAP_BLOCK" && width == 0 && height == 0;
        if (single_cell) {
            if (!is_map_cell(y * kMapColumns + x)) {
                warn(call, kMapBlockPastEnd, "cell (" + std::to_string(x) + ", " +
                                                 std::to_string(y) +
                                                 ") is past cell 1023; biosrt returned 0");
            }
        } else if (width == 0 || height == 0) {
            // Zero sizes must be caught before the next test, where height - 1 would wrap around
            // for an unsigned 0.
            warn(call, kMapBlockEmpty, "a block of width or height 0; biosrt touched no cell");
        } else if ((y + height - 1) * kMapColumns + x + width > kMapCells) {
            // The test adds up to one more than the last cell's number: x 2 and width 3 end in
            // column 4 and contribute 5. A block ending exactly on cell 1023 therefore passes.
            warn(call, kMapBlockPastEnd,
                 std::string("the block reaches past cell 1023; biosrt ") +
                     (name == "DISP_GET_MAP_BLOCK" ? "gave 0 for the cells past it"
                                                   : "dropped the cells past it"));
        }
    }
    if (one_of(name, {"DISP_SET_SHADE_PALETTE", "DISP_GET_SHADE_PALETTE"}) &&
        !is_shade_palette(static_cast<uint16_t>(in("palette")))) {
        warn(call, kShadePalette,
             "shade palette " + std::to_string(in("palette")) + " is above 15; biosrt " +
                 (is_get(name) ? "returned 0" : "changed no palette"));
    }
    const bool tile_loop = one_of(name, {"DISP_SET_TILES_1BPP", "DISP_SET_TILES_2BPP",
                                         "DISP_GET_TILES_2BPP", "set_tiles_4bpp",
                                         "get_tiles_4bpp"});
    if (tile_loop && in("count") != 0 && in("first") + in("count") > kTileCount) {
        // First 510 with count 4 is cut short after tile 511, while first 600 never starts; the
        // two cases need different words.
        warn(call, kTileLoop,
             is_tile(in("first"))
                 ? "tiles " + std::to_string(in("first")) + " to " +
                       std::to_string(in("first") + in("count") - 1) +
                       " reach past tile 511; biosrt ended the loop at tile 511"
                 : "tile " + std::to_string(in("first")) +
                       " is past tile 511; biosrt processed no tile");
    }
    // "wrote" and "read" are meant from the caller's buffer: a get routine would have filled it, a
    // set routine would have read it.
    if (one_of(name, {"set_tiles_4bpp", "get_tiles_4bpp"}) && display_.colour_mode != 2 &&
        display_.colour_mode != 3) {
        warn(call, kTiles4bppMode,
             "4-bit tiles in ColourMode " + std::to_string(display_.colour_mode) +
                 "; biosrt " + (is_get(name) ? "wrote" : "read") + " no tile");
    }
    // An empty label means that the call has no such buffer. Length 0 needs none, but a text
    // always does, as its length is unused.
    for (const CallBytes* bytes : {&call.read, &call.written}) {
        if (!bytes->label.empty() && bytes->data == nullptr && (bytes->length != 0 || bytes->text)) {
            warn(call, kNoBuffer,
                 "no buffer at " + std::string(bytes->label) +
                     (bytes->text ? std::string() : " for " + std::to_string(bytes->length) +
                                                        " bytes") +
                     "; biosrt " + (bytes == &call.read ? "read" : "wrote") + " nothing");
        }
    }
    // The routine has not run yet, so display_.colour_mode is still the mode that is kept.
    if (name == "set_colour_mode" && !is_colour_mode(static_cast<uint16_t>(in("mode")))) {
        warn(call, kColourMode,
             "ColourMode " + std::to_string(in("mode")) + " is outside 0-3; biosrt kept mode " +
                 std::to_string(display_.colour_mode));
    }
    // A repeated warning does not raise given_ and so does not end the run.
    return !(fatal_ && given_ > before);
}

void CallWarnings::warn(const CallView& call, int kind, const std::string& text) {
    // Sprite 130 and later sprite 200 through the same service give one line; another service with
    // the same mistake gives its own.
    if (!seen_.emplace(std::string(call.name), kind).second) {
        return;
    }
    ++given_;
    std::string line = program_ + ": warning: tick " + std::to_string(call.tick) + ": ";
    append_call(line, call);
    line += ": " + text + '\n';
    // Flushed at once, so the warning is out before the call runs or the run ends.
    out_ << line << std::flush;
}

}  // namespace biosrt
