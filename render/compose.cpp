// The composition pipeline, written once and instantiated for each pixel form.
#include "render/compose.hpp"

#include "render/background.hpp"

namespace biosrt {

namespace {

template <PixelForm Form>
void compose(const DisplayState& display, FrameBuffer& frame_buffer) {
    fill_background(display, frame_buffer);
}

}  // namespace

void compose_frame(const DisplayState& display, FrameBuffer& frame_buffer) {
    if (display.uses_4bpp_form()) {
        compose<PixelForm::k4bpp>(display, frame_buffer);
    } else {
        compose<PixelForm::k2bpp>(display, frame_buffer);
    }
}

}  // namespace biosrt
