/* picture: a small biosrt client that shows picture.png on the console's screen. The tiles,
 * the palettes and the map come from the picture through the manifest picture.assets and
 * biosrt_add_assets (see CMakeLists.txt), as picture.h; the client only loads them. Esc
 * ends. */
#include <biosrt/biosrt.h>
#include <biosrt/client.h>

#include "picture.h"

static void show_picture(void) {
    unsigned i;
    start_runtime();
    set_colour_mode(PICTURE_COLOUR_MODE);
    for (i = 0; i < PICTURE_PALETTE_COUNT * PICTURE_PALETTE_COLOURS; ++i) {
        client_set_palette_colour((uint16_t)(PICTURE_FIRST_PALETTE + i / PICTURE_PALETTE_COLOURS),
                                  (uint16_t)(i % PICTURE_PALETTE_COLOURS), picture_palettes[i]);
    }
    client_set_tiles_4bpp(PICTURE_FIRST_TILE, PICTURE_TILE_COUNT, picture_tiles);
    disp_set_map_block(0, 0, 0, SCENE_MAP_WIDTH, SCENE_MAP_HEIGHT, scene_map);
    disp_set_control(CONTROL_LAYER1);
    for (;;) {
        sys_wait_frames(1);
    }
}

int main(int argc, char** argv) {
    return biosrt_run(argc, argv, show_picture);
}
