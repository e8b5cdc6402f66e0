/* biosrt client wrappers: the small calls a client carries for what the entry table does not
 * offer: colour modes by mode byte, palette colours, 4-bit tiles, the tile cache, the colour
 * model and the DOS console. Link with biosrt::client (pkg-config: biosrt gives both
 * libraries). The mode bytes and the other constants are biosrt.h's. */
#ifndef BIOSRT_CLIENT_H
#define BIOSRT_CLIENT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* set_colour_mode with the ColourMode of a mode byte (MODE_BYTE_*: 00h, 80h, C0h, E0h for
 * ColourModes 0-3); the whole 16 bits must match, and any other value does nothing. */
void client_set_mode_byte(uint16_t mode_byte);
/* The mode byte of the current ColourMode, high byte 0: MODE_BYTE_SHADES after
 * client_set_mono_model. */
uint16_t client_get_mode_byte(void);

/* set_palette_colour and get_palette_colour: a 12-bit colour (RGB12_*) of colour colour of
 * palette palette in the current ColourMode; nothing, and 0, in COLOUR_MODE_SHADES. */
void client_set_palette_colour(uint16_t palette, uint16_t colour, uint16_t rgb12);
uint16_t client_get_palette_colour(uint16_t palette, uint16_t colour);

/* Every byte of the tile cache (512 tiles) becomes 0: every tile empty. */
void client_clear_tiles(void);
/* set_tiles_4bpp and get_tiles_4bpp: count tiles from first, TILE_BYTES_4BPP bytes a tile, in
 * the planar form in ColourMode 2 and the packed form in ColourMode 3; nothing in modes 0
 * and 1. */
void client_set_tiles_4bpp(uint16_t first, uint16_t count, const void* source);
void client_get_tiles_4bpp(uint16_t first, uint16_t count, void* destination);

/* The waiting console character AND 7Fh, or 0 when none is waiting (never waits). An
 * extended key comes as two calls, the first returning 0. Keys reach the console only while
 * RuntimeFlags is not 0, and the frame tick takes one waiting key away each frame. */
uint16_t client_console_key(void);

/* 1 for the colour model, in which set_colour_mode works (the start); 0 for the monochrome
 * model. */
uint16_t client_get_colour_model(void);
/* The monochrome model: ColourMode 0 from now on; set_colour_mode no longer changes it. */
void client_set_mono_model(void);

#ifdef __cplusplus
}
#endif

#endif /* BIOSRT_CLIENT_H */
