/* Compiled as C11 and as C++ with every warning an error: the public headers must stay
 * valid in both languages, and their constants usable as the header's comments say. */
#include <biosrt/biosrt.h>
#include <biosrt/client.h>

/* The version's number works in #if (a name it does not define reads 0 there), its text
 * as a string literal. */
#if BIOSRT_VERSION_NUMBER < 100
#error "BIOSRT_VERSION_NUMBER is not the number of a version"
#endif

uint16_t header_check_words(void);

uint16_t header_check_words(void) {
    const uint16_t control =
        (uint16_t)(CONTROL_LAYER1 | CONTROL_LAYER2 | CONTROL_SPRITES |
                   CONTROL_LAYER2_INSIDE_WINDOW | 3 << CONTROL_BACKGROUND_SHIFT);
    const uint16_t cell = (uint16_t)(7 | 2 << MAP_CELL_PALETTE_SHIFT | MAP_CELL_HFLIP);
    const uint16_t sprite =
        (uint16_t)(9 | 1 << SPRITE_TILE_PALETTE_SHIFT | SPRITE_TILE_PRIORITY | SPRITE_TILE_VFLIP);
    const uint16_t buttons = (uint16_t)(BUTTON_A_UP | BUTTON_B_LEFT | BUTTON_QUIT);
    const uint16_t colour = (uint16_t)(15 << RGB12_RED_SHIFT | 8 << RGB12_GREEN_SHIFT);
    uint8_t keys[KEY_MAP_CODES] = {0};
    keys[KEY_MAP_BUTTON_1] = 0x39;
    return (uint16_t)(control ^ cell ^ sprite ^ buttons ^ colour ^ keys[KEY_MAP_BUTTON_1] ^
                      MODE_BYTE_4BPP_PACKED ^ FILE_TRANSFER_FAILED ^ DEBUG_TEXT_TURNED_LINES ^
                      HOST_INDEX_MODE01_WHITE ^ ORIENTATION_HORIZONTAL ^ LAYOUT_TWO_PANELS ^
                      CLOCK_FIELD_SECOND ^ DISP_GET_ORIENTATION ^ TILE_BYTES_4BPP ^
                      sizeof("biosrt " BIOSRT_VERSION));
}
