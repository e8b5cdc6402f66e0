// The window is SDL's.
#include "app/window_choice.hpp"

#include "backends/sdl/sdl_backend.hpp"

namespace biosrt {

WindowBackendResult open_window_backend(const WindowOptions& options) {
    return create_sdl_backend(options);
}

}  // namespace biosrt
