// Options in, one conversion, every output written only once all of it is known.
#include "tools/assets/assets_main.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "extras/file_save.hpp"
#include "tools/assets/asset_error.hpp"
#include "tools/assets/asset_files.hpp"
#include "tools/assets/command_line.hpp"
#include "tools/assets/conversion.hpp"
#include "tools/assets/png_picture.hpp"
#include "tools/assets/preview.hpp"

namespace biosrt::assets {
namespace {

// Help goes to the standard output, which may refuse it (a full disk, a closed pipe): then
// that is the program's failure, status 1.
int print(const std::string& text, std::ostream& out, std::ostream& err) {
    errno = 0;
    out << text << std::flush;
    if (out) {
        return 0;
    }
    err << "biosrt-assets: cannot write the standard output: "
        << std::strerror(errno != 0 ? errno : EIO) << '\n';
    return 1;
}

int run(int argc, char** argv, std::ostream& out, std::ostream& err) {
    std::vector<std::string_view> args(argv + std::min(argc, 1), argv + argc);
    if (args.empty()) {
        throw AssetError("no command (biosrt-assets --help)");
    }
    if (args.front() == "-h" || args.front() == "--help") {
        return print(overview_help(), out, err);
    }
    const std::string_view command = args.front();
    const auto mode = find_command(command);
    if (!mode) {
        throw AssetError(std::string(command) +
                         ": not a command; tiles, map, sprites or font (biosrt-assets --help)");
    }
    args.erase(args.begin());
    const CommandLine line = parse_command_line(*mode, args);
    if (line.help) {
        return print(command_help(*mode), out, err);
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
    std::string folder = line.output;
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    if (to_folder && fs::exists(folder, ignored) && !fs::is_directory(folder, ignored)) {
        throw AssetError(line.output + ": a file, not a folder");
    }
    std::string name = line.name;
    if (name.empty()) {
        name = to_folder ? (line.input.empty() ? std::string("font")
                                               : fs::path(line.input).stem().string())
                         : fs::path(line.output).stem().string();
    }
    name = c_name_of(name);

    // Two names for one file, or an output over the picture, before anything is read.
    std::vector<OutputFile> named;
    if (to_folder) {
        for (const std::string& path :
             binary_file_names(line.output, name, *mode, line.options.shades)) {
            named.push_back({path, {}});
        }
    } else {
        named.push_back({line.output, {}});
    }
    if (!line.preview.empty()) {
        named.push_back({line.preview, {}, "--preview"});
    }
    check_names(line.input.empty() ? std::vector<std::string>() : std::vector{line.input}, named);

    const Assets assets =
        *mode == AssetMode::kFont
            ? convert_font(line.options)
            : convert_picture(read_png_picture(line.input, line.options), line.input, line.options);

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
    if (!line.preview.empty()) {
        files.push_back({line.preview, preview_png_bytes(assets), "--preview"});
        if (files.back().bytes.empty()) {
            throw AssetError(line.preview + ": the PNG could not be made");
        }
    }
    // A folder to be made is made only once every file outside it is known to be writable,
    // and goes again when its files cannot all be written.
    const bool make_folder = to_folder && !fs::is_directory(line.output, ignored);
    if (make_folder) {
        if (const int error = save_check(folder.c_str()); error != 0) {
            throw AssetError(line.output + ": the folder cannot be made (" + std::strerror(error) +
                             ")");
        }
        if (!line.preview.empty()) {
            check_outputs({files.back()});
        }
        if (!fs::create_directory(folder, ignored)) {
            throw AssetError(line.output + ": the folder cannot be made (" + ignored.message() +
                             ")");
        }
    }
    try {
        write_outputs(files);
    } catch (const AssetError&) {
        if (make_folder) {
            fs::remove(folder, ignored);  // only when empty, as it was made
        }
        throw;
    }
    if (assets.rounded_colours > 0) {
        err << "biosrt-assets: " << (line.input.empty() ? "the font" : line.input) << ": "
            << assets.rounded_colours << (assets.shades ? " grey" : " colour")
            << (assets.rounded_colours > 1 ? "s" : "") << " (" << assets.rounded_pixels << " pixel"
            << (assets.rounded_pixels > 1 ? "s" : "") << ") rounded to the nearest "
            << (assets.shades ? "6-bit grey" : "12-bit colour") << '\n';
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
