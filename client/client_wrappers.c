/* The client's own wrappers over the runtime's direct routines, the display state and the
 * DOS console. */
#include <biosrt/biosrt.h>
#include <biosrt/client.h>

/* The mode byte of each ColourMode, in ColourMode order. */
static const uint8_t kModeBytes[4] = {MODE_BYTE_SHADES, MODE_BYTE_2BPP, MODE_BYTE_4BPP_PLANAR,
                                      MODE_BYTE_4BPP_PACKED};

/* The byte's index in kModeBytes becomes the ColourMode, so the table must stay in ColourMode
   order. A byte that matches no entry changes nothing. */
void client_set_mode_byte(uint16_t mode_byte) {
    for (uint16_t mode = 0; mode < 4; ++mode) {
        if (mode_byte == kModeBytes[mode]) {
            set_colour_mode(mode);
            return;
        }
    }
}

/* The mask keeps the index inside the four-entry table whatever value the runtime returns. */
uint16_t client_get_mode_byte(void) {
    return kModeBytes[get_colour_mode() & 3];
}

void client_set_palette_colour(uint16_t palette, uint16_t colour, uint16_t rgb12) {
    set_palette_colour(palette, colour, rgb12);
}

uint16_t client_get_palette_colour(uint16_t palette, uint16_t colour) {
    return get_palette_colour(palette, colour);
}

void client_clear_tiles(void) {
    biosrt_clear_tiles();
}

void client_set_tiles_4bpp(uint16_t first, uint16_t count, const void* source) {
    set_tiles_4bpp(first, count, source);
}

void client_get_tiles_4bpp(uint16_t first, uint16_t count, void* destination) {
    get_tiles_4bpp(first, count, destination);
}

/* A negative result becomes 0 and a character is cut to its low seven bits: 0xC1 returns 0x41. An
   input of 0x80 also returns 0, so callers can't tell it from a negative result. */
uint16_t client_console_key(void) {
    const int character = biosrt_console_input();
    return character < 0 ? 0 : (uint16_t)(character & 0x7F);
}

uint16_t client_get_colour_model(void) {
    return biosrt_get_colour_model();
}

void client_set_mono_model(void) {
    biosrt_set_mono_model();
}
