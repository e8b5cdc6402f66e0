// The marks the window draws over the picture: "PAUSED" while paused, "CRASHED" once the
// program crashed, "REC" while a GIF is recorded. Drawn into the window after the picture, so that
// the HostScreen, its dumps, screenshots and GIFs never hold them.
#pragma once

struct SDL_Renderer;
struct SDL_Rect;

namespace biosrt {

// Draws the mark in the top left corner of `picture`, the window area that shows the
// 320 x 200 screen, in pixels as big as the screen's.
void draw_pause_mark(SDL_Renderer* renderer, const SDL_Rect& picture);
// Draws "CRASHED" where the pause mark goes.
void draw_crash_mark(SDL_Renderer* renderer, const SDL_Rect& picture);
// Draws "REC" in the top right corner, so that both marks can show.
void draw_recording_mark(SDL_Renderer* renderer, const SDL_Rect& picture);

}  // namespace biosrt
