// The window manager check, through the X library that SDL has loaded for its X video driver.
#include "backends/sdl/window_manager.hpp"

#include <SDL_syswm.h>
#include <dlfcn.h>

namespace biosrt {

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

}  // namespace biosrt
