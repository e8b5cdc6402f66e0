// A 5 x 7 font of the six letters, drawn as filled rectangles on a black box.
#include "backends/sdl/pause_mark.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "pc/backend.hpp"

namespace biosrt {
namespace {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
constexpr int kMargin = 2;  // in screen pixels, around the box and inside it

using Glyph = std::array<uint8_t, kGlyphHeight>;  // rows, bit 4 the leftmost pixel

constexpr std::array<Glyph, 6> kPaused = {{
    {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10},  // P
    {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},  // A
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E},  // U
    {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E},  // S
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F},  // E
    {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E},  // D
}};

}  // namespace

void draw_pause_mark(SDL_Renderer* renderer, const SDL_Rect& picture) {
    const int pixel_w = std::max(1, picture.w / kHostWidth);
    const int pixel_h = std::max(1, picture.h / kHostHeight);
    const int text_w = static_cast<int>(kPaused.size()) * (kGlyphWidth + 1) - 1;
    const SDL_Rect box{picture.x + kMargin * pixel_w, picture.y + kMargin * pixel_h,
                       (text_w + 2 * kMargin) * pixel_w, (kGlyphHeight + 2 * kMargin) * pixel_h};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer, &box);

    std::vector<SDL_Rect> dots;
    const int left = box.x + kMargin * pixel_w;
    const int top = box.y + kMargin * pixel_h;
    for (std::size_t letter = 0; letter < kPaused.size(); ++letter) {
        for (int row = 0; row < kGlyphHeight; ++row) {
            for (int column = 0; column < kGlyphWidth; ++column) {
                if ((kPaused[letter][row] >> (kGlyphWidth - 1 - column) & 1) != 0) {
                    const int x = static_cast<int>(letter) * (kGlyphWidth + 1) + column;
                    dots.push_back({left + x * pixel_w, top + row * pixel_h, pixel_w, pixel_h});
                }
            }
        }
    }
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderFillRects(renderer, dots.data(), static_cast<int>(dots.size()));
}

}  // namespace biosrt
