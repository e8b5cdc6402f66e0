// Screen output, layouts and borders.
#include "render/screen_output.hpp"

#include <algorithm>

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

// Turned layouts: picture column `column` becomes one host row, picture row r at x + r.
template <PixelForm Form>
void copy_column(const FrameBuffer& frame, int column, uint8_t* destination) {
    const uint8_t* source = picture_pixel<Form>(frame, column, 0);
    for (int row = 0; row < kRows; ++row) {
        destination[row] = host_index<Form>(source[row * PixelLayout<Form>::kPitch]);
    }
}

template <PixelForm Form>
void output_upright(const FrameBuffer& frame, HostScreen& screen) {
    for (int row = 0; row < kRows; ++row) {
        const uint8_t* source = picture_pixel<Form>(frame, 0, row);
        uint8_t* destination = host_pixel(screen, 48, 28 + row);
        for (int column = 0; column < kColumns; ++column) {
            destination[column] = host_index<Form>(source[column * PixelLayout<Form>::kStride]);
        }
    }
}

template <PixelForm Form>
void output_dropping_columns(uint8_t phase, const FrameBuffer& frame, HostScreen& screen) {
    int y = 2;
    for (int column = kColumns - 1; column >= 0; --column) {
        if (!drops<Form>(column, phase)) {
            copy_column<Form>(frame, column, host_pixel(screen, 88, y++));
        }
    }
}

template <PixelForm Form>
void output_two_panels(const FrameBuffer& frame, HostScreen& screen) {
    for (int column = kColumns - 1; column >= 80; --column) {
        copy_column<Form>(frame, column, host_pixel(screen, 8, 279 - column));
    }
    for (int column = 143; column >= 0; --column) {
        copy_column<Form>(frame, column, host_pixel(screen, 168, 143 - column));
    }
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
            output_upright<Form>(frame, screen);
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
