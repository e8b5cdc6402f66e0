// The build's options in a table, each with its help line; then the build, its outputs written
// through the one writer, and its notices.
#include "tools/assets/build_command.hpp"

#include <filesystem>
#include <optional>

#include "tools/assets/asset_error.hpp"
#include "tools/assets/command_line.hpp"
#include "tools/assets/input_files.hpp"
#include "tools/assets/manifest.hpp"
#include "tools/assets/notices.hpp"
#include "tools/assets/preview.hpp"
#include "tools/assets/project.hpp"
#include "tools/assets/project_files.hpp"
#include "tools/assets/tiled_map.hpp"

namespace biosrt::assets {
namespace {

// What parse_build_line gathers and the rest of the build reads. An empty string means the option
// was not given, so "--name=" acts as if --name were left out, and "--output=" is refused as a
// missing output.
struct BuildLine {
    ProjectOptions options;
    std::string manifest;
    std::string output;
    std::string name;
    std::string preview;
    std::string depfile;
    bool help = false;
};

// The build checks its numbers as it reads them: they bound every asset's.
int number_in(std::string_view option, std::string_view text, int low, int high,
              const char* range) {
    // Both bounds are inclusive: --first-tile 511 passes, and 512 throws "--first-tile 512: tiles
    // are 0 to 511". The option's name is passed along for such messages.
    const int value = parse_number(option, text);
    if (value < low || value > high) {
        throw AssetError(std::string(option) + " " + std::string(text) + ": " + range);
    }
    return value;
}

// An option of the build: its names, the value it takes (none if empty), its help lines
// (a new line between them) and what it does.
struct BuildOption {
    std::string_view name;
    std::string_view short_name = {};
    // Decides how the parser reads the option: if this is empty the next word is left alone,
    // otherwise a value must follow or be attached with "=".
    std::string_view value_name = {};
    std::string_view help = {};
    // A plain function pointer, so the lambdas in the table must not capture; they reach the
    // result through `line`. One that needs no value still has the parameter.
    void (*take)(BuildLine& line, std::string_view option, std::string_view value) = nullptr;
};

// Both parse_build_line and build_help walk this table, so a new row is parsed and documented at
// once, and the order here is the order of the help. A row without `take` would make the parser
// call a null pointer.
constexpr BuildOption kBuildOptions[] = {
    {.name = "--output",
     .short_name = "-o",
     .value_name = "OUT",
     .help = "NAME.h: a C header of static const arrays; DIR/: one\n"
             "binary file an array, NAME_tiles.bin, ...",
     .take = [](BuildLine& line, std::string_view,
                std::string_view value) { line.output = value; }},
    {.name = "--format",
     .value_name = "FORMAT",
     .help = "1bpp, 2bpp (ColourModes 0 and 1), 4bpp-planar\n"
             "(ColourMode 2) or 4bpp-packed (ColourMode 3, default)",
     .take =
         [](BuildLine& line, std::string_view, std::string_view value) {
             const auto format = parse_tile_format(value);
             // An unknown name is refused here, before the manifest is read, and the message lists
             // the names to choose from.
             if (!format) {
                 throw AssetError("--format " + std::string(value) +
                                  ": not 1bpp, 2bpp, 4bpp-planar or 4bpp-packed");
             }
             line.options.format = *format;
         }},
    {.name = "--shades",
     .help = "ColourMode 0: greys as shade numbers, the greys of all\n"
             "assets in one ShadeMap (1bpp, or 2bpp the default)",
     .take = [](BuildLine& line, std::string_view,
                std::string_view) { line.options.shades = true; }},
    {.name = "--exact",
     .help = "refuse colours that are not exact 12-bit colours (or\n"
             "6-bit greys) in every asset instead of rounding them",
     .take = [](BuildLine& line, std::string_view,
                std::string_view) { line.options.exact = true; }},
    {.name = "--first-tile",
     .value_name = "N",
     .help = "the first tile of the tile space (default 0)",
     .take =
         [](BuildLine& line, std::string_view option, std::string_view value) {
             line.options.first_tile = number_in(option, value, 0, 511, "tiles are 0 to 511");
         }},
    {.name = "--palette-base",
     .value_name = "P",
     .help = "the lowest palette an asset takes (default 0)",
     .take =
         [](BuildLine& line, std::string_view option, std::string_view value) {
             line.options.palette_base = number_in(option, value, 0, 15, "palettes are 0 to 15");
         }},
    {.name = "--blank-tile",
     .help = "the first tile is blank (colour 0), as empty cells show",
     .take = [](BuildLine& line, std::string_view,
                std::string_view) { line.options.blank_tile = true; }},
    {.name = "--name",
     .value_name = "NAME",
     .help = "the C name of the shared arrays (default: OUT's or\n"
             "MANIFEST's name, without folder and suffix)",
     .take = [](BuildLine& line, std::string_view, std::string_view value) { line.name = value; }},
    {.name = "--preview",
     .value_name = "DIR/",
     .help = "also write DIR/NAME.png for each asset, a PNG of the\n"
             "screen the runtime shows with it loaded (a grey\n"
             "checkerboard where the picture is transparent or ends)",
     .take = [](BuildLine& line, std::string_view,
                std::string_view value) { line.preview = value; }},
    {.name = "--depfile",
     .value_name = "FILE",
     .help = "also write FILE, a make rule: OUT depends on MANIFEST\n"
             "and every file it names",
     .take = [](BuildLine& line, std::string_view,
                std::string_view value) { line.depfile = value; }},
    {.name = "--help",
     .short_name = "-h",
     .help = "print this help and exit",
     .take = [](BuildLine& line, std::string_view, std::string_view) { line.help = true; }},
};

void take_manifest(BuildLine& line, std::string_view word) {
    // A second word is an error instead of replacing the first. The message gives both, as the
    // stray word is often the value of a mistyped option.
    if (!line.manifest.empty()) {
        throw AssetError(std::string(word) + ": one manifest at a time (" + line.manifest +
                         " came first)");
    }
    line.manifest = word;
}

BuildLine parse_build_line(const std::vector<std::string_view>& args) {
    BuildLine line;
    // Tells a format the user chose from the one ConvertOptions starts with, which
    // line.options.format alone cannot do once the loop is over.
    bool format_given = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view option = args[i];
        // After "--" every word is the manifest's name, one that starts with "-" too.
        if (option == "--") {
            // The ++i steps over "--" itself. In "build -o a.h -- -list" the word "-list" becomes
            // the manifest instead of an unknown option.
            for (++i; i < args.size(); ++i) {
                take_manifest(line, args[i]);
            }
            break;
        }
        // Optional, so that "--name=" (an empty value) differs from "--name" (the value is the
        // next word).
        std::optional<std::string_view> attached;
        // Only long options are split: "-o=a.h" stays whole, matches no row and is refused below.
        if (option.starts_with("--") && option.find('=') != std::string_view::npos) {
            // The value is cut out first, since the next line shortens `option`. The first "="
            // divides them, so "--name=a=b" gives the value "a=b".
            attached = option.substr(option.find('=') + 1);
            option = option.substr(0, option.find('='));
        }
        const BuildOption* found = nullptr;
        for (const BuildOption& row : kBuildOptions) {
            // The test for an empty short name matters: without it an empty word on the command
            // line would match a row that has none.
            if (option == row.name || (!row.short_name.empty() && option == row.short_name)) {
                found = &row;
            }
        }
        // The size test lets a lone "-" through to be taken as the manifest's name.
        if (found == nullptr && option.size() > 1 && option.front() == '-') {
            throw AssetError(std::string(option) +
                             ": no such option of build (biosrt-assets build --help)");
        }
        if (found == nullptr) {
            take_manifest(line, option);
            continue;
        }
        std::string_view value;
        if (!found->value_name.empty()) {
            // The last word of the line has no next word to take, so "build list.txt -o" ends here
            // instead of reading past the list.
            if (!attached && i + 1 >= args.size()) {
                throw AssetError(std::string(option) + " needs a value");
            }
            // ++i uses up the next word, so the loop does not see it again. It is taken whatever
            // it starts with: "-o --exact" makes "--exact" the output.
            value = attached ? *attached : args[++i];
        }
        found->take(line, option, value);
        format_given = format_given || found->name == "--format";
    }
    // Shades are drawn in the 2-plane format unless another is asked for.
    if (line.options.shades && !format_given) {
        // Done after the loop because --format may come before or after --shades.
        line.options.format = TileFormat::k2bpp;
    }
    // Comes after the default above, so what it refuses is a format the user named: "--shades
    // --format 4bpp-packed" throws.
    if (line.options.shades && palette_size(line.options.format) != 4) {
        throw AssetError("--shades takes --format 1bpp or 2bpp, the formats of ColourMode 0");
    }
    return line;
}

// The previews' folder, with its '/'.
std::string preview_folder(const BuildLine& line) {
    // "shots" and "shots/" both give "shots/". back() needs a non-empty string, so callers test
    // line.preview first.
    return line.preview.back() == '/' ? line.preview : line.preview + "/";
}

// The names of the files the build writes, as far as the manifest's `lines` tell them (none
// before it is read): checked against each other and against each input before that is read.
std::vector<OutputFile> output_names(const BuildLine& line, bool to_folder, const std::string& name,
                                     const std::vector<ManifestLine>& lines) {
    std::vector<OutputFile> names;
    if (to_folder) {
        // The shared files take the build's name, while the files in the loop below take their own
        // asset's name and options.
        names = shared_binary_names(folder_base(line.output, name), line.options.shades);
        for (const ManifestLine& asset : lines) {
            const bool tiled = asset.mode == AssetMode::kMap && is_tiled_map_path(asset.input);
            for (OutputFile& file :
                 kind_binary_names(folder_base(line.output, asset.name), asset.options, tiled)) {
                names.push_back(std::move(file));
            }
        }
    } else {
        names.push_back({line.output, {}});
    }
    for (const ManifestLine& asset : lines) {
        if (!line.preview.empty()) {
            // Must stay the same path as output_files makes, or the check before reading would
            // cover a different file from the one written. For "--preview shots" and an asset hero
            // it is "shots/hero.png".
            names.push_back({preview_folder(line) + asset.name + ".png", {}, "--preview"});
        }
    }
    if (!line.depfile.empty()) {
        names.push_back({line.depfile, {}, "--depfile"});
    }
    return names;
}

// The header, or the folder's files, then the previews and the depfile; `checkered` tells
// whether a preview shows the checkerboard.
std::vector<OutputFile> output_files(const BuildLine& line, bool to_folder, const std::string& name,
                                     const Project& project, bool& checkered) {
    namespace fs = std::filesystem;
    std::vector<OutputFile> files;
    if (to_folder) {
        files = project_binary_files(project, line.output, name);
    } else {
        // The format and shades come from the converted project, and the manifest is named without
        // its folder, so the same build started from another folder gives the same text.
        const std::string made_by = "made by biosrt-assets build --format " +
                                    std::string(tile_format_name(project.space.format)) +
                                    (project.space.shades ? " --shades" : "") + " from " +
                                    fs::path(line.manifest).filename().string();
        const std::string text = project_header_text(project, name, made_by);
        files.push_back({line.output, {text.begin(), text.end()}});
    }
    checkered = false;
    if (!line.preview.empty()) {
        for (const ProjectAsset& asset : project.assets) {
            PreviewPng preview = preview_png(project.space, asset.assets);
            const std::string path = preview_folder(line) + asset.line.name + ".png";
            // Tested while `preview` still owns the bytes, as the push below moves them away. The
            // throw comes before run_build writes the files.
            if (preview.bytes.empty()) {
                throw AssetError(path + ": the PNG could not be made");
            }
            files.push_back({path, std::move(preview.bytes), "--preview"});
            // Gathered over all assets, so that one transparent picture is enough for the notice
            // and several still give just one.
            checkered = checkered || preview.checkered;
        }
    }
    if (!line.depfile.empty()) {
        // Added last so that files.front() is still the header or the folder's first file, which
        // becomes the rule's target. The project has been built by now, so its list of files read
        // is ready.
        files.push_back(
            {line.depfile, depfile_bytes(files.front().path, project.files_read), "--depfile"});
    }
    return files;
}

}  // namespace

