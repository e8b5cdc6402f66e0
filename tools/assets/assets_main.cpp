// Options in, one conversion, every output written only once all of it is known.
#include "tools/assets/assets_main.hpp"

#include <charconv>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/assets/asset_error.hpp"
#include "tools/assets/asset_files.hpp"
#include "tools/assets/build_command.hpp"
#include "tools/assets/c_header.hpp"
#include "tools/assets/conversion.hpp"
#include "tools/assets/font_codes.hpp"
#include "tools/assets/notices.hpp"
#include "tools/assets/prepared_asset.hpp"
#include "tools/assets/preview.hpp"

namespace biosrt::assets {
namespace {

constexpr std::string_view kUsage =
    "Usage: biosrt-assets tiles|map|sprites|font [OPTION]... INPUT.png -o OUT\n"
    "       biosrt-assets build [OPTION]... MANIFEST -o OUT\n";

constexpr std::string_view kOverview =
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

constexpr std::string_view kCommonOptions =
    "  -o, --output OUT      NAME.h: a C header of static const arrays; DIR/: one\n"
    "                        binary file an array, NAME_tiles.bin, ...\n"
    "  --format FORMAT       1bpp, 2bpp (ColourModes 0 and 1), 4bpp-planar\n"
    "                        (ColourMode 2) or 4bpp-packed (ColourMode 3, default)\n"
    "  --shades              ColourMode 0: greys as shade numbers, with the ShadeMap\n"
    "                        and ShadeRgbTable that show them (1bpp, or 2bpp the\n"
    "                        default)\n"
    "  --exact               refuse colours that are not exact 12-bit colours (or\n"
    "                        6-bit greys) instead of rounding them\n"
    "  --transparent RRGGBB  pixels of this colour are transparent, as are those\n"
    "                        with alpha under half: colour 0 of every palette\n"
    "  --palette-base P      the first palette used (default 0, for sprites 8; in\n"
    "                        1bpp and 2bpp with transparent pixels 4, sprites 12)\n"
    "  --first-tile N        the first tile number (default 0)\n";

constexpr std::string_view kTailOptions =
    "  --name NAME           the C name of the arrays (default: OUT's or INPUT's\n"
    "                        name, without folder and suffix)\n"
    "  --preview FILE        also write FILE, a PNG of the screen the runtime shows\n"
    "                        with the result loaded (a grey checkerboard where the\n"
    "                        picture is transparent or ends)\n"
    "  --depfile FILE        also write FILE, a make rule: OUT depends on the files\n"
    "                        read\n"
    "  -h, --help            print this help and exit\n";

constexpr std::string_view kIndexedOption =
    "  --indexed             a palette PNG's colour index i of each group of 16 (4 in\n"
    "                        2bpp) is colour i of a palette, index 0 transparent\n";

constexpr const char* kFontOptions =
    "  --chars TEXT          INPUT's glyphs are TEXT's characters, in its order\n"
    "  --codes FIRST-LAST    INPUT's glyphs are of the codes FIRST to LAST\n"
    "  --fg RRGGBB           the debug font's colour (default FFFFFF)\n"
    "  --bg RRGGBB           the debug font's cells' colour (default: transparent)\n";

std::string command_help(std::string_view command) {
    std::string text = "Usage: biosrt-assets " + std::string(command) + " [OPTION]... " +
                       (command == "font" ? "[INPUT.png] " : "INPUT.png ") + "-o OUT\n";
    if (command == "tiles") {
        text += "The picture cut into 8 x 8 tiles in reading order, each with a palette.\n";
    } else if (command == "map") {
        text +=
            "The picture, at most 256 x 256 pixels, as MapCells for disp_set_map_block;\n"
            "a tile that repeats, also flipped, is stored once. A Tiled map (.tmj or\n"
            ".json) gives its one or two tile layers as layers 1 and 2, its tile set's\n"
            "picture as the tiles.\n";
    } else if (command == "sprites") {
        text +=
            "A sheet of frames in reading order, each frame's tiles in reading order\n"
            "with the SpriteTileWords that show them in the frame's palette.\n";
    } else {
        text +=
            "The glyphs of INPUT.png, a tile each in reading order, for the characters\n"
            "of --chars or --codes, with a table from codes to tiles; without INPUT the\n"
            "debug text's 6 x 6 glyphs of codes 32-126: tile FIRST_TILE + code - 32\n"
            "shows the code.\n";
    }
    text += "\nOptions:\n" + std::string(kCommonOptions) + std::string(kIndexedOption);
    if (command == "tiles" || command == "sprites") {
        text += "  --dedupe              store a tile that repeats once\n";
    }
    if (command == "sprites") {
        text += "  --frame WxH           the size of a frame in pixels, multiples of 8\n";
    }
    if (command == "font") {
        text += kFontOptions;
    }
    return text + std::string(kTailOptions);
}

int parse_number(std::string_view option, std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        throw AssetError(std::string(option) + " " + std::string(text) + ": not a number");
    }
    return value;
}

Rgba parse_colour(std::string_view option, std::string_view text) {
    const std::string_view digits = text.substr(!text.empty() && text.front() == '#' ? 1 : 0);
    unsigned value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (digits.size() != 6 || error != std::errc{} || end != digits.data() + digits.size()) {
        throw AssetError(std::string(option) + " " + std::string(text) + ": not a colour RRGGBB");
    }
    return {static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value), 255};
}

}  // namespace

