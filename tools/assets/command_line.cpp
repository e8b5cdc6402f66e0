// The converter's commands and options; a bad option or value is one line of error.
#include "tools/assets/command_line.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "tools/assets/asset_error.hpp"
#include "tools/assets/font_codes.hpp"
#include "tools/assets/tile_formats.hpp"

namespace biosrt::assets {
namespace {

// Turns the words after a command into a CommandLine and prints the help that matches. Two
// constant tables drive both: kCommands, indexed by mode, and kOptions, whose entries each carry a
// bit set of the commands that take them and a function that stores the value. parse_command_line
// looks a word up in kOptions and lets the entry write into a Reading; a word that is no option
// goes to take_picture. Settings that depend on each other, such as shades and format, are settled
// after the last word. Errors leave as AssetError, except in print_help, which reports a failed
// write by its status.
struct AssetCommand {
    std::string_view name;
    AssetMode mode;
    std::string_view about;  // what its --help says under the usage line
};

// In AssetMode's order, so that a mode finds its command by its number.
constexpr AssetCommand kCommands[] = {
    {"tiles", AssetMode::kTiles,
     "The picture cut into 8 x 8 tiles in reading order, each with a palette.\n"},
    {"map", AssetMode::kMap,
     "The picture, at most 256 x 256 pixels, as MapCells for disp_set_map_block;\n"
     "a tile that repeats, also flipped, is stored once. A Tiled map (.tmj or\n"
     ".json) gives its one or two tile layers as layers 1 and 2, its tile set's\n"
     "picture as the tiles.\n"},
    {"sprites", AssetMode::kSprites,
     "A sheet of frames in reading order, each frame's tiles in reading order\n"
     "with the SpriteTileWords that show them in the frame's palette.\n"},
    {"font", AssetMode::kFont,
     "The glyphs of INPUT.png, a tile each in reading order, for the characters\n"
     "of --chars or --codes, with a table from codes to tiles; without INPUT the\n"
     "debug text's 6 x 6 glyphs of codes 32-126: tile FIRST_TILE + code - 32\n"
     "shows the code.\n"},
};

// Evaluated at compile time for the assertion below: entry i has to carry the mode whose number is
// i.
constexpr bool in_mode_order() {
    for (std::size_t i = 0; i < std::size(kCommands); ++i) {
        if (static_cast<std::size_t>(kCommands[i].mode) != i) {
            return false;
        }
    }
    return true;
}
// command_of indexes kCommands without a check, so a reordered table has to stop the build here.
// The test covers the entries present; a mode added to AssetMode needs its entry at the same
// position.
static_assert(in_mode_order());

const AssetCommand& command_of(AssetMode mode) {
    return kCommands[static_cast<std::size_t>(mode)];
}

// A set of commands, one bit an AssetMode.
using Modes = unsigned;

// The mode's number is the bit's position: tiles is 1, map 2, sprites 4 and font 8, so
// kEveryCommand is 15.
constexpr Modes bit(AssetMode mode) {
    return 1u << static_cast<unsigned>(mode);
}

constexpr Modes kPictureCommands =
    bit(AssetMode::kTiles) | bit(AssetMode::kMap) | bit(AssetMode::kSprites);
constexpr Modes kEveryCommand = kPictureCommands | bit(AssetMode::kFont);

// The command line as it is read: what it asks for, and whether it chose a format itself.
struct Reading {
    CommandLine line;
    // The format in the options has a value even when none was asked for, so this flag is what
    // tells a default from an explicit --format.
    bool format_given = false;
};

Rgba parse_colour(std::string_view option, std::string_view text) {
    // One leading '#' is dropped, so #FF8000 and FF8000 are the same colour.
    const std::string_view digits = text.substr(!text.empty() && text.front() == '#' ? 1 : 0);
    unsigned value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // Each test stops a different mistake: the length refuses short forms such as F80 and keeps
    // the value within 24 bits, the error code refuses text that starts with no digit, and the end
    // pointer refuses a stray character further on, as in FF80G0.
    if (digits.size() != 6 || error != std::errc{} || end != digits.data() + digits.size()) {
        throw AssetError(std::string(option) + " " + std::string(text) + ": not a colour RRGGBB");
    }
    // The casts keep the low byte of each shift: FF8000 gives 255, 128, 0.
    return {static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value), 255};
}

// One option. A new option is one more entry in kOptions: the parser and every command's
// --help work from it.
struct AssetOption {
    std::string_view name;           // "--output"
    std::string_view short_name{};   // "-o"; empty for none
    std::string_view value_name{};   // "OUT" in "--output OUT"; empty when it takes no value
    std::string_view help{};         // the --help text; a '\n' starts another line of it
    Modes taken_by = kEveryCommand;  // the commands that take it and list it in their --help
    // Takes the value (empty for an option without one); `word` is the option as given, for
    // the messages. A bad value throws.
    void (*take)(Reading& reading, std::string_view word, std::string_view value) = nullptr;
};

// In the order of --help.
constexpr AssetOption kOptions[] = {
    {.name = "--output",
     .short_name = "-o",
     .value_name = "OUT",
     .help = "NAME.h: a C header of static const arrays; DIR/: one\n"
             "binary file an array, NAME_tiles.bin, ...",
     .take = [](Reading& r, std::string_view, std::string_view v) { r.line.output = v; }},
    {.name = "--format",
     .value_name = "FORMAT",
     .help = "1bpp, 2bpp (ColourModes 0 and 1), 4bpp-planar\n"
             "(ColourMode 2) or 4bpp-packed (ColourMode 3, default)",
     .take =
         [](Reading& r, std::string_view, std::string_view v) {
             const auto format = parse_tile_format(v);
             if (!format) {
                 throw AssetError("--format " + std::string(v) +
                                  ": not 1bpp, 2bpp, 4bpp-planar or 4bpp-packed");
             }
             // Both are set after the check, and the flag must go with the format: without it,
             // --shades would replace the user's choice by 2bpp.
             r.line.options.format = *format;
             r.format_given = true;
         }},
    {.name = "--shades",
     .help = "ColourMode 0: greys as shade numbers, with the ShadeMap\n"
             "and ShadeRgbTable that show them (1bpp, or 2bpp the\n"
             "default)",
     .take = [](Reading& r, std::string_view, std::string_view) { r.line.options.shades = true; }},
    {.name = "--exact",
     .help = "refuse colours that are not exact 12-bit colours (or\n"
             "6-bit greys) instead of rounding them",
     .take = [](Reading& r, std::string_view, std::string_view) { r.line.options.exact = true; }},
    {.name = "--transparent",
     .value_name = "RRGGBB",
     .help = "pixels of this colour are transparent, as are those\n"
             "with alpha under half: colour 0 of every palette",
     .take = [](Reading& r, std::string_view word,
                std::string_view v) { r.line.options.transparent = parse_colour(word, v); }},
    {.name = "--palette-base",
     .value_name = "P",
     .help = "the first palette used (default 0, for sprites 8; in\n"
             "1bpp and 2bpp with transparent pixels 4, sprites 12)",
     .take = [](Reading& r, std::string_view word,
                std::string_view v) { r.line.options.palette_base = parse_number(word, v); }},
    {.name = "--first-tile",
     .value_name = "N",
     .help = "the first tile number (default 0)",
     .take = [](Reading& r, std::string_view word,
                std::string_view v) { r.line.options.first_tile = parse_number(word, v); }},
    {.name = "--indexed",
     .help = "a palette PNG's colour index i of each group of 16 (4 in\n"
             "2bpp) is colour i of a palette, index 0 transparent",
     .take = [](Reading& r, std::string_view, std::string_view) { r.line.options.indexed = true; }},
    {.name = "--dedupe",
     .help = "store a tile that repeats once",
     .taken_by = bit(AssetMode::kTiles) | bit(AssetMode::kSprites),
     .take = [](Reading& r, std::string_view, std::string_view) { r.line.options.dedupe = true; }},
    {.name = "--frame",
     .value_name = "WxH",
     .help = "the size of a frame in pixels, multiples of 8",
     .taken_by = bit(AssetMode::kSprites),
     .take =
         [](Reading& r, std::string_view word, std::string_view v) {
             // The first 'x' divides the value, so 16x24 gives 16 and 24. In 16x24x8 the second
             // part is 24x8, which parse_number refuses, as it does the empty part of 16x.
             const auto x = v.find('x');
             if (x == std::string_view::npos) {
                 throw AssetError("--frame " + std::string(v) + ": not a size WxH");
             }
             // Just the form of the numbers is checked at this point; parse_number also accepts
             // zero and negative values.
             r.line.options.frame_width = parse_number(word, v.substr(0, x));
             r.line.options.frame_height = parse_number(word, v.substr(x + 1));
         }},
    {.name = "--chars",
     .value_name = "TEXT",
     .help = "INPUT's glyphs are TEXT's characters, in its order",
     .taken_by = bit(AssetMode::kFont),
     .take = [](Reading& r, std::string_view,
                std::string_view v) { r.line.options.font_codes = codes_of_chars(v); }},
    {.name = "--codes",
     .value_name = "FIRST-LAST",
     .help = "INPUT's glyphs are of the codes FIRST to LAST",
     .taken_by = bit(AssetMode::kFont),
     .take = [](Reading& r, std::string_view,
                std::string_view v) { r.line.options.font_codes = codes_of_range(v); }},
    {.name = "--fg",
     .value_name = "RRGGBB",
     .help = "the debug font's colour (default FFFFFF)",
     .taken_by = bit(AssetMode::kFont),
     .take = [](Reading& r, std::string_view word,
                std::string_view v) { r.line.options.font_foreground = parse_colour(word, v); }},
    {.name = "--bg",
     .value_name = "RRGGBB",
     .help = "the debug font's cells' colour (default: transparent)",
     .taken_by = bit(AssetMode::kFont),
     .take = [](Reading& r, std::string_view word,
                std::string_view v) { r.line.options.font_background = parse_colour(word, v); }},
    {.name = "--name",
     .value_name = "NAME",
     .help = "the C name of the arrays (default: OUT's or INPUT's\n"
             "name, without folder and suffix)",
     .take = [](Reading& r, std::string_view, std::string_view v) { r.line.name = v; }},
    {.name = "--preview",
     .value_name = "FILE",
     .help = "also write FILE, a PNG of the screen the runtime shows\n"
             "with the result loaded (a grey checkerboard where the\n"
             "picture is transparent or ends)",
     .take = [](Reading& r, std::string_view, std::string_view v) { r.line.preview = v; }},
    {.name = "--depfile",
     .value_name = "FILE",
     .help = "also write FILE, a make rule: OUT depends on the files\n"
             "read",
     .take = [](Reading& r, std::string_view, std::string_view v) { r.line.depfile = v; }},
    {.name = "--help",
     .short_name = "-h",
     .help = "print this help and exit",
     .take = [](Reading& r, std::string_view, std::string_view) { r.line.help = true; }},
};

// The pointer leads into the constant table, so it stays valid for the whole run. Names must match
// in full; abbreviations are not recognised.
const AssetOption* find_option(std::string_view word) {
    for (const AssetOption& option : kOptions) {
        // Without the test for an empty short name, an empty argument would match the first option
        // that has none.
        if (word == option.name || (!option.short_name.empty() && word == option.short_name)) {
            return &option;
        }
    }
    return nullptr;
}

// A word that is no option: the picture, where the command takes one; `after_options`, one
// after "--", which may start with "-".
void take_picture(CommandLine& line, AssetMode mode, std::string_view word,
                  bool after_options = false) {
    const std::string command(command_of(mode).name);
    // A lone "-" is let through as a picture's name. An unknown option arrives here too, as
    // find_option did not know it, and gets its error from this test.
    if (!after_options && word.size() > 1 && word.front() == '-') {
        throw AssetError(std::string(word) + ": no such option of " + command + " (biosrt-assets " +
                         command + " --help)");
    }
    // An empty input stands for no picture yet, so a second name is refused instead of replacing
    // the first.
    if (!line.input.empty()) {
        throw AssetError(std::string(word) + ": one picture at a time (" + line.input +
                         " came first)");
    }
    line.input = word;
}

}  // namespace

