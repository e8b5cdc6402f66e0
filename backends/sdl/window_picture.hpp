// The picture in the program's window: the HostScreen through its colour table into a
// streamed texture, scaled to the window's size (by whole factors first where the renderer
// can draw into a texture, or by PictureScaler straight into the window's own pixels for the
// software renderer), redrawn only where it changed. Keeps the screen it last showed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "backends/sdl/picture_scaler.hpp"
#include "pc/host_screen.hpp"

struct SDL_Point;
struct SDL_Rect;
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace biosrt {

inline constexpr int kMaxWindowScale = 16;

// Where the picture goes in the renderer's output.
struct PictureTarget {
    PictureArea area;  // in the output's pixels, centred
    int factor_x = 1;  // the whole factors it is scaled by before the last smoothed step
    int factor_y = 1;
    bool bars = false;  // part of the output lies outside it
};

// As large as the shape fits into an output of out_w x out_h, or by the largest whole
// factors that fit.
PictureTarget fit_picture(int out_w, int out_h, bool integer_scale, bool square_pixels);

SDL_Rect picture_rect(const PictureTarget& target);

class WindowPicture {
  public:
    WindowPicture(bool integer_scale, bool square_pixels)
        : integer_scale_(integer_scale), square_pixels_(square_pixels) {}
    WindowPicture(const WindowPicture&) = delete;
    WindowPicture& operator=(const WindowPicture&) = delete;

    // The window's size for a scale: the picture's shape (320 x 240 for the 4:3 look, 320 x
    // 200 with square pixels) times the scale, or whole factors per axis.
    SDL_Point window_size(int scale) const;

    // Makes the picture's texture for the window's renderer; false (and why) when it cannot.
    bool open(SDL_Window* window, SDL_Renderer* renderer, std::string& error);
    // Lets go of the textures and of the screen last shown; the owner of the renderer calls
    // it before the renderer goes, which takes its textures with it.
    void close();
    bool opened() const { return picture_ != nullptr; }

    // Takes the screen to show; false when nothing changed and `again` does not ask for it.
    bool take(const HostScreen& screen, const HostColourTable& colours, bool again);
    // Where the picture goes in the renderer's output now; nothing when it has no size.
    std::optional<PictureTarget> target() const;
    // Draws it there, the bars around it black; `again`: the window lost what it showed.
    void draw(const PictureTarget& target, bool again);

    // What the window shows: what F12 writes (the screen itself may hold more by then, such
    // as debug text drawn after the tick).
    bool has_screen() const { return have_last_; }
    const HostScreen& screen() const { return last_screen_; }
    const HostColourTable& colours() const { return last_colours_; }

  private:
    bool fit_intermediate(int factor_x, int factor_y);
    // The picture at `target` in the window's pixels, for the software renderer; false when
    // they are not in a 32-bit format. whole_again: all of it, not only what changed.
    bool fill_window_surface(const SDL_Rect& target, bool whole_again);
    void fill_picture();

    bool integer_scale_;
    bool square_pixels_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* picture_ = nullptr;       // 320 x 200, streamed every frame
    SDL_Texture* intermediate_ = nullptr;  // the picture scaled by whole factors
    int intermediate_x_ = 0;
    int intermediate_y_ = 0;
    PictureScaler scaler_;        // software renderer: the picture at the window's size
    bool targets_ = false;        // the renderer can draw into a texture
    bool software_ = false;       // SDL's software renderer, which scales in the colour lookup
    bool picture_stale_ = false;  // the last screen is not yet in picture_
    PictureArea stale_area_;      // host pixels changed since the window's were last filled
    std::array<uint32_t, 256> lookup_{};
    // Kept to skip drawing the same picture again.
    HostScreen last_screen_{};
    HostColourTable last_colours_{};
    bool have_last_ = false;
};

}  // namespace biosrt