std::optional<AssetMode> parse_mode(std::string_view command) {
    if (command == "tiles") {
        return AssetMode::kTiles;
    }
    if (command == "map") {
        return AssetMode::kMap;
    }
    if (command == "sprites") {
        return AssetMode::kSprites;
    }
    if (command == "font") {
        return AssetMode::kFont;
    }
    return std::nullopt;
}

CommandLine parse_command_line(AssetMode mode, std::string_view command,
                               const std::vector<std::string_view>& args) {
    CommandLine line;
    line.options.mode = mode;
    bool format_given = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view option = args[i];
        std::optional<std::string_view> attached;
        if (option.starts_with("--") && option.find('=') != std::string_view::npos) {
            attached = option.substr(option.find('=') + 1);
            option = option.substr(0, option.find('='));
        }
        auto value = [&]() -> std::string_view {
            if (attached) {
                return *attached;
            }
            if (i + 1 >= args.size()) {
                throw AssetError(std::string(option) + " needs a value");
            }
            return args[++i];
        };
        auto takes = [&](std::initializer_list<AssetMode> modes) {
            for (AssetMode m : modes) {
                if (m == mode) {
                    return;
                }
            }
            throw AssetError(std::string(option) + " is not an option of " + std::string(command));
        };
        if (option == "-h" || option == "--help") {
            line.help = true;
        } else if (option == "-o" || option == "--output") {
            line.output = value();
        } else if (option == "--format") {
            const std::string_view name = value();
            const auto format = parse_tile_format(name);
            if (!format) {
                throw AssetError("--format " + std::string(name) +
                                 ": not 1bpp, 2bpp, 4bpp-planar or 4bpp-packed");
            }
            line.options.format = *format;
            format_given = true;
        } else if (option == "--shades") {
            line.options.shades = true;
        } else if (option == "--exact") {
            line.options.exact = true;
        } else if (option == "--transparent") {
            takes({AssetMode::kTiles, AssetMode::kMap, AssetMode::kSprites, AssetMode::kFont});
            line.options.transparent = parse_colour(option, value());
        } else if (option == "--palette-base") {
            line.options.palette_base = parse_number(option, value());
        } else if (option == "--first-tile") {
            line.options.first_tile = parse_number(option, value());
        } else if (option == "--dedupe") {
            takes({AssetMode::kTiles, AssetMode::kSprites});
            line.options.dedupe = true;
        } else if (option == "--frame") {
            takes({AssetMode::kSprites});
            const std::string_view size = value();
            const auto x = size.find('x');
            if (x == std::string_view::npos) {
                throw AssetError("--frame " + std::string(size) + ": not a size WxH");
            }
            line.options.frame_width = parse_number(option, size.substr(0, x));
            line.options.frame_height = parse_number(option, size.substr(x + 1));
        } else if (option == "--fg") {
            takes({AssetMode::kFont});
            line.options.font_foreground = parse_colour(option, value());
        } else if (option == "--bg") {
            takes({AssetMode::kFont});
            line.options.font_background = parse_colour(option, value());
        } else if (option == "--name") {
            line.name = value();
        } else if (option == "--preview") {
            line.preview = value();
        } else if (option == "--depfile") {
            line.depfile = value();
        } else if (option == "--indexed") {
            line.options.indexed = true;
        } else if (option == "--chars") {
            takes({AssetMode::kFont});
            line.options.font_codes = codes_of_chars(value());
        } else if (option == "--codes") {
            takes({AssetMode::kFont});
            line.options.font_codes = codes_of_range(value());
        } else if (option.size() > 1 && option.front() == '-') {
            throw AssetError(std::string(option) + ": no such option of " + std::string(command) +
                             " (biosrt-assets " + std::string(command) + " --help)");
        } else if (!line.input.empty()) {
            throw AssetError(std::string(option) + ": one picture at a time (" + line.input +
                             " came first)");
        } else {
            line.input = option;
        }
    }
    // Shades are drawn in the 2-plane format unless another is asked for.
    if (line.options.shades && !format_given) {
        line.options.format = TileFormat::k2bpp;
    }
    return line;
}

