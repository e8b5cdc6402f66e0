// The "PAUSED" mark the window draws over the picture while paused: drawn into the window
// after the picture, so that the HostScreen, its dumps and screenshots never hold it.
#pragma once

struct SDL_Renderer;
struct SDL_Rect;

namespace biosrt {

// Draws the mark in the top left corner of `picture`, the window area that shows the
// 320 x 200 screen, in pixels as big as the screen's.
void draw_pause_mark(SDL_Renderer* renderer, const SDL_Rect& picture);

}  // namespace biosrt
