// The converter's outputs: raw binary files for load_memory (the C header is c_header's), and
// writing every output so that a failure leaves no part behind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/assets/conversion.hpp"

namespace biosrt::assets {

struct OutputFile {
    std::string path;
    std::vector<uint8_t> bytes;
    std::string_view option = "-o";  // what named it, for a message
};

// DIR/name_tiles.bin, DIR/name_palettes.bin, ... one file an array, 16-bit words
// little-endian, as load_memory reads them into a client's arrays.
std::vector<OutputFile> binary_files(const Assets& assets, const std::string& folder,
                                     const std::string& name);
// The files of the tiles and palettes (base_tiles.bin, ...), and of the mode's own arrays
// (base_map.bin, ...); `base` is folder_base's.
std::vector<OutputFile> shared_binary_files(const Assets& assets, const std::string& base);
std::vector<OutputFile> kind_binary_files(const Assets& assets, const std::string& base);
// DIR/name, whether or not DIR ends in a '/'.
std::string folder_base(const std::string& folder, const std::string& name);
// The names those files may take (their bytes empty), which the command line alone tells,
// for the checks made before anything is read; `tiled` for a map read from a Tiled map.
std::vector<OutputFile> shared_binary_names(const std::string& base, bool shades);
std::vector<OutputFile> kind_binary_names(const std::string& base, const ConvertOptions& options,
                                          bool tiled);

// 16-bit words as a client's buffers hold them: little-endian, low byte first.
std::vector<uint8_t> little_endian_bytes(const std::vector<uint16_t>& words);

// A C name from a file name's stem: letters, digits and '_' kept, the rest '_', and a '_'
// before a leading digit.
std::string c_name_of(const std::string& stem);

// A make rule for the build tool's dependency file: `target` depends on `inputs`.
std::vector<uint8_t> depfile_bytes(const std::string& target,
                                   const std::vector<std::string>& inputs);

// Throws AssetError "DIR/: a file, not a folder" when `given`, an output folder, is a file.
void check_folder_name(const std::string& given);
// Throws AssetError naming the first file that cannot be written as things stand.
void check_outputs(const std::vector<OutputFile>& files);
// A file a conversion reads, and what it is to the user, for a message ("the picture").
struct InputName {
    std::string path;
    std::string_view role;
};
// Throws AssetError when two of the files, or a file and an input, are one file (by device
// and inode, through links and hard links, or by path when it does not exist yet): to be
// called before the inputs are read, with the outputs' names (their bytes may be empty).
void check_names(const std::vector<InputName>& inputs, const std::vector<OutputFile>& files);
// Checks that every file can be written before any is; then writes them all, each whole,
// replacing an earlier one: every file complete beside its name before any takes it, so that
// a failure leaves none of them new (a device or FIFO, written in place, first). Throws
// AssetError naming the file that cannot be written.
void write_outputs(const std::vector<OutputFile>& files);
// As write_outputs, with each folder of `folders` (as given, "DIR/") made first if missing,
// but only once each can be made and every file outside them is known to be writable; a
// folder made goes again when the files cannot all be written.
void write_outputs(const std::vector<OutputFile>& files, const std::vector<std::string>& folders);

}  // namespace biosrt::assets