// The comparison is exact and case counts. "build" has no entry in kCommands, so it gives nullopt,
// and a caller has to recognise it separately.
std::optional<AssetMode> find_command(std::string_view command) {
    for (const AssetCommand& c : kCommands) {
        if (c.name == command) {
            return c.mode;
        }
    }
    return std::nullopt;
}

// Reads the words from left to right. A single-valued option given twice keeps its last value.
// --help sets a flag and does not end the reading, so a wrong word after it still throws. Whether
// a picture or an output was given at all is left to the caller.
CommandLine parse_command_line(AssetMode mode, const std::vector<std::string_view>& args) {
    Reading reading;
    reading.line.options.mode = mode;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view word = args[i];
        // After "--" every word is the picture's name, one that starts with "-" too.
        if (word == "--") {
            // This loop moves the outer index on and uses up the remaining words. take_picture
            // still refuses a second picture among them.
            for (++i; i < args.size(); ++i) {
                take_picture(reading.line, mode, args[i], true);
            }
            break;
        }
        // An optional keeps "--name=", which gives an empty value, apart from "--name", which
        // takes its value from the next word.
        std::optional<std::string_view> attached;
        // Words with two dashes are the ones split, so a picture called a=b.png stays whole, and
        // -o=OUT is looked up as it is and refused.
        if (word.starts_with("--") && word.find('=') != std::string_view::npos) {
            // The first '=' divides, so --chars=a=b has the value a=b. The value must be cut out
            // before the next line shortens the word.
            attached = word.substr(word.find('=') + 1);
            word = word.substr(0, word.find('='));
        }
        const AssetOption* option = find_option(word);
        if (option == nullptr) {
            take_picture(reading.line, mode, word);
            continue;
        }
        // An option that exists but belongs to other commands gets its own message here, instead
        // of the "no such option" of take_picture.
        if ((option->taken_by & bit(mode)) == 0) {
            throw AssetError(std::string(word) + " is not an option of " +
                             std::string(command_of(mode).name));
        }
        // An option without a value passes over one given after "=".
        std::string_view value;
        if (!option->value_name.empty()) {
            // The index test must come before args[++i] below, which would otherwise read past the
            // last word.
            if (!attached && i + 1 >= args.size()) {
                throw AssetError(std::string(word) + " needs a value");
            }
            // The step of i uses up the next word, so the loop does not read it again as an option
            // or a picture. It is taken whatever it looks like: after -o, the word --exact is the
            // output's name.
            value = attached ? *attached : args[++i];
        }
        option->take(reading, word, value);
    }
    // Shades are drawn in the 2-plane format unless another is asked for.
    if (reading.line.options.shades && !reading.format_given) {
        reading.line.options.format = TileFormat::k2bpp;
    }
    return reading.line;
}

