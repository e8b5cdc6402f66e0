// Writing the state dump files, and the state viewer's view of the runtime.
#include "app/state_dump.hpp"

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "extras/file_save.hpp"
#include "extras/png_file.hpp"
#include "extras/state_json.hpp"
#include "os/echo_quote.hpp"
#include "pc/virtual_pc.hpp"

namespace biosrt {
namespace {

// Draws a runtime's state as pictures and a JSON text, and writes them into a folder or hands them
// over in memory. state_dump_files builds the whole set before the first file is written, and both
// the folder and the in-memory dump come from it, so they hold the same content. The file names
// and the pictures are taken from one table, which keeps the list of names in step with the dump.
// The view source only refers to its runtime, which must outlive it. Its picture toggles reach the
// live views and their descriptions, while dumps are drawn with the default toggles.
struct ViewFile {
    StateView view;
    const char* name;
};

constexpr ViewFile kViewFiles[] = {
    {StateView::tiles, "tiles.png"},       {StateView::layer1, "layer1.png"},
    {StateView::layer2, "layer2.png"},     {StateView::sprites, "sprites.png"},
    {StateView::palettes, "palettes.png"},
};

StateViewInput view_input(const Runtime& runtime, int sheet_palette,
                          const PictureToggles& toggles = {}) {
    return {runtime.display, runtime.pc.colours, sheet_palette, toggles};
}

bool write_text_file(const std::string& path, const std::string& text) {
    return save_file(path.c_str(), reinterpret_cast<const uint8_t*>(text.data()), text.size()) ==
           kFileDone;
}

constexpr const char* kStateFile = "state.json";

}  // namespace

std::vector<std::string> state_dump_file_names() {
    std::vector<std::string> names;
    for (const ViewFile& file : kViewFiles) {
        names.emplace_back(file.name);
    }
    // Last here as in write_state_dump, which writes the document after the pictures.
    names.emplace_back(kStateFile);
    return names;
}

StateDumpFiles state_dump_files(const Runtime& runtime, int sheet_palette) {
    StateDumpFiles files;
    const StateViewInput input = view_input(runtime, sheet_palette);
    for (const ViewFile& file : kViewFiles) {
        files.pictures.emplace_back(file.name, draw_state_view(input, file.view));
    }
    files.document_name = kStateFile;
    files.document = state_json(runtime);
    return files;
}

std::string write_state_dump(const std::string& directory, const Runtime& runtime,
                             int sheet_palette) {
    namespace fs = std::filesystem;
    std::error_code made;
    // Makes one level only. A failure is not acted on yet: what counts is whether a directory
    // stands there afterwards, so one that existed before is fine.
    fs::create_directory(directory, made);
    std::error_code checked;
    if (!fs::is_directory(directory, checked)) {
        // Without an error from the making, the path is taken by something that is not a
        // directory.
        errno = made ? made.value() : ENOTDIR;
        return directory;
    }
    const StateDumpFiles files = state_dump_files(runtime, sheet_palette);
    for (const auto& [name, picture] : files.pictures) {
        const std::string path = (fs::path(directory) / name).string();
        // The first failure ends the dump; files written before it stay in the folder.
        if (!write_png(path.c_str(), picture)) {
            return path;
        }
    }
    const std::string json_path = (fs::path(directory) / files.document_name).string();
    if (!write_text_file(json_path, files.document)) {
        return json_path;
    }
    return {};
}

RuntimeViewSource::RuntimeViewSource(const Runtime& runtime, int sheet_palette, std::string root,
                                     std::string program)
    : runtime_(runtime),
      sheet_palette_(sheet_palette),
      root_(std::move(root)),
      program_(std::move(program)) {}

StateViewChanges RuntimeViewSource::update_views() {
    return views_.update(view_input(runtime_, sheet_palette_, toggles_));
}

std::string RuntimeViewSource::describe(StateView view, int x, int y) {
    return describe_state_view(view_input(runtime_, sheet_palette_, toggles_), view, x, y);
}

// With --stats, the ticks of about the last second.
std::string RuntimeViewSource::status() const {
    constexpr std::size_t kRecentTicks = 70;
    // Empty when the runtime keeps no tick statistics.
    return runtime_.tick_stats ? runtime_.tick_stats->recent(kRecentTicks) : std::string();
}

std::string RuntimeViewSource::dump_now() {
    namespace fs = std::filesystem;
    std::error_code error;
    // Makes the root with its parents, since write_state_dump makes only the last folder. An error
    // here is left to show up as a failed write below.
    fs::create_directories(root_, error);
    // A number that is taken is skipped, so an earlier dump is never written over.
    for (int number = last_number_ + 1; number <= 999; ++number) {
        // Numbers up to 999 take three digits and the closing zero, well inside the 12 bytes.
        std::array<char, 12> name{};
        std::snprintf(name.data(), name.size(), "%03d", number);
        const std::string folder = (fs::path(root_) / name.data()).string();
        // A check that fails also gives false, so the dump is tried and reports the path it could
        // not write.
        if (fs::exists(folder, error)) {
            continue;
        }
        // Set before the writing, so a failed dump uses up its number too: after a failure in 004
        // the next search starts at 005.
        last_number_ = number;
        const std::string failed = write_state_dump(folder, runtime_, sheet_palette_);
        return program_ + (failed.empty() ? ": state written to " + path_quote(folder)
                                          : ": cannot write " + path_quote(failed));
    }
    return program_ + ": cannot write a state dump: " + path_quote(root_) + " holds 999 already";
}

}  // namespace biosrt
