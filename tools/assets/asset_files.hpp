// The converter's outputs: a C header of static const arrays, or raw binary files for
// load_memory, and writing them so that a failure leaves no part behind.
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

// `name` is a C name: it prefixes the arrays (name_tiles) and, in capitals, the constants
// (NAME_TILE_COUNT). `made_by` says in the header's first comment how it was made.
std::string header_text(const Assets& assets, const std::string& name, const std::string& made_by);

// DIR/name_tiles.bin, DIR/name_palettes.bin, ... one file an array, 16-bit words
// little-endian, as load_memory reads them into a client's arrays.
std::vector<OutputFile> binary_files(const Assets& assets, const std::string& folder,
                                     const std::string& name);
// Their names, which the command alone tells.
std::vector<std::string> binary_file_names(const std::string& folder, const std::string& name,
                                           AssetMode mode, bool shades);

// 16-bit words as a client's buffers hold them: little-endian, low byte first.
std::vector<uint8_t> little_endian_bytes(const std::vector<uint16_t>& words);

// A C name from a file name's stem: letters, digits and '_' kept, the rest '_', and a '_'
// before a leading digit.
std::string c_name_of(const std::string& stem);

// Throws AssetError naming the first file that cannot be written as things stand.
void check_outputs(const std::vector<OutputFile>& files);
// Throws AssetError when two of the files, or a file and an input, are one file (by device
// and inode, through links and hard links, or by path when it does not exist yet): to be
// called before the inputs are read, with the outputs' names (their bytes may be empty).
void check_names(const std::vector<std::string>& inputs, const std::vector<OutputFile>& files);
// Checks that every file can be written before any is; then writes them all, each whole,
// replacing an earlier one: every file complete beside its name before any takes it, so that
// a failure leaves none of them new (a device or FIFO, written in place, first). Throws
// AssetError naming the file that cannot be written.
void write_outputs(const std::vector<OutputFile>& files);

}  // namespace biosrt::assets