// This text is written by hand and not built from kCommands, so a new command has to be added in
// both places.
std::string overview_help() {
    return "Usage: biosrt-assets tiles|map|sprites|font [OPTION]... INPUT.png -o OUT\n"
           "       biosrt-assets build [OPTION]... MANIFEST -o OUT\n"
           "Converts a PNG picture into the console's tiles, palettes and map cells or\n"
           "sprite tiles, as a C header or as binary files for load_memory.\n"
           "\n"
           "Commands:\n"
           "  tiles    the picture cut into 8 x 8 tiles in reading order\n"
           "  map      the picture, or a Tiled map (.tmj), as a map of up to 32 x 32\n"
           "           cells, repeated tiles (also flipped ones) stored once\n"
           "  sprites  a sheet of frames as the tiles of each frame's sprites\n"
           "  font     the glyphs of a picture in the order of --chars, or without INPUT\n"
           "           the debug text's font, codes 32-126, as tiles\n"
           "  build    every picture a manifest lists, in one tile space and one set of\n"
           "           palettes\n"
           "\n"
           "'biosrt-assets COMMAND --help' lists the options of a command.\n";
}

std::string command_help(AssetMode mode) {
    const AssetCommand& command = command_of(mode);
    std::string text = "Usage: biosrt-assets " + std::string(command.name) + " [OPTION]... " +
                       (mode == AssetMode::kFont ? "[INPUT.png] " : "INPUT.png ") + "-o OUT\n" +
                       std::string(command.about) + "\nOptions:\n";
    // The same bit test as in the parser, so the help lists the options that the command accepts,
    // in the order of the table.
    for (const AssetOption& option : kOptions) {
        if ((option.taken_by & bit(mode)) != 0) {
            text += option_help(option.short_name, option.name, option.value_name, option.help);
        }
    }
    return text;
}

