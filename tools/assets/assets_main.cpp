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
#include "tools/assets/notices.hpp"
#include "tools/assets/prepared_asset.hpp"
#include "tools/assets/preview.hpp"

namespace biosrt::assets {
namespace {

// One command's conversion of the line it was given, its outputs and its notices.
int convert(std::string_view command, const CommandLine& line, std::ostream& err) {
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

int run(int argc, char** argv, std::ostream& out, std::ostream& err) {
    std::vector<std::string_view> args(argv + std::min(argc, 1), argv + argc);
    if (args.empty()) {
        throw AssetError("no command (biosrt-assets --help)");
    }
    if (args.front() == "-h" || args.front() == "--help") {
        out << overview_help();
        return 0;
    }
    const std::string_view command = args.front();
    args.erase(args.begin());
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
    if (line.help) {
        out << command_help(*mode);
        return 0;
    }
    if (*mode != AssetMode::kFont && line.input.empty()) {
        throw AssetError(std::string(command) + " needs a picture, INPUT.png");
    }
    if (line.output.empty()) {
        throw AssetError(std::string(command) + " needs -o OUT, NAME.h or DIR/");
    }
    return convert(command, line, err);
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
