// Dumps of the HostScreen at the end of a run: raw bytes with the colour table, or a PNG.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/host_screen.hpp"
#include "pc/rgb_image.hpp"

namespace biosrt {

// The screen in 8-bit colours, each 6-bit component widened as widen_intensity does.
RgbImage screen_image(const HostScreen& screen, const HostColourTable& colours);

// The console picture of `layout` (0-3) alone: its area, or its two panels side by side.
RgbImage picture_image(const HostScreen& screen, const HostColourTable& colours, uint16_t layout);

// 64,000 screen bytes row by row, then 256 x (red, green, blue), one 6-bit value a byte.
std::vector<uint8_t> screen_raw_bytes(const HostScreen& screen, const HostColourTable& colours);

// A 320 x 200 RGB PNG, each 6-bit component widened to 8 bits as (v << 2) | (v >> 4); empty
// when libpng fails.
std::vector<uint8_t> screen_png_bytes(const HostScreen& screen, const HostColourTable& colours);

// Each saves its bytes as the file `path` by the rules of save_file; false with errno set
// when the file could not be written, leaving an earlier file as it was.
bool write_screen_raw(const char* path, const HostScreen& screen, const HostColourTable& colours);
bool write_screen_png(const char* path, const HostScreen& screen, const HostColourTable& colours);

}  // namespace biosrt
