// The checks behind the warnings: one rule a place where a call relies on what the console
// leaves to its caller, with the calls it watches and what biosrt did there.
#include "service/call_warnings.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "display/limits.hpp"
#include "service/call_trace.hpp"

namespace biosrt {
namespace {

// Checks each call against a table of rules and prints a warning where one applies. For every
// entry of kRules, check() asks watches() whether the call's name concerns it, then relies()
// whether the inputs meet its condition, and only then has says() word the text. warn() drops what
// the same call name has already been warned of in the same Kind; rules that share a Kind
// therefore share that one warning. The rules only read the call and the display state.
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

// A call as the rules see it: its inputs by label and the display it finds.
struct Checked {
    const CallView& call;
    const DisplayState& display;

    // An absent label reads as 0, the same as a real 0, so a rule has to watch only calls that
    // carry the labels it asks for.
    uint32_t in(std::string_view label) const { return call.input(label).value_or(0); }
    // Covers both spellings: services have "_GET_" inside the name, direct routines begin with
    // "get_". The messages use it to say what happened to a read as opposed to a write.
    bool is_get() const {
        return call.name.find("_GET_") != std::string_view::npos ||
               call.name.substr(0, 4) == "get_";
    }
    // A map block read of width and height 0 reads the one cell at x, y.
    bool is_single_cell() const {
        // The same condition as single_cell_read in the call shapes, where CX = 0 means that both
        // halves are 0; the two have to agree.
        return call.name == "DISP_GET_MAP_BLOCK" && in("width") == 0 && in("height") == 0;
    }
};

struct WarningRule {
    // Unused places stay empty, and an empty first place makes the rule watch every call, so the
    // names must start at the front.
    std::array<std::string_view, 6> calls{};  // the calls it watches; none at all: every call
    Kind kind = kSpriteNumber;                // each call warns once of each kind, by name
    // Whether the call relies on what the console leaves to its caller, and then what to say.
    bool (*relies)(const Checked& c) = nullptr;
    // Called only after relies() returned true, so it may build on that condition, for example on
    // a count that is not 0.
    std::string (*says)(const Checked& c) = nullptr;
};

// A set label means the call expects a buffer. A null pointer for 0 bytes is accepted, while a
// text counts as lacking whatever its length says.
bool lacks_buffer(const CallBytes& bytes) {
    return !bytes.label.empty() && bytes.data == nullptr && (bytes.length != 0 || bytes.text);
}

// A text has no length to report, so the "for ... bytes" part is left out. Otherwise it reads, for
// instance, "no buffer at DS:DX for 24 bytes; biosrt read nothing".
std::string no_buffer(const CallBytes& bytes, const char* biosrt_did) {
    return "no buffer at " + std::string(bytes.label) +
           (bytes.text ? std::string() : " for " + std::to_string(bytes.length) + " bytes") +
           "; biosrt " + biosrt_did + " nothing";
}

constexpr std::array<std::string_view, 6> kMapBlockCalls = {
    "DISP_SET_MAP_BLOCK", "DISP_GET_MAP_BLOCK", "DISP_FILL_MAP_BLOCK", "DISP_MODIFY_MAP_BLOCK"};

// In the order the warnings of one call are given.
constexpr WarningRule kRules[] = {
    {.calls = {"DISP_SET_SPRITE_TILE", "DISP_GET_SPRITE_TILE", "DISP_SET_SPRITE_POSITION",
               "DISP_GET_SPRITE_POSITION", "DISP_SET_SPRITE", "DISP_GET_SPRITE"},
     .kind = kSpriteNumber,
     .relies = [](const Checked& c) { return !is_sprite(c.in("sprite")); },
     .says =
         [](const Checked& c) {
             return "sprite " + std::to_string(c.in("sprite")) + " is past sprite 127; biosrt " +
                    (c.is_get() ? "returned 0" : "changed no sprite");
         }},
    {.calls = {"DISP_SET_SPRITE_RANGE", "DISP_SET_SPRITE_BLOCK"},
     .kind = kSpriteRange,
     .relies =
         [](const Checked& c) {
             // The sum is one past the last sprite, so first 120 with count 8 ends exactly at 127
             // and passes, and count 9 warns. A count of 0 names no sprite and would make the last
             // number in the message wrong.
             return c.in("first") + c.in("count") > kSpriteCount && c.in("count") != 0;
         },
     .says =
         [](const Checked& c) {
             return "sprites " + std::to_string(c.in("first")) + " to " +
                    std::to_string(c.in("first") + c.in("count") - 1) + " reach past sprite 127; " +
                    (c.call.name == "DISP_SET_SPRITE_RANGE"
                         ? "biosrt draws only the sprites of the range up to 127"
                         : "biosrt wrote only the records up to sprite 127");
         }},
    {.calls = kMapBlockCalls,
     .kind = kMapBlockPastEnd,
     .relies =
         [](const Checked& c) {
             // Cells are numbered row by row, 32 to a row: x = 5, y = 32 is cell 1029, past the
             // last one, 1023.
             return c.is_single_cell() && !is_map_cell(c.in("y") * kMapColumns + c.in("x"));
         },
     .says =
         [](const Checked& c) {
             return "cell (" + std::to_string(c.in("x")) + ", " + std::to_string(c.in("y")) +
                    ") is past cell 1023; biosrt returned 0";
         }},
    {.calls = kMapBlockCalls,
     .kind = kMapBlockEmpty,
     .relies =
         [](const Checked& c) {
             // Width and height both 0 end up here too for the set, fill and modify calls, since
             // only the get call reads that as a single cell.
             return !c.is_single_cell() && (c.in("width") == 0 || c.in("height") == 0);
         },
     .says = [](const Checked&) -> std::string {
         return "a block of width or height 0; biosrt touched no cell";
     }},
    {.calls = kMapBlockCalls,
     .kind = kMapBlockPastEnd,
     .relies =
         [](const Checked& c) {
             const uint32_t x = c.in("x"), y = c.in("y"), width = c.in("width");
             const uint32_t height = c.in("height");
             // The last row reaches furthest, so its end decides: y = 30, height 2, x = 0, width
             // 32 ends at 31 * 32 + 32 = 1024 and passes, x = 1 gives 1025 and warns. The zero
             // tests come first because height - 1 would wrap for y = 0 and height 0. A row that
             // only crosses the right edge of the map does not warn.
             return width != 0 && height != 0 &&
                    (y + height - 1) * kMapColumns + x + width > kMapCells;
         },
     .says =
         [](const Checked& c) {
             return std::string("the block reaches past cell 1023; biosrt ") +
                    (c.call.name == "DISP_GET_MAP_BLOCK" ? "gave 0 for the cells past it"
                                                         : "dropped the cells past it");
         }},
    {.calls = {"DISP_SET_SHADE_PALETTE", "DISP_GET_SHADE_PALETTE"},
     .kind = kShadePalette,
     .relies =
         [](const Checked& c) { return !is_shade_palette(static_cast<uint16_t>(c.in("palette"))); },
     .says =
         [](const Checked& c) {
             return "shade palette " + std::to_string(c.in("palette")) + " is above 15; biosrt " +
                    (c.is_get() ? "returned 0" : "changed no palette");
         }},
    {.calls = {"DISP_SET_TILES_1BPP", "DISP_SET_TILES_2BPP", "DISP_GET_TILES_2BPP",
               "set_tiles_4bpp", "get_tiles_4bpp"},
     .kind = kTileLoop,
     .relies =
         [](const Checked& c) {
             // First 510 with count 2 stops at tile 511 and passes; count 4 warns as tiles 510 to
             // 513.
             return c.in("count") != 0 && c.in("first") + c.in("count") > kTileCount;
         },
     .says =
         [](const Checked& c) {
             // Two cases: a range that starts inside is cut off at tile 511, one that starts past
             // it has no tile to process at all.
             const uint32_t first = c.in("first");
             return is_tile(first) ? "tiles " + std::to_string(first) + " to " +
                                         std::to_string(first + c.in("count") - 1) +
                                         " reach past tile 511; biosrt ended the loop at tile 511"
                                   : "tile " + std::to_string(first) +
                                         " is past tile 511; biosrt processed no tile";
         }},
    {.calls = {"set_tiles_4bpp", "get_tiles_4bpp"},
     .kind = kTiles4bppMode,
     .relies =
         [](const Checked& c) { return c.display.colour_mode != 2 && c.display.colour_mode != 3; },
     .says =
         [](const Checked& c) {
             // The verbs are seen from the caller's buffer: a get would have written tiles into
             // it, a set would have read them from it.
             return "4-bit tiles in ColourMode " + std::to_string(c.display.colour_mode) +
                    "; biosrt " + (c.is_get() ? "wrote" : "read") + " no tile";
         }},
    {.kind = kNoBuffer,
     .relies = [](const Checked& c) { return lacks_buffer(c.call.read); },
     .says = [](const Checked& c) { return no_buffer(c.call.read, "read"); }},
    {.kind = kNoBuffer,
     .relies = [](const Checked& c) { return lacks_buffer(c.call.written); },
     .says = [](const Checked& c) { return no_buffer(c.call.written, "wrote"); }},
    {.calls = {"set_colour_mode"},
     .kind = kColourMode,
     .relies =
         [](const Checked& c) { return !is_colour_mode(static_cast<uint16_t>(c.in("mode"))); },
     .says =
         [](const Checked& c) {
             // Two modes appear here: the one asked for, and the one the display state holds while
             // the check runs.
             return "ColourMode " + std::to_string(c.in("mode")) +
                    " is outside 0-3; biosrt kept mode " + std::to_string(c.display.colour_mode);
         }},
};

bool watches(const WarningRule& rule, std::string_view name) {
    return rule.calls.front().empty() ||
           std::find(rule.calls.begin(), rule.calls.end(), name) != rule.calls.end();
}

}  // namespace

CallWarnings::CallWarnings(const DisplayState& display, std::ostream& out, std::string program,
                           bool fatal)
    : display_(display), out_(out), program_(std::move(program)), fatal_(fatal) {}

// Goes through all the rules without stopping at the first hit, so one call can give several
// warnings, in table order. False asks the caller to end the program.
bool CallWarnings::check(const CallView& call) {
    const int before = given_;
    for (const WarningRule& rule : kRules) {
        const Checked checked{call, display_};
        if (watches(rule, call.name) && rule.relies(checked)) {
            warn(call, rule.kind, rule.says(checked));
        }
    }
    // Compares counts instead of noting a match: a repeated warning that warn() dropped does not
    // raise given_, so it does not end the program even when warnings are fatal.
    return !(fatal_ && given_ > before);
}

void CallWarnings::warn(const CallView& call, int kind, const std::string& text) {
    // The key is the name and the kind, not the values: sprite 130 and later sprite 140 in the
    // same service give one line. The name is copied into the set, so the entry does not depend on
    // the view's text.
    if (!seen_.emplace(std::string(call.name), kind).second) {
        return;
    }
    ++given_;
    std::string line = program_ + ": warning: tick " + std::to_string(call.tick) + ": ";
    append_call(line, call);
    line += ": " + text + '\n';
    // The line goes out in one piece and is flushed at once, so it is visible even if the program
    // ends right after it.
    out_ << line << std::flush;
}

}  // namespace biosrt
