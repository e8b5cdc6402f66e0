// Key script event files through the file system's own answers.
#include "app/script_files.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "extras/file_save.hpp"
#include "os/echo_quote.hpp"

namespace biosrt {
namespace {

namespace fs = std::filesystem;

// "shots/walk.png" gives "shots/walk.actual.png"; a name without ".png" keeps its whole self.
std::string beside(const std::string& path, const char* what) {
    const std::string_view png = ".png";
    // The name must be longer than the ending, so a file called just ".png" keeps its whole self
    // and gives ".png.actual.png". Case counts too: "walk.PNG" gives "walk.PNG.actual.png".
    const bool ends_in_png =
        path.size() > png.size() && path.compare(path.size() - png.size(), png.size(), png) == 0;
    return (ends_in_png ? path.substr(0, path.size() - png.size()) : path) + '.' + what + ".png";
}

bool writes_beside(const TickEvent& event, const std::string& output_folder) {
    return output_folder.empty() &&
           (event.action == TickAction::expect || event.action == TickAction::expect_picture);
}

// Whether `path`, with the links of its existing part followed, lies inside `folder`; a link
// to nothing by where it would lead.
bool stays_inside(const fs::path& folder, const std::string& path) {
    std::error_code error;
    // weakly_canonical resolves only what exists, so a link to nothing is left in the result as a
    // link; the loop below follows such links by hand.
    fs::path resolved = fs::weakly_canonical(fs::absolute(path, error), error);
    std::error_code missing;  // a name not there yet is no error here
    for (int links = 0; !error && fs::is_symlink(fs::symlink_status(resolved, missing)); ++links) {
        const fs::path target = fs::read_symlink(resolved, error);
        // A relative target is meant from the link's own folder. An absolute target replaces that
        // folder, as path's / operator does with an absolute right side.
        resolved = fs::weakly_canonical(resolved.parent_path() / target, error);
        if (links == 40) {
            return false;  // a loop, as the kernel would count it
        }
    }
    if (error) {
        return false;
    }
    // Whole path parts are compared, not characters, so "/a/bc" is not inside "/a/b". The path is
    // inside when every part of the folder was matched; the folder must already be canonical for
    // this to hold.
    const auto [in_folder, in_path] =
        std::mismatch(folder.begin(), folder.end(), resolved.begin(), resolved.end());
    return in_folder == folder.end();
}

// How the event uses a file: the option-like words a clash names it by.
const char* use_name(TickAction action) {
    switch (action) {
        case TickAction::snap:
            return "a snap event";
        case TickAction::gif:
            return "a gif event";
        default:
            return "an expect event";
    }
}

}  // namespace

std::string script_folder(const std::string& script) {
    struct stat info {};
    // A script read from a stream or a pipe has no folder of its own, so its names are taken from
    // the current folder. A script that does not exist passes this test and still gives its
    // parent: "shots/run.txt" gives "shots", "run.txt" gives an empty string.
    if (script == "/dev/stdin" || save_stream_number(script.c_str()) >= 0 ||
        (::stat(script.c_str(), &info) == 0 && !S_ISREG(info.st_mode))) {
        return {};
    }
    return fs::path(script).parent_path().string();
}

std::string event_path(const std::string& folder, const TickEvent& event) {
    // An empty folder leaves the name as it is. An absolute name would replace the folder
    // altogether, which is why event_file_problem refuses one.
    return (fs::path(folder) / event.file).string();
}

std::string event_output(const std::string& folder, const std::string& output_folder,
                         const TickEvent& event, const char* what) {
    if (output_folder.empty()) {
        return beside(event_path(folder, event), what);
    }
    // Folders within the event's name are kept: "shots/walk.png" with the output folder "out"
    // gives "out/shots/walk.actual.png".
    return beside((fs::path(output_folder) / event.file).string(), what);
}

std::string event_file_problem(const std::vector<TickEvent>& events, const std::string& folder,
                               const std::string& output_folder) {
    std::error_code error;
    // If this fails, root is empty, and an empty path would be a prefix of every other; the error
    // is therefore tested again for each path below, so that none is accepted.
    const fs::path root = fs::canonical(folder.empty() ? "." : folder, error);
    for (const TickEvent& event : events) {
        if (event.file.empty()) {
            continue;
        }
        const fs::path name(event.file);
        // Parts are compared whole, so "a..b.png" is allowed, while "shots/../walk.png" is refused
        // although it would end inside the folder.
        const bool climbs = std::any_of(name.begin(), name.end(),
                                        [](const fs::path& part) { return part == ".."; });
        if (name.is_absolute() || climbs) {
            return std::to_string(event.line) + ": " + echo_quote(event.file) +
                   " is not a name inside the script's folder (no absolute name, no \"..\")";
        }
        std::vector<std::string> paths = {event_path(folder, event)};
        // The actual and difference pictures may be links already lying there, so their names are
        // checked as well when they go beside the expected one.
        if (writes_beside(event, output_folder)) {
            paths.push_back(event_output(folder, output_folder, event, "actual"));
            paths.push_back(event_output(folder, output_folder, event, "diff"));
        }
        for (const std::string& path : paths) {
            if (error || !stays_inside(root, path)) {
                return std::to_string(event.line) + ": " + echo_quote(path) +
                       " leads out of the script's folder through a symbolic link";
            }
        }
    }
    return {};
}

std::vector<NamedFile> event_files(const std::vector<TickEvent>& events, const std::string& folder,
                                   const std::string& output_folder, bool update_expected) {
    std::vector<NamedFile> files;
    const auto add = [&files](const char* use, std::string path, FileUse how) {
        // Two events that use one file in the same way are listed once, so a picture expected at
        // two ticks does not clash with itself. A snap and an expect of one file differ in use and
        // both stay.
        const bool known = std::any_of(files.begin(), files.end(), [&](const NamedFile& file) {
            return file.option == use && file.path == path;
        });
        if (!known) {
            files.push_back({use, std::move(path), how});
        }
    };
    for (const TickEvent& event : events) {
        if (event.file.empty()) {
            continue;
        }
        const char* use = use_name(event.action);
        const bool expect =
            event.action == TickAction::expect || event.action == TickAction::expect_picture;
        // An expect reads its picture, except when updating, where it writes it and so can clash
        // with any other use of the file.
        add(use, event_path(folder, event),
            expect && !update_expected ? FileUse::read : FileUse::write);
        // These are listed whatever the outcome will be: a failed comparison writes them, and an
        // expect that passes or is updated removes them.
        if (expect) {
            add(use, event_output(folder, output_folder, event, "actual"), FileUse::write);
            add(use, event_output(folder, output_folder, event, "diff"), FileUse::write);
        }
    }
    return files;
}

}  // namespace biosrt
