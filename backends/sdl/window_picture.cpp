// The window's picture: its textures, colour lookup and scaling, and where it goes.
#include "backends/sdl/window_picture.hpp"

#include <SDL.h>

#include <cmath>
#include <cstddef>
#include <cstring>

namespace biosrt {
namespace {

// The picture's height on screen: 240 for the 4:3 look, 200 with square pixels.
int shown_height(bool square_pixels) {
    return square_pixels ? kHostHeight : kHostHeight * 6 / 5;
}

// The whole vertical factor that goes with horizontal factor k: the one closest to the shape.
int integer_factor_y(int k, bool square_pixels) {
    return square_pixels ? k : (k * 6 + 2) / 5;
}

}  // namespace

PictureTarget fit_picture(int out_w, int out_h, bool integer_scale, bool square_pixels) {
    PictureTarget target;
    PictureArea& area = target.area;
    if (integer_scale) {
        // Whole factors per axis, the vertical one rounded to keep the shape closest.
        for (int k = kMaxWindowScale * 4; k >= 1; --k) {
            const int ky = integer_factor_y(k, square_pixels);
            if ((kHostWidth * k <= out_w && kHostHeight * ky <= out_h) || k == 1) {
                target.factor_x = k;
                target.factor_y = ky;
                break;
            }
        }
        area.width = kHostWidth * target.factor_x;
        area.height = kHostHeight * target.factor_y;
    } else {
        const int shape_h = shown_height(square_pixels);
        area.width = out_w;
        area.height =
            static_cast<int>(std::lround(static_cast<double>(out_w) * shape_h / kHostWidth));
        if (area.height > out_h) {
            area.height = out_h;
            area.width =
                static_cast<int>(std::lround(static_cast<double>(out_h) * kHostWidth / shape_h));
        }
        target.factor_x = (area.width + kHostWidth - 1) / kHostWidth;
        target.factor_y = (area.height + kHostHeight - 1) / kHostHeight;
    }
    area.x = (out_w - area.width) / 2;
    area.y = (out_h - area.height) / 2;
    target.bars = area.width < out_w || area.height < out_h;
    return target;
}

SDL_Rect picture_rect(const PictureTarget& target) {
    return {target.area.x, target.area.y, target.area.width, target.area.height};
}

SDL_Point WindowPicture::window_size(int scale) const {
    if (integer_scale_) {
        return {kHostWidth * scale, kHostHeight * integer_factor_y(scale, square_pixels_)};
    }
    return {kHostWidth * scale, shown_height(square_pixels_) * scale};
}

bool WindowPicture::open(SDL_Window* window, SDL_Renderer* renderer, std::string& error) {
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    targets_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    software_ = std::strcmp(info.name, "software") == 0;
    picture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 kHostWidth, kHostHeight);
    if (picture_ == nullptr) {
        error = std::string("cannot make the picture texture: ") + SDL_GetError();
        return false;
    }
    SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
    window_ = window;
    renderer_ = renderer;
    return true;
}

void WindowPicture::close() {
    if (intermediate_ != nullptr) {
        SDL_DestroyTexture(intermediate_);
        intermediate_ = nullptr;
        intermediate_x_ = intermediate_y_ = 0;
    }
    if (picture_ != nullptr) {
        SDL_DestroyTexture(picture_);
        picture_ = nullptr;
    }
    window_ = nullptr;
    renderer_ = nullptr;
    have_last_ = false;
}

bool WindowPicture::take(const HostScreen& screen, const HostColourTable& colours, bool again) {
    // A picture that did not change is not drawn again: a still screen costs next to nothing.
    // Otherwise only what changed is scaled and copied (by the software renderer).
    const PictureArea changed =
        have_last_ && colours == last_colours_ ? changed_area(screen, last_screen_) : kWholeScreen;
    if (changed.empty() && !again) {
        return false;
    }
    stale_area_ = join(stale_area_, changed);
    last_screen_ = screen;
    last_colours_ = colours;
    have_last_ = true;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        lookup_[i] = 0xFF000000u | uint32_t{widen_intensity(colours[i].red)} << 16 |
                     uint32_t{widen_intensity(colours[i].green)} << 8 |
                     widen_intensity(colours[i].blue);
    }
    picture_stale_ = true;
    return true;
}

