/* biosrt client wrappers: the small calls a client carries for what the entry table does not
 * offer: colour modes by mode byte, palette colours, 4-bit packed tiles, the tile cache, the
 * colour model and the DOS console.
 *
 * Mode bytes: 00h ColourMode 0 (monochrome shades), 80h 1 (colour, 2-bit tiles), C0h 2 (4-bit
 * planar tiles), E0h 3 (4-bit packed tiles). Link with biosrt::client. */
#ifndef BIOSRT_CLIENT_H
#define BIOSRT_CLIENT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* set_colour_mode with the ColourMode of the mode byte; any other value does nothing. */
void client_set_mode_byte(uint16_t mode_byte);
/* The mode byte of the current ColourMode (its two low bits), high byte 0. */
uint16_t client_get_mode_byte(void);

void client_set_palette_colour(uint16_t palette, uint16_t colour, uint16_t rgb12);
uint16_t client_get_palette_colour(uint16_t palette, uint16_t colour);

/* Every byte of the tile cache (512 tiles) becomes 0. */
void client_clear_tiles(void);
/* count tiles from first, in the 4-bit packed form while ColourMode is 3. */
void client_set_tiles_4bpp(uint16_t first, uint16_t count, const void* source);
void client_get_tiles_4bpp(uint16_t first, uint16_t count, void* destination);

/* The waiting console character AND 7Fh, or 0 when none is waiting (never waits). An
 * extended key comes as two calls, the first returning 0. */
uint16_t client_console_key(void);

uint16_t client_get_colour_model(void);
/* The monochrome model: ColourMode 0 from now on; set_colour_mode no longer changes it. */
void client_set_mono_model(void);

#ifdef __cplusplus
}
#endif

#endif /* BIOSRT_CLIENT_H */
