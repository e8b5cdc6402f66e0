// Output path checks with the file system's own answers.
#include "app/output_paths.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "app/state_dump.hpp"
#include "app/window_files.hpp"
#include "extras/file_save.hpp"
#include "os/echo_quote.hpp"

namespace biosrt {
namespace {

// Gives the strerror words for a code its caller passes in. It does not read errno itself, so
// output_path_problem can pass what save_check returned and output_folder_problem can pass
// ENOTDIR, which no call has reported.
std::string reason(int error) {
    return std::strerror(error);
}

// Two names for one file: the same device and inode where it exists, else the same path once
// made absolute and normal (the folders resolved as far as they exist).
bool same_file(const std::string& a, const std::string& b) {
    // stat follows links, so a symbolic link and its target compare as one file, as do two hard
    // links.
    struct stat first {};
    struct stat second {};
    const bool a_exists = ::stat(a.c_str(), &first) == 0;
    const bool b_exists = ::stat(b.c_str(), &second) == 0;
    // If just one of the two exists they cannot be one file, and the answer is false without
    // looking at the paths. Device and inode are compared together because inode numbers are
    // unique only within a device.
    if (a_exists || b_exists) {
        return a_exists && b_exists && first.st_dev == second.st_dev &&
               first.st_ino == second.st_ino;
    }
    std::error_code error;
    // Absolute first: a relative name's existing part would otherwise stay relative, so that
    // "a" and "./a" would seem two files.
    const auto normal = [&error](const std::string& path) {
        const std::filesystem::path absolute = std::filesystem::absolute(path, error);
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
        // When resolving fails, the name is only tidied as text: "/a/./b" still equals "/a/b", but
        // no links are followed.
        return error ? absolute.lexically_normal() : resolved;
    };
    return normal(a) == normal(b);
}

// "option --record", or what stands for an option ("the default key file").
std::string who(const NamedFile& file) {
    return file.option.substr(0, 2) == "--" ? "option " + std::string(file.option)
                                            : std::string(file.option);
}

}  // namespace

int written_stream(const NamedFile& file) {
    // Only a write_or_stdout option takes "-" as the stream; with plain write, "-" goes on to
    // save_stream_number like any other path.
    if (file.use == FileUse::write_or_stdout && file.path == "-") {
        return 1;
    }
    const bool written = file.use == FileUse::write_or_stdout || file.use == FileUse::write;
    return written ? save_stream_number(file.path.c_str()) : -1;
}

bool writes_standard_output(const NamedFile& file) {
    return written_stream(file) == 1;
}

std::string stream_words(int fd) {
    switch (fd) {
        case 0:
            return "the standard input";
        case 1:
            return "the standard output";
        case 2:
            return "the standard error";
        default:
            return "descriptor " + std::to_string(fd);
    }
}

std::vector<NamedFile> files_of_the_run(const HostOptions& options) {
    std::vector<NamedFile> files = options.files;
    if (options.trace_path == "-") {
        files.push_back({"--trace", "/dev/stderr", FileUse::write});
    }
    // This walks options.files and not the copy, because the push_back below may reallocate the
    // copy and invalidate its iterators.
    for (const NamedFile& file : options.files) {
        struct stat folder {};
        if (file.option == "--dump-state" && ::stat(file.path.c_str(), &folder) == 0 &&
            S_ISDIR(folder.st_mode)) {
            for (const std::string& name : state_dump_file_names()) {
                files.push_back({file.option, (std::filesystem::path(file.path) / name).string(),
                                 FileUse::write});
            }
        }
    }
    if (!options.key_file) {
        const std::string key_file =
            default_key_file_path(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
        struct stat info {};
        // A default key file that is not there will not be read, so it cannot clash with an output
        // and is not listed.
        if (!key_file.empty() && ::stat(key_file.c_str(), &info) == 0) {
            files.push_back({"the default key file", key_file, FileUse::read});
        }
    }
    return files;
}

std::string output_path_problem(const std::string& path) {
    const int error = save_check(path.c_str());
    if (error == 0) {
        return {};
    }
    struct stat link {};
    // ENOENT may also mean a missing folder above the file. lstat looks at the link itself, so it
    // succeeds here only when the name exists as a link whose target does not.
    if (error == ENOENT && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        return reason(error) + " (a symbolic link to nothing)";
    }
    return reason(error);
}

std::string output_folder_problem(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        if (!S_ISDIR(status.st_mode)) {
            return reason(ENOTDIR);
        }
        // Making files in a folder needs the write and the search permission on it, hence both
        // bits.
        return ::access(path.c_str(), W_OK | X_OK) == 0 ? std::string() : reason(errno);
    }
    // Only a missing folder can still be made; any other error, such as a file standing where a
    // parent folder should be, is final.
    if (errno != ENOENT) {
        return reason(errno);
    }
    std::filesystem::path folder(path);
    if (!folder.has_filename()) {
        folder = folder.parent_path();  // "out/" names the folder "out"
    }
    // The folder is made with mkdir, which does not follow a link to make its target.
    if (::lstat(folder.c_str(), &status) == 0) {
        // stat found nothing but lstat finds an entry, so the name is taken by a dangling link.
        return reason(ENOENT) + " (a symbolic link to nothing)";
    }
    // A bare "out" has an empty parent path, which access would refuse as a missing file, so "."
    // stands for the current folder.
    std::filesystem::path parent = folder.parent_path();
    if (parent.empty()) {
        parent = ".";
    }
    return ::access(parent.c_str(), W_OK | X_OK) == 0 ? std::string() : reason(errno);
}

std::string shared_file_problem(const std::vector<NamedFile>& files) {
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Starting at i + 1 looks at each pair once; the first clash found is the one reported.
        for (std::size_t j = i + 1; j < files.size(); ++j) {
            const NamedFile& a = files[i];
            const NamedFile& b = files[j];
            if (a.use == FileUse::read && b.use == FileUse::read) {
                continue;  // two readers of one file harm neither
            }
            const int stream = written_stream(a);
            // Two ordinary files both give -1, so without the test for stream >= 0 they would pass
            // for one stream.
            const bool same_stream = stream >= 0 && stream == written_stream(b);
            // A file that is the standard output is kept from same_file, which would take "-" for
            // a file of that name in the current folder.
            if (same_stream || (!writes_standard_output(a) && !writes_standard_output(b) &&
                                same_file(a.path, b.path))) {
                const std::string what =
                    same_stream ? stream_words(stream) : "one file, " + echo_quote(b.path);
                const bool both_options =
                    a.option.substr(0, 2) == "--" && b.option.substr(0, 2) == "--";
                return (both_options
                            ? "options " + std::string(a.option) + " and " + std::string(b.option)
                            : who(a) + " and " + who(b)) +
                       " name " + what;
            }
        }
    }
    return {};
}

}  // namespace biosrt
