// The window manager check, through the X library that SDL has loaded for its X video driver,
// and fullscreen by it.
#include "backends/sdl/window_manager.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

namespace biosrt {
namespace {

// True on an X display without a window manager (a bare X server, as under Xvfb); false where
// one runs or the window is not on X.
bool lacks_window_manager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    // SDL loads the library itself, so it is taken only when already there.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (xlib == nullptr) {
        return false;
    }
    const auto intern = reinterpret_cast<decltype(&XInternAtom)>(dlsym(xlib, "XInternAtom"));
    const auto get_property =
        reinterpret_cast<decltype(&XGetWindowProperty)>(dlsym(xlib, "XGetWindowProperty"));
    const auto free_data = reinterpret_cast<decltype(&XFree)>(dlsym(xlib, "XFree"));
    bool lacks = false;
    if (intern != nullptr && get_property != nullptr && free_data != nullptr) {
        // A window manager that carries out fullscreen requests names its check window on the
        // root window.
        Display* display = info.info.x11.display;
        const Atom check = intern(display, "_NET_SUPPORTING_WM_CHECK", True);
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long left = 0;
        unsigned char* data = nullptr;
        lacks = check == None ||
                get_property(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                             &type, &format, &items, &left, &data) != Success ||
                items == 0;
        if (data != nullptr) {
            free_data(data);
        }
    }
    dlclose(xlib);
    return lacks;
#else
    (void)window;
    return false;
#endif
}

}  // namespace

void WindowFullscreen::follow(SDL_Window* window, bool made_fullscreen) {
    window_ = window;
    no_window_manager_ = lacks_window_manager(window);
    covering_monitor_ = false;
    if (made_fullscreen && no_window_manager_) {
        // Taken back before the window shows: without a window manager it covers the monitor
        // itself.
        SDL_SetWindowFullscreen(window, 0);
    }
}

bool WindowFullscreen::on() const {
    return covering_monitor_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void WindowFullscreen::set(bool fullscreen) {
    if (!no_window_manager_) {
        SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        return;
    }
    if (fullscreen == covering_monitor_) {
        return;
    }
    // Nothing carries out SDL's fullscreen request here, and SDL would take the window for
    // the monitor's size while it keeps its own: the window itself covers the monitor
    // instead, so the size SDL draws for is the size it has.
    SDL_Rect monitor;
    if (fullscreen && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &monitor) == 0) {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_SetWindowPosition(window_, monitor.x, monitor.y);
        SDL_SetWindowSize(window_, monitor.w, monitor.h);
        covering_monitor_ = true;
    } else if (!fullscreen) {
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        covering_monitor_ = false;
    }
}

}  // namespace biosrt
