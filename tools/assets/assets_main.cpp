// Options in, one conversion, every output written only once all of it is known.
#include "tools/assets/assets_main.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/assets/asset_error.hpp"
#include "tools/assets/asset_files.hpp"
#include "tools/assets/build_command.hpp"
#include "tools/assets/c_header.hpp"
#include "tools/assets/command_line.hpp"
#include "tools/assets/conversion.hpp"
#include "tools/assets/input_files.hpp"
#include "tools/assets/notices.hpp"
#include "tools/assets/prepared_asset.hpp"
#include "tools/assets/preview.hpp"
#include "tools/assets/tiled_map.hpp"

namespace biosrt::assets {
namespace {

// The names of every file the command writes, which its line alone tells: checked against
// each other and against each input before that is read.
std::vector<OutputFile> output_names(const CommandLine& line, bool to_folder,
                                     const std::string& name) {
    // The entries pushed here have empty bytes: before the conversion just the paths count, with
    // the option that asked for a file as its label.
    std::vector<OutputFile> names;
    if (to_folder) {
        const std::string base = folder_base(line.output, name);
        names = shared_binary_names(base, line.options.shades);
        // Both halves are needed: a tiled map's path given to tiles or sprites leaves this false.
        const bool tiled = line.options.mode == AssetMode::kMap && is_tiled_map_path(line.input);
        for (OutputFile& file : kind_binary_names(base, line.options, tiled)) {
            names.push_back(std::move(file));
        }
    } else {
        names.push_back({line.output, {}});
    }
    if (!line.preview.empty()) {
        names.push_back({line.preview, {}, "--preview"});
    }
    if (!line.depfile.empty()) {
        names.push_back({line.depfile, {}, "--depfile"});
    }
    return names;
}

// The header, or the folder's files, and the preview; `checkered` tells whether the preview
// shows the checkerboard.
std::vector<OutputFile> output_files(std::string_view command, const CommandLine& line,
                                     bool to_folder, const std::string& name, const Assets& assets,
                                     bool& checkered) {
    std::vector<OutputFile> files;
    if (to_folder) {
        files = binary_files(assets, line.output, name);
    } else {
        // The header's first comment repeats the command. For art/hero.png it ends in "from
        // hero.png": the folder is dropped, so the text does not change with the path the user
        // typed.
        std::string made_by = "made by biosrt-assets " + std::string(command) + " --format " +
                              std::string(tile_format_name(assets.format)) +
                              (assets.shades ? " --shades" : "");
        if (!line.input.empty()) {
            made_by += " from " + std::filesystem::path(line.input).filename().string();
        }
        files.push_back({line.output, {}});
        const std::string text = header_text(assets, name, made_by);
        files.back().bytes.assign(text.begin(), text.end());
    }
    // Set before the test so that the caller reads a defined value when no preview was asked for.
    checkered = false;
    if (!line.preview.empty()) {
        PreviewPng preview = preview_png(assets);
        files.push_back({line.preview, std::move(preview.bytes), "--preview"});
        checkered = preview.checkered;
        // Empty bytes are how preview_png reports failure. Throwing here, before convert writes
        // the files, keeps a header from appearing without its preview.
        if (files.back().bytes.empty()) {
            throw AssetError(line.preview + ": the PNG could not be made");
        }
    }
    return files;
}

// One command's conversion of the line it was given, its outputs and its notices.
int convert(std::string_view command, const CommandLine& line, std::ostream& err) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    // back() needs a non-empty output, which run makes sure of. The error_code form makes a path
    // that does not exist count as a header's name instead of throwing.
    const bool to_folder = line.output.back() == '/' || fs::is_directory(line.output, ignored);
    if (to_folder) {
        check_folder_name(line.output);
    }
    std::string name = line.name;
    if (name.empty()) {
        // With -o out/ the output has no stem, so the input gives the name: art/hero.png makes
        // "hero". With -o gfx/hero.h the header gives it, and a font without a picture that goes
        // to a folder is "font".
        name = to_folder ? (line.input.empty() ? std::string("font")
                                               : fs::path(line.input).stem().string())
                         : fs::path(line.output).stem().string();
    }
    name = c_name_of(name);

    // Two names for one file, or an output over an input, before anything is read.
    InputFiles inputs;
    inputs.set_outputs(output_names(line, to_folder, name));
    const Assets assets = convert_prepared(prepare_input(line.input, line.options, inputs));

    bool checkered = false;
    std::vector<OutputFile> files = output_files(command, line, to_folder, name, assets, checkered);
    if (!line.depfile.empty()) {
        // This has to follow prepare_input, which fills the list of inputs, and output_files,
        // whose first entry is the header or the folder's first file: the target of the rule.
        files.push_back(
            {line.depfile, depfile_bytes(files.front().path, inputs.paths()), "--depfile"});
    }
    // The names as made, held once more against every file read.
    inputs.set_outputs(files);
    write_outputs(files,
                  to_folder ? std::vector<std::string>{line.output} : std::vector<std::string>{});
    const std::string what = line.input.empty() ? "the font" : line.input;
    // Either notice may be absent. They come after the writing, so a write that throws leaves its
    // error as the one message.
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

int run(int argc, char** argv, std::ostream& out, std::ostream& err) {
    // Skips the program's name. min keeps the range valid when argc is 0: it is then argv to argv,
    // an empty list, and the test below reports it.
    std::vector<std::string_view> args(argv + std::min(argc, 1), argv + argc);
    if (args.empty()) {
        throw AssetError("no command (biosrt-assets --help)");
    }
    if (args.front() == "-h" || args.front() == "--help") {
        return print_help(overview_help(), out, err);
    }
    // A copy of the view, taken before erase shifts the list. Its characters belong to argv, so it
    // stays valid.
    const std::string_view command = args.front();
    args.erase(args.begin());
    // build is handled ahead of find_command because it has no AssetMode and parses its own
    // options.
    if (command == "build") {
        return run_build(args, out, err);
    }
    const auto mode = find_command(command);
    if (!mode) {
        throw AssetError(std::string(command) +
                         ": not a command; tiles, map, sprites, font or build (biosrt-assets "
                         "--help)");
    }
    const CommandLine line = parse_command_line(*mode, args);
    // Tested before the checks for input and output, so that "tiles --help" works with neither.
    if (line.help) {
        return print_help(command_help(*mode), out, err);
    }
    if (*mode != AssetMode::kFont && line.input.empty()) {
        throw AssetError(std::string(command) + " needs a picture, INPUT.png");
    }
    // convert looks at the last character of the output, so an empty one must stop here.
    if (line.output.empty()) {
        throw AssetError(std::string(command) + " needs -o OUT, NAME.h or DIR/");
    }
    return convert(command, line, err);
}

}  // namespace

// Turns the exceptions of the whole run into one line on `err` and status 2. Code below can
// therefore throw AssetError from any depth and needs no status of its own to pass up.
int assets_main(int argc, char** argv, std::ostream& out, std::ostream& err) {
    try {
        return run(argc, argv, out, err);
    } catch (const AssetError& error) {
        err << "biosrt-assets: " << error.what() << '\n';
        return 2;
    } catch (const std::bad_alloc&) {
        // A fixed text, so that reporting the shortage does not build another string.
        err << "biosrt-assets: out of memory\n";
        return 2;
    }
}

}  // namespace biosrt::assets
