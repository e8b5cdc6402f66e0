// The state viewer: a second window beside the program's that shows the state views in a 2 x 2
// layout (tile sheet, the two maps, sprite table, palettes), redrawn as the frame ticks go at
// its own pace, and names in its title what lies under the mouse. It exists only while it is
// open.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "backends/state_view_source.hpp"
#include "backends/viewer_pace.hpp"

struct SDL_Rect;
struct SDL_Surface;
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;
struct SDL_KeyboardEvent;

namespace biosrt {

inline constexpr const char* kStateViewerTitle = "biosrt state viewer";

class StateViewerWindow {
  public:
    // Opens the window to the right of `beside` (the program's window, or none).
    StateViewerWindow(StateViewSource& view_source, SDL_Window* beside);
    ~StateViewerWindow();
    StateViewerWindow(const StateViewerWindow&) = delete;
    StateViewerWindow& operator=(const StateViewerWindow&) = delete;

    // False when the window or its renderer could not be made; `error` says why.
    bool opened(std::string& error) const;
    uint32_t window_id() const;

    // At a tick that shows its picture, at `now`: the views follow the state at the viewer's
    // pace.
    void follow(ViewerPace::Clock::time_point now);
    // Where a tick left the views behind the state, shows them as it is now: for a program
    // that paused or waits, which no tick will show.
    void catch_up();
    // Shows the views as the state is now: only the views that changed are drawn again, and a
    // picture that did not change is not presented again.
    void redraw();
    // An event of this window. Gives false when the user closed the window.
    bool handle(const SDL_Event& event);
    // Keys 1-4 typed into this window toggle the picture view's layer 1, layer 2, sprites and
    // window masks; true for those keys (pressed or released), which go no further.
    bool take_key(const SDL_KeyboardEvent& key);

  private:
    struct Placed {
        int x = 0;
        int y = 0;
    };

    // Rows of ARGB pixels `pitch` bytes apart: the canvas's or the window's own.
    struct Pixels {
        uint8_t* first = nullptr;
        int pitch = 0;

        uint32_t* row(int y) const {
            return reinterpret_cast<uint32_t*>(first + static_cast<std::ptrdiff_t>(y) * pitch);
        }
    };

    void lay_out();
    // Brings the view's part of `target` up to date; gives the box that changed (empty: none).
    SDL_Rect paint(int view, const Pixels& target);
    // The window's own pixels where they show the canvas at its size; none otherwise.
    SDL_Surface* window_surface();
    // The canvas brought up to the views as the window shows them.
    void refresh_canvas();
    void show();  // the canvas texture into the window
    void show_hover(int x, int y);

    StateViewSource& view_source_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* canvas_ = nullptr;  // canvas_pixels_ for a whole show (scaled, exposed)
    std::string error_;

    std::array<Placed, kStateViewCount> places_{};
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> canvas_pixels_;  // the whole picture, ARGB
    StateViewImages shown_;                // each view as the window shows it
    std::vector<SDL_Rect> dirty_;          // the boxes of the canvas this redraw changed
    bool canvas_stale_ = false;            // the window's pixels changed past the canvas
    bool texture_stale_ = false;           // the canvas changed past what the texture holds
    bool whole_ = true;                    // every view's part of the canvas is to be updated
    bool drawn_ = false;                   // the window shows the canvas as it is
    int mouse_x_ = -1;
    int mouse_y_ = -1;
    std::string title_;
    PictureToggles toggles_;
    ViewerPace pace_;
    int redraws_ = 0;
};

}  // namespace biosrt
