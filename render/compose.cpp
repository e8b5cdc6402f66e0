// The composition pipeline, written once and instantiated for each pixel form.
#include "render/compose.hpp"

#include <memory>

#include "render/background.hpp"
#include "render/layers_on_fill.hpp"
#include "render/sprites.hpp"
#include "render/tile_layer.hpp"
#include "render/window_marks.hpp"

namespace biosrt {

namespace {

// With neither window in use both window passes clear the mask bit everywhere, which changes
// nothing where the background left it clear and the layers do not set it: in the 4bpp form
// they never write the flag byte's mask bit. (In 2bpp a layer writes whole bytes, and a tile
// byte above the colour bits can carry the mask bit into them.)
template <PixelForm Form>
bool marks_change_nothing(const DisplayState& display) {
    const uint16_t layer2_window = display.control & CONTROL_LAYER2_WINDOW_MASK;
    const auto background_flags = static_cast<uint8_t>(background_pixel(display) >> 8);
    return Form == PixelForm::k4bpp && (display.control & kControlSpriteWindow) == 0 &&
           layer2_window != CONTROL_LAYER2_INSIDE_WINDOW &&
           layer2_window != CONTROL_LAYER2_OUTSIDE_WINDOW && (background_flags & kMaskBit) == 0;
}

// Layer 2 and the window marks after layer 1, as the ControlWord asks.
template <PixelForm Form>
void draw_layer2_and_marks(const DisplayState& display, LayerPlanes& planes,
                           FrameBuffer& frame_buffer, bool layer2, bool sprites, bool marks) {
    if (layer2 && sprites && marks) {
        draw_layer2_between_windows<Form>(display, planes, frame_buffer);
    } else if (layer2) {
        if (marks) {
            mark_layer2_window<Form>(display, frame_buffer);
        }
        draw_layer2<Form>(display, planes, frame_buffer);
    } else if (sprites && marks) {
        mark_sprite_window<Form>(display, frame_buffer);
    }
}

template <PixelForm Form>
void compose(const DisplayState& display, LayerPlanes& planes, FrameBuffer& frame_buffer) {
    const bool layer1 = (display.control & kControlLayer1) != 0;
    const bool layer2 = (display.control & kControlLayer2) != 0;
    const bool sprites = (display.control & kControlSprites) != 0;
    const bool marks = !marks_change_nothing<Form>(display);
    if (layer1 && layer2 && sprites && marks) {
        fill_with_layers_between_windows<Form>(display, planes, frame_buffer);
    } else {
        if (layer1) {
            fill_with_layer1<Form>(display, planes, frame_buffer);
        } else {
            fill_background(display, frame_buffer);
        }
        draw_layer2_and_marks<Form>(display, planes, frame_buffer, layer2, sprites, marks);
    }
    if (sprites) {
        draw_sprites<Form>(display, frame_buffer);
    }
}

}  // namespace

void compose_frame(const DisplayState& display, LayerPlanes& planes, FrameBuffer& frame_buffer) {
    if (display.uses_4bpp_form()) {
        compose<PixelForm::k4bpp>(display, planes, frame_buffer);
    } else {
        compose<PixelForm::k2bpp>(display, planes, frame_buffer);
    }
}

void compose_frame(const DisplayState& display, FrameBuffer& frame_buffer) {
    const auto planes = std::make_unique<LayerPlanes>();
    compose_frame(display, *planes, frame_buffer);
}

}  // namespace biosrt
