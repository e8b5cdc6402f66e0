// What the page's JavaScript (library_biosrt.js) does for the web backend: the canvas, the
// key queue, the text console, the clock and the waits for the display's animation frames.
#pragma once

#include <cstdint>

extern "C" {

// Sets up the canvas and the key, visibility and resize listeners; the shape is the
// window's: 4:3 unless square pixels, whole multiples only when integer.
void biosrt_page_open(int square_pixels, int integer_scale);
// 320 x 200 RGBA pixels, row by row, into the canvas.
void biosrt_page_draw(const uint32_t* pixels);
// Suspends the program until the page's next animation frame (the program is built with
// ASYNCIFY, so its blocking loops may wait here).
void biosrt_page_wait_frame();
// Suspends the program for one turn of the page's event loop: its events are handled and
// what was drawn shows, but no animation frame is waited for.
void biosrt_page_yield();
// performance.now(): milliseconds on the page's monotonic clock.
double biosrt_page_now();
// The oldest key event waiting: its KeyboardEvent.code into `code` (NUL-terminated, at most
// `size` bytes); its KeyAction (0 a press, 1 a repeat, 2 a release), with kPageKeyAltHeld
// added while Alt is held; -1 when none waits.
int biosrt_page_next_key(char* code, int size);
inline constexpr int kPageKeyActionMask = 3;
inline constexpr int kPageKeyAltHeld = 4;
// Appends the text to the page's text console.
void biosrt_page_write_text(const char* text, int length);
// Shows the canvas (graphics mode) or the text console (text mode).
void biosrt_page_set_graphics(int graphics);
// Key script lines of what reached the program from the page's keys, for the page to keep.
void biosrt_page_record(const char* lines, int length);
// Shows or takes away the "PAUSED" mark over the picture and in the title.
void biosrt_page_show_paused(int paused);
// Fullscreen on or off; the browser allows it for a while after a key was pressed.
void biosrt_page_toggle_fullscreen();
// Downloads the canvas as a PNG, biosrt-YYYYMMDD-HHMMSS-NNN.png, NNN counting that second's.
void biosrt_page_screenshot();
// Pad `index` of navigator.getGamepads() when it is there with the standard mapping: its
// buttons as bits into `buttons`, its four axes into `axes`, and 1; else 0.
int biosrt_page_gamepad(int index, uint32_t* buttons, double* axes);
// 1 while the tab is hidden.
int biosrt_page_hidden();
// The program's output layout (0-3), whose turned picture a page taller than wide shows
// alone, and the touch controls whose buttons have keys (TouchControls bits).
void biosrt_page_show_layout(int layout, int usable_controls);
// The touch controls the fingers on the page hold now, as TouchControls bits.
int biosrt_page_touches();
}