int print_help(const std::string& text, std::ostream& out, std::ostream& err) {
    // Cleared so that an error left by an earlier call is not reported as the reason of this one.
    errno = 0;
    // The flush forces buffered text out now; without it a full disk could show itself after the
    // stream had been tested.
    out << text << std::flush;
    if (out) {
        return 0;
    }
    // A stream can fail without setting errno; EIO then stands in, so that the message does not
    // end in the text for success.
    err << "biosrt-assets: cannot write the standard output: "
        << std::strerror(errno != 0 ? errno : EIO) << '\n';
    return 1;
}

// Reads a whole decimal int. A minus sign is accepted; a plus sign or a leading space is not.
int parse_number(std::string_view option, std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A value too large for an int and an empty text both set the error code; the end pointer
    // catches text such as 12px, where the reading stops at the p.
    if (error != std::errc{} || end != text.data() + text.size()) {
        throw AssetError(std::string(option) + " " + std::string(text) + ": not a number");
    }
    return value;
}

constexpr std::size_t kHelpColumn = 24;  // where the text of each option begins

// Lays out one option: its names on the left, and the lines of its help below each other in one
// column. With an empty help the loop does not run and the result is empty, names included.
std::string option_help(std::string_view short_name, std::string_view name,
                        std::string_view value_name, std::string_view help) {
    std::string left = "  ";
    if (!short_name.empty()) {
        left += std::string(short_name) + ", ";
    }
    left += name;
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) of " " + a string.
    if (!value_name.empty()) {
        left += ' ';
        left += value_name;
    }
    // Pads the names to the column with at least two spaces: "  -o, --output OUT" has 18
    // characters and grows to 24. Names longer than 22 push the first line of help to the right,
    // while the following lines keep to the column.
    left.resize(std::max(left.size() + 2, kHelpColumn), ' ');
    std::string out;
    // The names are the indent of the first line alone; after it the indent becomes 24 spaces.
    for (std::string indent = left; !help.empty(); indent.assign(kHelpColumn, ' ')) {
        const std::size_t end = help.find('\n');
        out += indent + std::string(help.substr(0, end)) + '\n';
        // What follows the line break is the rest to print. A break at the very end leaves
        // nothing, so it adds no blank line.
        help = end == std::string_view::npos ? std::string_view() : help.substr(end + 1);
    }
    return out;
}

}  // namespace biosrt::assets
