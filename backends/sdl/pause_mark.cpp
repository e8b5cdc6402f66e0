// A 5 x 7 font of the letters of both marks, drawn as filled rectangles on a black box.
#include "backends/sdl/pause_mark.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "pc/host_screen.hpp"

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

constexpr std::array<Glyph, 7> kCrashed = {{
    {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E},  // C
    {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},  // R
    {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},  // A
    {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E},  // S
    {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},  // H
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F},  // E
    {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E},  // D
}};

constexpr std::array<Glyph, 3> kRecording = {{
    {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},  // R
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F},  // E
    {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E},  // C
}};

// The word in white on a black box, in a top corner of `picture`.
void draw_word(SDL_Renderer* renderer, const SDL_Rect& picture, std::span<const Glyph> word,
               bool at_right) {
    const int pixel_w = std::max(1, picture.w / kHostWidth);
    const int pixel_h = std::max(1, picture.h / kHostHeight);
    const int text_w = static_cast<int>(word.size()) * (kGlyphWidth + 1) - 1;
    const int box_w = (text_w + 2 * kMargin) * pixel_w;
    const int box_x = at_right ? picture.x + picture.w - kMargin * pixel_w - box_w
                               : picture.x + kMargin * pixel_w;
    const SDL_Rect box{box_x, picture.y + kMargin * pixel_h, box_w,
                       (kGlyphHeight + 2 * kMargin) * pixel_h};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer, &box);

    std::vector<SDL_Rect> dots;
    const int left = box.x + kMargin * pixel_w;
    const int top = box.y + kMargin * pixel_h;
    for (std::size_t letter = 0; letter < word.size(); ++letter) {
        for (int row = 0; row < kGlyphHeight; ++row) {
            for (int column = 0; column < kGlyphWidth; ++column) {
                if ((word[letter][row] >> (kGlyphWidth - 1 - column) & 1) != 0) {
                    const int x = static_cast<int>(letter) * (kGlyphWidth + 1) + column;
                    dots.push_back({left + x * pixel_w, top + row * pixel_h, pixel_w, pixel_h});
                }
            }
        }
    }
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderFillRects(renderer, dots.data(), static_cast<int>(dots.size()));
}

}  // namespace

void draw_pause_mark(SDL_Renderer* renderer, const SDL_Rect& picture) {
    draw_word(renderer, picture, kPaused, false);
}

void draw_crash_mark(SDL_Renderer* renderer, const SDL_Rect& picture) {
    draw_word(renderer, picture, kCrashed, false);
}

void draw_recording_mark(SDL_Renderer* renderer, const SDL_Rect& picture) {
    draw_word(renderer, picture, kRecording, true);
}

}  // namespace biosrt