namespace {

int run(int argc, char** argv, std::ostream& out, std::ostream& err) {
    std::vector<std::string_view> args(argv + std::min(argc, 1), argv + argc);
    if (args.empty()) {
        throw AssetError("no command (biosrt-assets --help)");
    }
    if (args.front() == "-h" || args.front() == "--help") {
        out << kUsage << kOverview;
        return 0;
    }
    const std::string_view command = args.front();
    if (command == "build") {
        args.erase(args.begin());
        return run_build(args, out, err);
    }
    const auto mode = parse_mode(command);
    if (!mode) {
        throw AssetError(std::string(command) + ": not a command; tiles, map, sprites, font or " +
                         "build (biosrt-assets --help)");
    }
    args.erase(args.begin());
    const CommandLine line = parse_command_line(*mode, command, args);
    if (line.help) {
        out << command_help(command);
        return 0;
    }
    if (*mode != AssetMode::kFont && line.input.empty()) {
        throw AssetError(std::string(command) + " needs a picture, INPUT.png");
    }
    if (line.output.empty()) {
        throw AssetError(std::string(command) + " needs -o OUT, NAME.h or DIR/");
    }
    namespace fs = std::filesystem;
    std::error_code ignored;
    const bool to_folder = line.output.back() == '/' || fs::is_directory(line.output, ignored);
    std::string name = line.name;
    if (name.empty()) {
        name = to_folder ? (line.input.empty() ? std::string("font")
                                               : fs::path(line.input).stem().string())
                         : fs::path(line.output).stem().string();
    }
    name = c_name_of(name);

    std::vector<std::string> files_read;
    const Assets assets = convert_prepared(prepare_input(line.input, line.options, files_read));

    std::vector<OutputFile> files;
    if (to_folder) {
        files = binary_files(assets, line.output, name);
    } else {
        std::string made_by = "made by biosrt-assets " + std::string(command) + " --format " +
                              std::string(tile_format_name(assets.format)) +
                              (assets.shades ? " --shades" : "");
        if (!line.input.empty()) {
            made_by += " from " + fs::path(line.input).filename().string();
        }
        files.push_back({line.output, {}});
        const std::string text = header_text(assets, name, made_by);
        files.back().bytes.assign(text.begin(), text.end());
    }
    bool checkered = false;
    if (!line.preview.empty()) {
        PreviewPng preview = preview_png(assets);
        files.push_back({line.preview, std::move(preview.bytes)});
        checkered = preview.checkered;
        if (files.back().bytes.empty()) {
            throw AssetError(line.preview + ": the PNG could not be made");
        }
    }
    if (!line.depfile.empty()) {
        files.push_back({line.depfile, depfile_bytes(files.front().path, files_read)});
    }
    write_outputs(files,
                  to_folder ? std::vector<std::string>{line.output} : std::vector<std::string>{});
    const std::string what = line.input.empty() ? "the font" : line.input;
    for (const auto& notice : {rounding_notice(assets, what), palette_zero_notice(assets, what)}) {
        if (notice) {
            err << "biosrt-assets: " << *notice << '\n';
        }
    }
    if (checkered) {
        err << "biosrt-assets: " << checkerboard_notice(line.preview) << '\n';
    }
    return 0;
}

}  // namespace

int assets_main(int argc, char** argv, std::ostream& out, std::ostream& err) {
    try {
        return run(argc, argv, out, err);
    } catch (const AssetError& error) {
        err << "biosrt-assets: " << error.what() << '\n';
        return 2;
    } catch (const std::bad_alloc&) {
        err << "biosrt-assets: out of memory\n";
        return 2;
    }
}

}  // namespace biosrt::assets