std::optional<PictureTarget> WindowPicture::target() const {
    int out_w = 0;
    int out_h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &out_w, &out_h) != 0 || out_w <= 0 || out_h <= 0) {
        return std::nullopt;
    }
    return fit_picture(out_w, out_h, integer_scale_, square_pixels_);
}

void WindowPicture::draw(const PictureTarget& target, bool again) {
    SDL_SetRenderTarget(renderer_, nullptr);
    if (target.bars) {
        // Only bars around the picture need clearing; a software renderer pays for every pixel.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    const SDL_Rect rect = picture_rect(target);
    const bool whole =
        rect.w == kHostWidth * target.factor_x && rect.h == kHostHeight * target.factor_y;
    // The software renderer draws into the window's own pixels, which keep what they show
    // from one frame to the next: the picture is scaled in the colour lookup straight into
    // them, only where it changed, or all of it when the window lost or cleared what it
    // showed.
    if (software_ && fill_window_surface(rect, again || target.bars)) {
        return;
    }
    fill_picture();
    if (!whole && targets_ && fit_intermediate(target.factor_x, target.factor_y) &&
        SDL_SetRenderTarget(renderer_, intermediate_) == 0) {
        // Nearest-neighbour by whole factors first, so every picture pixel grows alike;
        // the remaining step to the window's size is small and smoothed.
        SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, intermediate_, nullptr, &rect);
    } else {
        SDL_RenderCopy(renderer_, picture_, nullptr, &rect);
    }
}

void WindowPicture::fill_picture() {
    if (!picture_stale_) {
        return;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(picture_, nullptr, &pixels, &pitch) != 0) {
        return;
    }
    for (int y = 0; y < kHostHeight; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
        const uint8_t* source = last_screen_.data() + y * kHostWidth;
        for (int x = 0; x < kHostWidth; ++x) {
            row[x] = lookup_[source[x]];
        }
    }
    SDL_UnlockTexture(picture_);
    picture_stale_ = false;
}

bool WindowPicture::fill_window_surface(const SDL_Rect& target, bool whole_again) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    // The lookup's values are pixels of both 32-bit formats, the alpha byte unused.
    if (surface == nullptr || (surface->format->format != SDL_PIXELFORMAT_RGB888 &&
                               surface->format->format != SDL_PIXELFORMAT_ARGB8888)) {
        return false;
    }
    if (target.w != scaler_.width() || target.h != scaler_.height() || whole_again) {
        scaler_.fit(target.w, target.h);
        stale_area_ = kWholeScreen;
    }
    // The renderer's queued drawing (the clear of the bars) goes first.
    SDL_RenderFlush(renderer_);
    if (!stale_area_.empty()) {
        const PictureArea area = scaler_.shown(stale_area_);
        uint8_t* pixels = static_cast<uint8_t*>(surface->pixels) +
                          static_cast<std::ptrdiff_t>(target.y + area.y) * surface->pitch +
                          4 * (target.x + area.x);
        scaler_.fill(last_screen_, lookup_, stale_area_, pixels, surface->pitch);
        stale_area_ = {};
    }
    return true;
}

bool WindowPicture::fit_intermediate(int factor_x, int factor_y) {
    if (intermediate_ != nullptr && factor_x == intermediate_x_ && factor_y == intermediate_y_) {
        return true;
    }
    if (intermediate_ != nullptr) {
        SDL_DestroyTexture(intermediate_);
    }
    intermediate_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                      kHostWidth * factor_x, kHostHeight * factor_y);
    if (intermediate_ == nullptr) {
        intermediate_x_ = intermediate_y_ = 0;
        return false;
    }
    SDL_SetTextureScaleMode(intermediate_, SDL_ScaleModeLinear);
    intermediate_x_ = factor_x;
    intermediate_y_ = factor_y;
    return true;
}

}  // namespace biosrt
