// The map views' outlines, each following the lines of the screen through the 256 x 256 plane
// and wrapping at its edges as the layer does.
#include "extras/map_outlines.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "extras/view_drawing.hpp"

namespace biosrt {
namespace {

// The running scroll of each screen line of a layer, line overrides applied, low 8 bits.
struct LinePosition {
    int x = 0;
    int y = 0;
};
using LinePositions = std::array<LinePosition, kScreenHeight>;

LinePositions line_positions(const DisplayState& display, int layer) {
    uint16_t x = display.scroll[layer].x;
    uint16_t y = display.scroll[layer].y;
    LinePositions lines{};
    for (int line = 0; line < kScreenHeight; ++line) {
        const LineOverride& entry = display.line_overrides[line];
        if (entry.active != 0) {
            const uint16_t new_y = layer == 0 ? entry.layer1_y : entry.layer2_y;
            const uint16_t new_x = layer == 0 ? entry.layer1_x : entry.layer2_x;
            y = new_y != kOverrideUnchanged ? new_y : y;
            x = new_x != kOverrideUnchanged ? new_x : x;
        }
        lines[line] = {x & 0xFF, y & 0xFF};
        y = static_cast<uint16_t>(y + 1);
    }
    return lines;
}

// What an outline leaves where it passes: its colour, or, to take it off again, the pixel of
// the map as it is without outlines.
struct Pen {
    Rgb colour;
    const RgbImage* under = nullptr;
};

void plot_wrapped(RgbImage& image, int x, int y, const Pen& pen) {
    x &= 0xFF;
    y &= 0xFF;
    image.plot(
        x, y, pen.under != nullptr && pen.under->contains(x, y) ? pen.under->at(x, y) : pen.colour);
}

void draw_span(RgbImage& image, const LinePosition& line, const Pen& colour) {
    for (int i = 0; i < kScreenWidth; ++i) {
        plot_wrapped(image, line.x + i, line.y, colour);
    }
}

// Each run of lines that continue one another is outlined as one piece.
void draw_line_outline(RgbImage& image, const LinePositions& lines, const Pen& colour) {
    const auto continues = [&lines](int line) {
        return lines[line].x == lines[line - 1].x &&
               lines[line].y == ((lines[line - 1].y + 1) & 0xFF);
    };
    for (int line = 0; line < kScreenHeight; ++line) {
        plot_wrapped(image, lines[line].x, lines[line].y, colour);
        plot_wrapped(image, lines[line].x + kScreenWidth - 1, lines[line].y, colour);
        if (line == 0 || !continues(line)) {
            draw_span(image, lines[line], colour);
        }
        if (line == kScreenHeight - 1 || !continues(line + 1)) {
            draw_span(image, lines[line], colour);
        }
    }
}

// Layer 2's window where ControlWord bits 4-5 mask by it: its edges on each line it spans, at
// the plane position that line shows.
void draw_layer2_window(const DisplayState& display, RgbImage& image, const Pen& pen) {
    if ((display.control & CONTROL_LAYER2_WINDOW_MASK) < CONTROL_LAYER2_INSIDE_WINDOW) {
        return;
    }
    const ScreenWindow& w = display.layer2_window;
    const int left = std::min<int>(w.left, kScreenWidth);
    const int right = std::clamp<int>(w.right, left, kScreenWidth);
    const int top = std::min<int>(w.top, kScreenHeight);
    const int bottom = std::clamp<int>(w.bottom, top, kScreenHeight);
    if (left == right || top == bottom) {
        return;
    }
    const LinePositions lines = line_positions(display, 1);
    for (int line = top; line < bottom; ++line) {
        const LinePosition& at = lines[line];
        plot_wrapped(image, at.x + left, at.y, pen);
        plot_wrapped(image, at.x + right - 1, at.y, pen);
        if (line == top || line == bottom - 1) {
            for (int x = left; x < right; ++x) {
                plot_wrapped(image, at.x + x, at.y, pen);
            }
        }
    }
}

}  // namespace

void draw_map_outlines(const DisplayState& display, int layer, RgbImage& image,
                       const RgbImage* under) {
    const ScrollPosition& scroll = display.scroll[layer];
    LinePositions plain{};
    for (int line = 0; line < kScreenHeight; ++line) {
        plain[line] = {scroll.x & 0xFF, (scroll.y + line) & 0xFF};
    }
    draw_line_outline(image, plain, {kScrollOutline, under});
    const LinePositions moved = line_positions(display, layer);
    const auto same = [](const LinePosition& a, const LinePosition& b) {
        return a.x == b.x && a.y == b.y;
    };
    if (!std::equal(plain.begin(), plain.end(), moved.begin(), same)) {
        draw_line_outline(image, moved, {kOverrideOutline, under});
    }
    if (layer == 1) {
        draw_layer2_window(display, image, {kLayer2WindowOutline, under});
    }
}

}  // namespace biosrt
