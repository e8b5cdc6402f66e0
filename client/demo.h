/* The demo client: a spaceship of four sprites flown over a scrolling field of stars with the
 * direction buttons of group A; BUTTON_1 ends it. */
#ifndef BIOSRT_CLIENT_DEMO_H
#define BIOSRT_CLIENT_DEMO_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    DEMO_COLOURS = 16,
    DEMO_TILES = 13,
    DEMO_TILE_BYTES = 32, /* 8 x 8 pixels, two a byte, the left one in the high half */
};

/* 12-bit colours, loaded into every palette. */
extern const uint16_t demo_colour_table[DEMO_COLOURS];
/* The 2 x 2 MapCells that cover the layer-1 map, as the map service reads them. */
extern const uint8_t demo_map_block[4 * 2];
/* Tile 0 empty, 1-4 the map block's dots, 5-8 and 9-12 the spaceship's two poses. */
extern const uint8_t demo_tile_set[DEMO_TILES][DEMO_TILE_BYTES];

/* The start-up code biosrt_run enters: starts the runtime, sets a known display state, runs
 * demo_main and leaves through the exit path. Never returns. */
void demo_start(void);
void demo_main(void);

#ifdef __cplusplus
}
#endif

#endif /* BIOSRT_CLIENT_DEMO_H */
