/* demo_main: loads the colours and tiles, covers layer 1 with the map block, then flies the
 * spaceship one pixel a frame, scrolling layer 1 instead at the edge of its area. */
#include <biosrt/biosrt.h>
#include <biosrt/client.h>

#include "demo.h"

enum {
    EMPTY_CELL_PALETTE_12 = 12 << MAP_CELL_PALETTE_SHIFT,
    LAYER_1 = 0,
    LAYER_2 = 1,
    PALETTES = 16,
    POSE_FRAMES = 12,
    /* The spaceship's top-left corner stays within these, so all of it stays on the picture. */
    LEFT_EDGE = 15,
    RIGHT_EDGE = 191,
    TOP_EDGE = 15,
    BOTTOM_EDGE = 111,
};

/* Palette 12 (field 4), with the window side bit set, which has no effect while the
 * sprite window is off. */
enum { POSE = 4 << SPRITE_TILE_PALETTE_SHIFT | SPRITE_TILE_OUTSIDE_WINDOW };

/* Sprite tile words of the two poses: tiles 5-8 and 9-12. */
static const uint16_t kFirstPose[4] = {POSE | 5, POSE | 6, POSE | 7, POSE | 8};
static const uint16_t kSecondPose[4] = {POSE | 9, POSE | 10, POSE | 11, POSE | 12};

static void set_up(void) {
    disp_set_control(0);
    client_clear_tiles();
    client_set_mode_byte(MODE_BYTE_4BPP_PACKED);
    for (uint16_t palette = 0; palette < PALETTES; ++palette) {
        for (uint16_t colour = 0; colour < DEMO_COLOURS; ++colour) {
            client_set_palette_colour(palette, colour, demo_colour_table[colour]);
        }
    }
    client_set_tiles_4bpp(0, DEMO_TILES, demo_tile_set);
    disp_fill_map_block(LAYER_1, 0, 0, 31, 31, EMPTY_CELL_PALETTE_12);
    for (uint16_t row = 0; row < 16; ++row) {
        for (uint16_t column = 0; column < 16; ++column) {
            disp_set_map_block(LAYER_1, 2 * column, 2 * row, 2, 2, demo_map_block);
        }
    }
    disp_fill_map_block(LAYER_2, 0, 0, 31, 31, EMPTY_CELL_PALETTE_12);
    disp_set_sprite_range(0, 4);
    disp_set_control(CONTROL_LAYER1 | CONTROL_LAYER2 | CONTROL_SPRITES);
}

void demo_main(void) {
    set_up();

    int16_t x = 103;
    int16_t y = 63;
    uint16_t scroll_x = 0;
    uint16_t scroll_y = 0;
    uint16_t frame_count = 0;
    int running = 1;

    while (running) {
        sys_wait_frames(1);

        const uint16_t phase = frame_count % (2 * POSE_FRAMES);
        frame_count = (uint16_t)(frame_count + 1);
        const uint16_t* pose = phase < POSE_FRAMES ? kSecondPose : kFirstPose;
        for (uint16_t sprite = 0; sprite < 4; ++sprite) {
            disp_set_sprite_tile(sprite, pose[sprite]);
        }

        disp_set_sprite_position(0, (uint16_t)x, (uint16_t)y);
        disp_set_sprite_position(1, (uint16_t)(x + 8), (uint16_t)y);
        disp_set_sprite_position(2, (uint16_t)x, (uint16_t)(y + 8));
        disp_set_sprite_position(3, (uint16_t)(x + 8), (uint16_t)(y + 8));

        /* Only one button alone counts: combinations move nothing. */
        switch (key_read()) {
            case BUTTON_1:
                running = 0;
                break;
            case BUTTON_A_UP:
                if (y > TOP_EDGE) {
                    --y;
                } else {
                    scroll_y = (uint16_t)(scroll_y - 1);
                    disp_set_scroll(LAYER_1, scroll_x, scroll_y);
                }
                break;
            case BUTTON_A_RIGHT:
                if (x < RIGHT_EDGE) {
                    ++x;
                } else {
                    scroll_x = (uint16_t)(scroll_x + 1);
                    disp_set_scroll(LAYER_1, scroll_x, scroll_y);
                }
                break;
            case BUTTON_A_DOWN:
                if (y < BOTTOM_EDGE) {
                    ++y;
                } else {
                    scroll_y = (uint16_t)(scroll_y + 1);
                    disp_set_scroll(LAYER_1, scroll_x, scroll_y);
                }
                break;
            case BUTTON_A_LEFT:
                if (x > LEFT_EDGE) {
                    --x;
                } else {
                    scroll_x = (uint16_t)(scroll_x - 1);
                    disp_set_scroll(LAYER_1, scroll_x, scroll_y);
                }
                break;
            default:
                break;
        }
    }
}
