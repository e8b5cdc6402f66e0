// Nearest-neighbour widening of the HostScreen into window pixels.
#include "backends/sdl/picture_scaler.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace biosrt {
namespace {

// For each of `size` window pixels, the host pixel whose area holds its centre.
std::vector<uint16_t> nearest(int size, int host_size) {
    // At least one entry, so the division below never meets a zero count; 64 bits keep the
    // products from overflowing.
    const auto count = static_cast<int64_t>(std::max(size, 1));
    std::vector<uint16_t> source(static_cast<std::size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        // The centre i + 1/2 scaled by host_size / count, in whole numbers. For 640 window pixels
        // over 320, i = 1 gives 960 / 1280 = 0 and i = 2 gives 1600 / 1280 = 1. The results never
        // decrease and stay below host_size.
        source[static_cast<std::size_t>(i)] =
            static_cast<uint16_t>((2 * i + 1) * host_size / (2 * count));
    }
    return source;
}

// The window pixels a host pixel is stored to at once, up to four times the host's width.
constexpr int kStoreRun = 4;
constexpr std::ptrdiff_t kStoreBytes = 4 * kStoreRun;

// The window pixels [first, end) that show host pixels [begin, begin + size).
std::pair<int, int> shown_by(const std::vector<uint16_t>& source, int begin, int size) {
    // The binary search relies on the ascending order that nearest() produces. A host pixel that a
    // smaller window skips gives first == end, an empty range.
    const auto first = std::lower_bound(source.begin(), source.end(), begin);
    const auto end = std::lower_bound(first, source.end(), begin + size);
    return {static_cast<int>(first - source.begin()), static_cast<int>(end - source.begin())};
}

}  // namespace

PictureArea join(const PictureArea& a, const PictureArea& b) {
    // An empty area must not take part in the minimum: its default x and y of 0 would stretch the
    // result to the top left corner.
    if (a.empty()) {
        return b;
    }
    if (b.empty()) {
        return a;
    }
    const int x = std::min(a.x, b.x);
    const int y = std::min(a.y, b.y);
    return {x, y, std::max(a.x + a.width, b.x + b.width) - x,
            std::max(a.y + a.height, b.y + b.height) - y};
}

PictureArea changed_area(const HostScreen& screen, const HostScreen& before) {
    int top = kHostHeight;
    int bottom = 0;
    int left = kHostWidth;
    int right = 0;
    for (int y = 0; y < kHostHeight; ++y) {
        const uint8_t* a = screen.data() + y * kHostWidth;
        const uint8_t* b = before.data() + y * kHostWidth;
        if (std::memcmp(a, b, kHostWidth) == 0) {
            continue;
        }
        top = std::min(top, y);
        bottom = y + 1;
        int first = 0;
        // Needs no bounds check, as memcmp found a difference in this row; the scan from the right
        // stops for the same reason.
        while (a[first] == b[first]) {
            ++first;
        }
        int last = kHostWidth - 1;
        while (a[last] == b[last]) {
            --last;
        }
        left = std::min(left, first);
        right = std::max(right, last + 1);
    }
    if (bottom == 0) {
        return {};
    }
    // right and bottom are one past the last difference: pixels (10, 5) and (20, 7) give x 10, y
    // 5, width 11, height 3.
    return {left, top, right - left, bottom - top};
}

void PictureScaler::fit(int width, int height) {
    if (width == this->width() && height == this->height()) {
        return;
    }
    source_column_ = nearest(width, kHostWidth);
    source_row_ = nearest(height, kHostHeight);
    // Counted afresh from source_column_ so that the two agree: fill() steps through a window row
    // by these counts, and they must add up to its width.
    column_runs_.assign(kHostWidth, 0);
    for (const uint16_t column : source_column_) {
        ++column_runs_[column];
    }
}

PictureArea PictureScaler::shown(const PictureArea& area) const {
    const auto [left, right] = shown_by(source_column_, area.x, area.width);
    const auto [top, bottom] = shown_by(source_row_, area.y, area.height);
    return {left, top, right - left, bottom - top};
}

void PictureScaler::fill(const HostScreen& screen, const std::array<uint32_t, 256>& lookup,
                         const PictureArea& area, uint8_t* pixels, int pitch) const {
    const PictureArea window = shown(area);
    const auto row_bytes = static_cast<std::size_t>(window.width) * sizeof(uint32_t);
    for (int y = 0; y < window.height; ++y) {
        uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
        const int source_y = source_row_[window.y + y];
        // The row above is already complete; y > 0 keeps the copy from reading before the first
        // row.
        if (y > 0 && source_y == source_row_[window.y + y - 1]) {
            std::memcpy(row, row - pitch, row_bytes);
            continue;
        }
        const uint8_t* source = screen.data() + source_y * kHostWidth;
        uint8_t* out = row;
        uint8_t* const end = row + row_bytes;
        for (int x = area.x; x < area.x + area.width; ++x) {
            const uint32_t colour = lookup[source[x]];
            const int run = column_runs_[x];
            // A run of 3 stores 16 bytes but moves on by 12, and the next column overwrites the
            // extra pixel. Near the row's end, where 16 bytes no longer fit, the exact loop keeps
            // the writes inside the area.
            if (run <= kStoreRun && end - out >= kStoreBytes) {
                // One store of kStoreRun pixels; the next host pixel's overwrites the rest.
                std::array<uint32_t, kStoreRun> colours;
                colours.fill(colour);
                std::memcpy(out, colours.data(), kStoreBytes);
            } else {
                for (int i = 0; i < run; ++i) {
                    std::memcpy(out + 4 * i, &colour, sizeof colour);
                }
            }
            out += 4 * run;
        }
    }
}

}  // namespace biosrt