std::string build_help() {
    std::string text =
        "Usage: biosrt-assets build [OPTION]... MANIFEST -o OUT\n"
        "Converts every asset MANIFEST lists into one tile space and one set of\n"
        "palettes: a tile two assets share is stored once (for maps and sprites also\n"
        "flipped), and the palettes are packed across all of them. MANIFEST lists an\n"
        "asset a line as NAME KIND FILE [OPTION]..., KIND tiles, map, sprites or font\n"
        "and the options that command takes (FILE - for the debug font); # starts a\n"
        "comment and \"...\" quotes a word. The header names each asset's first tile,\n"
        "tile count, palettes and size.\n"
        "\n"
        "Options:\n";
    // The rows hold their own line breaks within `help`; option_help sets out the names and the
    // text.
    for (const BuildOption& option : kBuildOptions) {
        text += option_help(option.short_name, option.name, option.value_name, option.help);
    }
    return text;
}

int run_build(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    const BuildLine line = parse_build_line(args);
    // Help comes before the checks below, so "build --help" needs neither a manifest nor an
    // output.
    if (line.help) {
        return print_help(build_help(), out, err);
    }
    if (line.manifest.empty()) {
        throw AssetError("build needs a MANIFEST");
    }
    // An empty output has to stop here, because the choice between header and folder reads its
    // last character.
    if (line.output.empty()) {
        throw AssetError("build needs -o OUT, NAME.h or DIR/");
    }
    namespace fs = std::filesystem;
    std::error_code ignored;
    // A trailing "/" means a folder even if it does not exist yet; without one, only an existing
    // folder counts. Errors of the lookup go to `ignored` and leave the answer false.
    const bool to_folder = line.output.back() == '/' || fs::is_directory(line.output, ignored);
    // The folders handed to the writer beside the files: the output's, the previews', both, or
    // none for a header without previews.
    std::vector<std::string> folders;
    if (to_folder) {
        check_folder_name(line.output);
        folders.push_back(line.output);
    }
    if (!line.preview.empty()) {
        check_folder_name(preview_folder(line));
        folders.push_back(preview_folder(line));
    }
    // --name wins. Otherwise a header gives its own stem, src/game.h making "game", and a folder
    // takes the manifest's, as "out/" has no stem. All three pass through c_name_of, since the
    // name begins the C names in the header.
    const std::string name = c_name_of(
        !line.name.empty() ? line.name
                           : fs::path(to_folder ? line.manifest : line.output).stem().string());
    // Two names for one file, or an output over an input, before the input is read: the
    // manifest, then every file it lists.
    InputFiles inputs;
    // The asset list is still empty, so this covers the shared files or the header, and the
    // depfile. That is enough to check the manifest against when it is added next.
    inputs.set_outputs(output_names(line, to_folder, name, {}));
    inputs.add(line.manifest, "the manifest");
    const std::vector<ManifestLine> lines = read_manifest(line.manifest);
    // Now the manifest's lines are known, the files of each asset and its preview join the names.
    // This has to come before build_project, which is given `inputs` and reads the pictures.
    inputs.set_outputs(output_names(line, to_folder, name, lines));
    const Project project = build_project(line.manifest, lines, line.options, inputs);

    bool checkered = false;
    // All contents are made in memory first. A picture or preview that fails has thrown by this
    // point, before the writer is called.
    const std::vector<OutputFile> files = output_files(line, to_folder, name, project, checkered);
    // The names as made, held once more against every file read.
    inputs.set_outputs(files);
    write_outputs(files, folders);
    for (const ProjectAsset& asset : project.assets) {
        // Rounding is reported for each asset by its own file, so the user can tell which picture
        // to change.
        const std::string what = asset.line.input.empty() ? "the font" : asset.line.input;
        if (const auto notice = rounding_notice(asset.assets, what)) {
            err << "biosrt-assets: " << *notice << '\n';
        }
    }
    // Asked once of the shared space, not per asset: the palettes are packed across all assets, so
    // the notice names the manifest.
    if (const auto notice = palette_zero_notice(project.space, line.manifest)) {
        err << "biosrt-assets: " << *notice << '\n';
    }
    if (checkered) {
        err << "biosrt-assets: " << checkerboard_notice(line.preview) << '\n';
    }
    // Notices do not change the status: a build that rounded colours still succeeds. A caller that
    // wants it to fail passes --exact.
    return 0;
}

}  // namespace biosrt::assets
