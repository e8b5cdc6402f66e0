// The checks of the files the options name, made before the program starts, so that a run is
// not lost to an output that cannot be written at its end.
#pragma once

#include <string>
#include <vector>

#include "app/host_options.hpp"

namespace biosrt {

// The descriptor a file is written to when it names one of the process's streams: 1 for "-"
// where an option takes it so, N for /dev/stdout, /dev/stderr, /dev/fd/N and the like; -1 for
// any other file, and for what is only read.
int written_stream(const NamedFile& file);

// The option's file is the standard output: "-" where an option takes it so, or a name of it
// such as /dev/stdout.
bool writes_standard_output(const NamedFile& file);

// "the standard output", "the standard error", "descriptor 5": a stream as a message names it.
std::string stream_words(int fd);

// Why `path` cannot be written the way the final save will do it (save_file's own check), as
// strerror words; empty when it can.
std::string output_path_problem(const std::string& path);

// Why a folder the program will fill at `path` (made when missing, its parent must exist)
// cannot be, as strerror words; empty when it can.
std::string output_folder_problem(const std::string& path);

// Every file the run will touch, for the checks: the options' files (--trace - as
// /dev/stderr), the files the state dump writes into its folder (when the folder is there
// already) and the key file read when no --key-file names one (its option "the default key
// file").
std::vector<NamedFile> files_of_the_run(const HostOptions& options);

// One line naming two options that name the same file (the same file by device and inode, or
// the same path when it does not exist yet, or one stream of the process); empty when none do.
std::string shared_file_problem(const std::vector<NamedFile>& files);

}  // namespace biosrt
