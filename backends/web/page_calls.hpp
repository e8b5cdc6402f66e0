// What the page's JavaScript (library_biosrt.js) does for the web backend: the canvas, the
// key queue, the text console, the clock and the waits for the display's animation frames;
// the state viewer's canvases, the state dump's and the recording's downloads.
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
inline constexpr int kPageKeyInViewer = 8;  // typed while the state viewer has the focus
// Appends the text to the page's text screen, which text mode shows beside the picture.
void biosrt_page_write_text(const char* text, int length);
// Graphics mode, or text mode, which shows the text screen under the last picture.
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

// A view's picture for the page: RGBA pixels, row by row.
struct PageViewPicture {
    int32_t view;  // a StateView
    int32_t width;
    int32_t height;
    const uint32_t* pixels;
};
// Shows the state viewer beside the picture (1), or takes it away (0).
void biosrt_page_show_viewer(int open);
// The views that changed into their canvases.
void biosrt_page_draw_views(const PageViewPicture* pictures, int count);
// The line over the views: what lies under the pointer, or the run's status; empty for none.
void biosrt_page_viewer_line(const char* text, int length);
// When the pointer moved over the views or off them since last asked: 1, and into `at` the
// view under it (-1 for none) and the pixel of that view; else 0.
int biosrt_page_viewer_pointer(int* at);
// A state dump: each picture, then the document, whose arrival downloads them as one zip.
void biosrt_page_dump_picture(const char* name, const uint32_t* pixels, int width, int height);
void biosrt_page_dump_finish(const char* name, const char* text, int length);
// Starts a recording of the canvas as WebM video, or stops it and downloads it.
void biosrt_page_toggle_capture();
// The program's end: a recording still running is downloaded, the state viewer closed and
// the page's listeners removed, for a fresh instance of the program to come.
void biosrt_page_close();
}
