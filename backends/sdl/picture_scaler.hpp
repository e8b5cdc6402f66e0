// The HostScreen widened to the size it is shown at in the same pass that looks its colours
// up, nearest neighbour, and only where it changed: for SDL's software renderer, whose own
// stretch of the whole picture costs several times this. Knows nothing of SDL.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pc/host_screen.hpp"

namespace biosrt {

// A rectangle of pixels; empty when width or height is 0.
struct PictureArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PictureArea&) const = default;
};

inline constexpr PictureArea kWholeScreen{0, 0, kHostWidth, kHostHeight};

// The smallest rectangle that holds both.
PictureArea join(const PictureArea& a, const PictureArea& b);

// The smallest rectangle that holds every pixel in which the two screens differ.
PictureArea changed_area(const HostScreen& screen, const HostScreen& before);

class PictureScaler {
  public:
    // The size of the picture in window pixels, both at least 1.
    void fit(int width, int height);
    int width() const { return static_cast<int>(source_column_.size()); }
    int height() const { return static_cast<int>(source_row_.size()); }

    // The window pixels that show host pixels of `area`.
    PictureArea shown(const PictureArea& area) const;

    // Writes shown(area): window pixel (x, y) shows the host pixel whose area holds its
    // centre. `pixels` is the first pixel of shown(area), its rows `pitch` bytes apart. Each
    // host pixel is looked up once a host row and stored for all its window columns at once;
    // the window rows that show a host row again are copies.
    void fill(const HostScreen& screen, const std::array<uint32_t, 256>& lookup,
              const PictureArea& area, uint8_t* pixels, int pitch) const;

  private:
    std::vector<uint16_t> source_column_;
    std::vector<uint16_t> source_row_;
    std::vector<uint16_t> column_runs_;  // each host column's count of window columns
};

}  // namespace biosrt
