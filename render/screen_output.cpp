// Screen output, layouts and borders.
#include "render/screen_output.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "render/vector_clones.hpp"

namespace biosrt {
namespace {

constexpr int kColumns = FrameBuffer::kVisibleWidth;
constexpr int kRows = FrameBuffer::kVisibleHeight;

// Layout 1 leaves out one column of every aligned group of eight.
template <PixelForm Form>
bool drops(int column, uint8_t phase) {
    if constexpr (Form == PixelForm::k2bpp) {
        return ((column + 1) & 7) == (phase & 7);
    } else {
        return (column & 7) == ((phase & 1) != 0 ? 6 : 2);
    }
}

template <PixelForm Form>
const uint8_t* picture_pixel(const FrameBuffer& frame, int column, int row) {
    return pixel_at<Form>(frame, FrameBuffer::kMargin + column, FrameBuffer::kMargin + row);
}

uint8_t* host_pixel(HostScreen& screen, int x, int y) {
    return screen.data() + y * kHostWidth + x;
}

using Bytes16 = uint8_t __attribute__((vector_size(16)));

// The host indices of 16 picture pixels from `source` on.
template <PixelForm Form>
Bytes16 host_indices(const uint8_t* source) {
    Bytes16 first;
    std::memcpy(&first, source, sizeof first);
    if constexpr (Form == PixelForm::k2bpp) {
        return (first & 0x3F) | 0x40;
    } else {
        // The colour bytes of 16 pixels of two bytes.
        Bytes16 second;
        std::memcpy(&second, source + sizeof first, sizeof second);
        return __builtin_shufflevector(first, second, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24,
                                       26, 28, 30);
    }
}

// 16 pixels at a time, as the turned layouts read them: with a stride of two bytes (4bpp),
// pixel by pixel would leave the loop scalar where a compiler vectorises no such loads.
template <PixelForm Form>
struct OutputUpright {
    [[gnu::always_inline]] static void run(const FrameBuffer& frame, HostScreen& screen) {
        constexpr int kBlock = 16;
        static_assert(kColumns % kBlock == 0);
        for (int row = 0; row < kRows; ++row) {
            uint8_t* destination = host_pixel(screen, 48, 28 + row);
            for (int column = 0; column < kColumns; column += kBlock) {
                const Bytes16 indices = host_indices<Form>(picture_pixel<Form>(frame, column, row));
                std::memcpy(destination + column, &indices, kBlock);
            }
        }
    }
};

// Turned layouts: picture column c becomes host row(s) `rows[c]` (null: not shown), picture row
// r at x + r of each.
struct ColumnRows {
    std::array<uint8_t*, kColumns> first{};
    std::array<uint8_t*, kColumns> second{};
};

// 16 rows of 16 bytes become 16 columns after four rounds of interleaving the bytes of rows i
// and i + 8.
void transpose(std::array<Bytes16, 16>& rows) {
    for (int round = 0; round < 4; ++round) {
        std::array<Bytes16, 16> next;
        for (int i = 0; i < 8; ++i) {
            next[2 * i] = __builtin_shufflevector(rows[i], rows[i + 8], 0, 16, 1, 17, 2, 18, 3, 19,
                                                  4, 20, 5, 21, 6, 22, 7, 23);
            next[2 * i + 1] = __builtin_shufflevector(rows[i], rows[i + 8], 8, 24, 9, 25, 10, 26,
                                                      11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
        }
        rows = next;
    }
}

// The picture turned in blocks of 16 x 16 pixels: a block is read a row at a time, transposed
// in vector registers and written a column at a time, so that each cache line of the
// FrameBuffer is read once instead of once for each of its pixels.
template <PixelForm Form>
struct OutputTurned {
    [[gnu::always_inline]] static void run(const FrameBuffer& frame, const ColumnRows& rows) {
        constexpr int kBlock = 16;
        static_assert(kColumns % kBlock == 0 && kRows % kBlock == 0);
        std::array<Bytes16, kBlock> block;
        for (int column0 = 0; column0 < kColumns; column0 += kBlock) {
            for (int row0 = 0; row0 < kRows; row0 += kBlock) {
                for (int r = 0; r < kBlock; ++r) {
                    block[r] = host_indices<Form>(picture_pixel<Form>(frame, column0, row0 + r));
                }
                transpose(block);
                for (int c = 0; c < kBlock; ++c) {
                    for (uint8_t* destination :
                         {rows.first[column0 + c], rows.second[column0 + c]}) {
                        if (destination != nullptr) {
                            std::memcpy(destination + row0, &block[c], kBlock);
                        }
                    }
                }
            }
        }
    }
};

template <PixelForm Form>
void output_turned(const FrameBuffer& frame, const ColumnRows& rows) {
    run_kernel<OutputTurned<Form>>(frame, rows);
}

template <PixelForm Form>
void output_dropping_columns(uint8_t phase, const FrameBuffer& frame, HostScreen& screen) {
    ColumnRows rows;
    int y = 2;
    for (int column = kColumns - 1; column >= 0; --column) {
        if (!drops<Form>(column, phase)) {
            rows.first[column] = host_pixel(screen, 88, y++);
        }
    }
    output_turned<Form>(frame, rows);
}

template <PixelForm Form>
void output_two_panels(const FrameBuffer& frame, HostScreen& screen) {
    ColumnRows rows;
    for (int column = kColumns - 1; column >= 80; --column) {
        rows.first[column] = host_pixel(screen, 8, 279 - column);
    }
    for (int column = 143; column >= 0; --column) {
        rows.second[column] = host_pixel(screen, 168, 143 - column);
    }
    output_turned<Form>(frame, rows);
}

void horizontal_line(HostScreen& screen, int left, int right, int y) {
    std::fill(host_pixel(screen, left, y), host_pixel(screen, right, y) + 1, kBorderColour);
}

void vertical_line(HostScreen& screen, int x, int top, int bottom) {
    for (int y = top; y <= bottom; ++y) {
        *host_pixel(screen, x, y) = kBorderColour;
    }
}

}  // namespace

template <PixelForm Form>
void output_frame(ScreenOutput& output, const FrameBuffer& frame, HostScreen& screen) {
    switch (get_output_layout(output)) {
        case 0:
            run_kernel<OutputUpright<Form>>(frame, screen);
            break;
        case 1:
            output.column_drop_phase = static_cast<uint8_t>(output.column_drop_phase ^ 5);
            output_dropping_columns<Form>(output.column_drop_phase, frame, screen);
            break;
        default:
            output_two_panels<Form>(frame, screen);
            break;
    }
}

template void output_frame<PixelForm::k2bpp>(ScreenOutput&, const FrameBuffer&, HostScreen&);
template void output_frame<PixelForm::k4bpp>(ScreenOutput&, const FrameBuffer&, HostScreen&);

void skip_frame_output(ScreenOutput& output) {
    if (get_output_layout(output) == 1) {
        output.column_drop_phase = static_cast<uint8_t>(output.column_drop_phase ^ 5);
    }
}

void draw_screen_frame(const ScreenOutput& output, HostScreen& screen) {
    screen.fill(0);
    switch (get_output_layout(output)) {
        case 0:
            horizontal_line(screen, 47, 272, 27);
            horizontal_line(screen, 47, 272, 172);
            vertical_line(screen, 47, 28, 171);
            vertical_line(screen, 272, 28, 171);
            break;
        case 1:
            horizontal_line(screen, 87, 232, 1);
            horizontal_line(screen, 87, 232, 198);
            vertical_line(screen, 87, 2, 197);
            vertical_line(screen, 232, 2, 197);
            break;
        default:
            // Each panel is open on the side where it meets the edge of the screen.
            horizontal_line(screen, 7, 152, 55);
            vertical_line(screen, 7, 56, 199);
            vertical_line(screen, 152, 56, 199);
            vertical_line(screen, 167, 0, 143);
            vertical_line(screen, 312, 0, 143);
            horizontal_line(screen, 167, 312, 144);
            break;
    }
}

void set_output_layout(ScreenOutput& output, Keyboard& keyboard, HostScreen& screen,
                       uint16_t layout, const uint8_t* key_map) {
    output.layout_word = static_cast<uint16_t>(layout * 2);
    if (key_map == nullptr) {
        // The whole stored word picks the map: layout 4 shows upright with the vertical map.
        key_map = (output.layout_word == 0 ? kHorizontalKeyMap : kVerticalKeyMap).data();
    }
    keyboard.set_key_map(key_map);
    draw_screen_frame(output, screen);
}

uint16_t get_output_layout(const ScreenOutput& output) {
    return static_cast<uint16_t>((output.layout_word / 2) & 3);
}

}  // namespace biosrt
