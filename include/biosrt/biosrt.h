/* biosrt: the console's system services for a client program written in C or C++.
 *
 * Every 16-bit argument and result is uint16_t; an argument marked "low byte" uses only the
 * low byte of its 16-bit value. Addresses are plain pointers: const void * for what the
 * runtime reads, void * for what it fills, const char * for file names and texts. A null
 * pointer is no buffer: nothing is read from it or written through it.
 *
 * A client hands its start-up code to biosrt_run(), which parses the host options, creates
 * the runtime and its backend, and calls the start-up code, which starts the runtime first
 * (see "Running a program" for the whole life cycle). Every way out of the program
 * (exit_program, the quit button, fatal_stop, an unsupported system service, the start-up
 * code returning) ends in biosrt_run, which then returns 0. A way out unwinds through the
 * client's own frames, so C sources are built with -fexceptions (the CMake package and
 * pkg-config add it). Outside biosrt_run no runtime is bound: the entries that need it do
 * nothing and return 0 (save_screenshot returns FILE_NOT_OPENED, biosrt_console_input -1),
 * the memory files still work, and exit_program and fatal_stop just end the process with exit
 * code 0.
 *
 * The picture: a 224 x 144 LCD of two tile layers of 32 x 32 cells (8 x 8 pixel tiles, the
 * maps wrap at 256 pixels) and 128 sprites of one tile each. A change to the display shows
 * from the next frame tick's composition on, and reaches the screen one tick after that. */
#ifndef BIOSRT_BIOSRT_H
#define BIOSRT_BIOSRT_H

#include <stdint.h>

/* The version of biosrt this header belongs to, as text and as one number for #if:
 * MAJOR * 10000 + MINOR * 100 + PATCH, so 1.2.3 is 10203. */
#define BIOSRT_VERSION "0.1.0"
#define BIOSRT_VERSION_NUMBER 100

#ifdef __cplusplus
#define BIOSRT_NORETURN [[noreturn]]
extern "C" {
#else
#define BIOSRT_NORETURN _Noreturn
#endif

/* ==== Constants ==== */

/* The sizes of the console's display. */
enum {
    LCD_WIDTH = 224,  /* picture columns */
    LCD_HEIGHT = 144, /* picture rows */
    TILE_COUNT = 512, /* tile numbers 0-511 */
    SPRITE_COUNT = 128,
    MAP_WIDTH = 32, /* cells per map row; cell (x, y) is y * 32 + x */
    MAP_HEIGHT = 32,
    /* Bytes of one 8 x 8 tile in each pattern format; rows top to bottom, bit 7 of a pattern
     * byte is the leftmost pixel. */
    TILE_BYTES_1BPP = 8, /* one byte a row: set bits foreground, clear bits background */
    /* Two planes: a plane 0 byte, then a plane 1 byte a row; a pixel's colour is
     * p0 + 2 x p1, p0 and p1 its bits in the two bytes. */
    TILE_BYTES_2BPP = 16,
    /* Planar (COLOUR_MODE_4BPP_PLANAR): four bytes a row, planes 0, 1, 2, 3; a pixel's colour
     * is p0 + 2 x p1 + 4 x p2 + 8 x p3. Packed (COLOUR_MODE_4BPP_PACKED): four bytes a row,
     * two pixels a byte, the left pixel in the high nibble (bits 4-7), its right neighbour in
     * the low one. */
    TILE_BYTES_4BPP = 32
};

/* KeyWord: one bit a button, as key_read and wait_button_press return it. The keys are those
 * of the default key map of layout 0 (horizontal); the vertical map of the turned layouts is
 * given second where it differs. Bits 0 and 12-14 are never set. */
enum {
    BUTTON_1 = 0x0002,       /* Space */
    BUTTON_2 = 0x0004,       /* Enter */
    BUTTON_3 = 0x0008,       /* Right Shift */
    BUTTON_A_UP = 0x0010,    /* E; vertical: Left arrow */
    BUTTON_A_RIGHT = 0x0020, /* D; vertical: Up arrow */
    BUTTON_A_DOWN = 0x0040,  /* X; vertical: Right arrow */
    BUTTON_A_LEFT = 0x0080,  /* S; vertical: Down arrow */
    BUTTON_B_UP = 0x0100,    /* Up arrow; vertical: S */
    BUTTON_B_RIGHT = 0x0200, /* Right arrow; vertical: E */
    BUTTON_B_DOWN = 0x0400,  /* Down arrow; vertical: D */
    BUTTON_B_LEFT = 0x0800,  /* Left arrow; vertical: X */
    BUTTON_GROUP_A = 0x00F0, /* the four directions of group A */
    BUTTON_GROUP_B = 0x0F00, /* the four directions of group B */
    /* Esc in both maps: ends the program at the next frame tick unless RuntimeFlags has
     * RUNTIME_FLAG_KEEP_RUNNING_ON_QUIT. */
    BUTTON_QUIT = 0x8000
};

/* The order of the eleven scan codes that set_key_map and set_layout take. The quit button is
 * not among them: it stays on Esc. */
enum {
    KEY_MAP_A_UP = 0,
    KEY_MAP_A_DOWN = 1,
    KEY_MAP_A_RIGHT = 2,
    KEY_MAP_A_LEFT = 3,
    KEY_MAP_B_UP = 4,
    KEY_MAP_B_DOWN = 5,
    KEY_MAP_B_RIGHT = 6,
    KEY_MAP_B_LEFT = 7,
    KEY_MAP_BUTTON_2 = 8,
    KEY_MAP_BUTTON_1 = 9,
    KEY_MAP_BUTTON_3 = 10,
    KEY_MAP_CODES = 11
};

/* RuntimeFlags, the byte of set_runtime_flags; every runtime start sets it to
 * RUNTIME_FLAGS_DEFAULT. Value 0 hands every scan code on to the PC's own keyboard handler as
 * 00h, so the console input sees no keys; any other value hands them on unchanged. */
enum {
    RUNTIME_FLAGS_DEFAULT = 0x01,
    RUNTIME_FLAG_KEEP_RUNNING_ON_QUIT = 0x02 /* BUTTON_QUIT is a button like the others */
};

/* ControlWord, as disp_set_control takes it and disp_get_control returns it. */
enum {
    CONTROL_LAYER1 = 0x0001,
    CONTROL_LAYER2 = 0x0002,
    CONTROL_SPRITES = 0x0004,
    /* Sprites are drawn inside or outside the sprite window, as SPRITE_TILE_OUTSIDE_WINDOW of
     * each says; without this bit the sprite window plays no part. */
    CONTROL_SPRITE_WINDOW = 0x0008,
    /* Bits 4-5, the layer-2 window mode: 0 or 1 no window, these two as named. */
    CONTROL_LAYER2_WINDOW_MASK = 0x0030,
    CONTROL_LAYER2_INSIDE_WINDOW = 0x0020,  /* layer 2 shown only inside its window */
    CONTROL_LAYER2_OUTSIDE_WINDOW = 0x0030, /* layer 2 shown only outside it */
    /* Bits 8-15, the background where no layer or sprite pixel is drawn. In
     * COLOUR_MODE_SHADES bits 8-10 pick a ShadeMap entry (0-7); in the colour modes bits 8-9
     * pick the colour and bits 12-15 the palette (in the 4-bit modes, palette * 4 + colour
     * picks one of the first 64 colours of the 256). */
    CONTROL_BACKGROUND_SHIFT = 8,
    CONTROL_BACKGROUND_SHADE_MASK = 0x0700,
    CONTROL_BACKGROUND_COLOUR_MASK = 0x0300,
    CONTROL_BACKGROUND_PALETTE_SHIFT = 12,
    CONTROL_BACKGROUND_PALETTE_MASK = 0xF000
};

/* MapCell: one cell of a tile map. */
enum {
    MAP_CELL_TILE_MASK = 0x01FF, /* bits 0-8, tile 0-511 */
    MAP_CELL_PALETTE_SHIFT = 9,  /* bits 9-12, palette 0-15 */
    MAP_CELL_PALETTE_MASK = 0x1E00,
    MAP_CELL_BIT13 = 0x2000, /* kept and read back; the picture ignores it */
    MAP_CELL_HFLIP = 0x4000, /* the tile's rows read right to left */
    MAP_CELL_VFLIP = 0x8000  /* the tile read bottom to top */
};

/* SpriteTileWord: the tile and attributes of a sprite. Sprites use palettes 8-15: the palette
 * drawn is 8 + the field, so in ColourModes 0 and 1 colour 0 is drawn in palettes 8-11 (fields
 * 0-3) and transparent in 12-15 (fields 4-7). Where sprites overlap, the lower-numbered one is
 * in front. */
enum {
    SPRITE_TILE_NUMBER_MASK = 0x01FF, /* bits 0-8, tile 0-511 */
    SPRITE_TILE_PALETTE_SHIFT = 9,    /* bits 9-11, the palette field 0-7: palette 8-15 */
    SPRITE_TILE_PALETTE_MASK = 0x0E00,
    /* With CONTROL_SPRITE_WINDOW: set, drawn only outside the sprite window; clear, only
     * inside it. */
    SPRITE_TILE_OUTSIDE_WINDOW = 0x1000,
    /* Set: in front of layer 2. Clear: drawn only where layer 2 left no pixel. */
    SPRITE_TILE_PRIORITY = 0x2000,
    SPRITE_TILE_HFLIP = 0x4000,
    SPRITE_TILE_VFLIP = 0x8000
};

/* ColourMode (set_colour_mode, get_colour_mode) and the mode byte of each, as
 * client_set_mode_byte and client_get_mode_byte take and give it. Colour numbers run 0-3 in
 * modes 0 and 1, 0-15 in modes 2 and 3. Colour 0 is transparent in every palette of modes 2
 * and 3; in modes 0 and 1 in palettes 4-7 and 12-15 only. */
enum {
    COLOUR_MODE_SHADES = 0,       /* monochrome: shade palettes, ShadeMap, shade colours */
    COLOUR_MODE_2BPP = 1,         /* 16 palettes of 4 12-bit colours */
    COLOUR_MODE_4BPP_PLANAR = 2,  /* 16 palettes of 16; 4-bit tiles in four planes */
    COLOUR_MODE_4BPP_PACKED = 3,  /* the same picture; 4-bit tiles two pixels a byte */
    MODE_BYTE_SHADES = 0x00,      /* COLOUR_MODE_SHADES */
    MODE_BYTE_2BPP = 0x80,        /* COLOUR_MODE_2BPP */
    MODE_BYTE_4BPP_PLANAR = 0xC0, /* COLOUR_MODE_4BPP_PLANAR */
    MODE_BYTE_4BPP_PACKED = 0xE0  /* COLOUR_MODE_4BPP_PACKED */
};

/* A 12-bit colour: bits 8-11 red, 4-7 green, 0-3 blue, 0-15 each; bits 12-15 are ignored. */
enum { RGB12_RED_SHIFT = 8, RGB12_GREEN_SHIFT = 4, RGB12_BLUE_SHIFT = 0 };

/* The word of disp_set_1bpp_colours: the colour numbers (0-3) a 1-bit upload gives set and
 * clear bits. Bits 4-15 are ignored, and read back as 0. */
enum {
    COLOURS_1BPP_FOREGROUND_MASK = 0x0003, /* bits 0-1, for bits that are 1; at start 3 */
    COLOURS_1BPP_BACKGROUND_SHIFT = 2,     /* bits 2-3, for bits that are 0; at start 0 */
    COLOURS_1BPP_BACKGROUND_MASK = 0x000C
};

/* Output layouts (set_layout) and the orientation codes (disp_set_orientation,
 * disp_get_orientation). */
enum {
    LAYOUT_UPRIGHT = 0,       /* the picture upright in the middle of the screen */
    LAYOUT_TURNED = 1,        /* turned a quarter counter-clockwise, one column in eight left out */
    LAYOUT_TWO_PANELS = 2,    /* turned, every column shown over two panels; 3 is the same */
    ORIENTATION_VERTICAL = 2, /* LAYOUT_TURNED, with the vertical key map */
    ORIENTATION_HORIZONTAL = 4 /* LAYOUT_UPRIGHT, with the horizontal key map */
};

/* The debug text grid of debug_print in each layout; layouts 2 and 3 show no text. Upright,
 * lines 0-3 lie above the picture and 4-7 below it; turned, lines 0-13 left of it and 14-27
 * right of it. */
enum {
    DEBUG_TEXT_UPRIGHT_COLUMNS = 53,
    DEBUG_TEXT_UPRIGHT_LINES = 8,
    DEBUG_TEXT_TURNED_COLUMNS = 33,
    DEBUG_TEXT_TURNED_LINES = 28
};

/* Host colour indexes, as debug_print takes them. The host colour table differs by ColourMode:
 * - COLOUR_MODE_SHADES and COLOUR_MODE_2BPP: indexes 0-15 are the fixed colours named here,
 *   HOST_INDEX_MODE01_PICTURE + palette * 4 + colour (0-3) the picture's colours.
 * - COLOUR_MODE_4BPP_PLANAR and COLOUR_MODE_4BPP_PACKED: there are no fixed colours; every
 *   index is palette << HOST_INDEX_MODE23_PALETTE_SHIFT | colour (0-15) of the picture's
 *   colours, so the names below give colours of palette 0 (HOST_INDEX_MODE01_YELLOW is colour
 *   3 of palette 0, whatever set_palette_colour gave it). A client in these modes sets the
 *   colours of its text with set_palette_colour and passes their indexes.
 * In every mode index 0 is the cleared screen around the picture and 0Fh the border. */
enum {
    HOST_INDEX_MODE01_BLACK = 0x00,
    HOST_INDEX_MODE01_RED = 0x01,
    HOST_INDEX_MODE01_ORANGE = 0x02,
    HOST_INDEX_MODE01_YELLOW = 0x03,
    HOST_INDEX_MODE01_LIME = 0x04,
    HOST_INDEX_MODE01_GREEN = 0x05,
    HOST_INDEX_MODE01_SPRING_GREEN = 0x06,
    HOST_INDEX_MODE01_CYAN = 0x07,
    HOST_INDEX_MODE01_AZURE = 0x08,
    HOST_INDEX_MODE01_BLUE = 0x09,
    HOST_INDEX_MODE01_VIOLET = 0x0A,
    HOST_INDEX_MODE01_MAGENTA = 0x0B,
    HOST_INDEX_MODE01_ROSE = 0x0C,
    HOST_INDEX_MODE01_DARK_GREY = 0x0D,
    HOST_INDEX_MODE01_GREY = 0x0E,
    HOST_INDEX_MODE01_WHITE = 0x0F,
    HOST_INDEX_MODE01_PICTURE = 0x40,
    HOST_INDEX_MODE23_PALETTE_SHIFT = 4
};

/* The status of save_memory, load_memory and save_screenshot. */
enum {
    FILE_DONE = 0x0000,
    FILE_NOT_OPENED = 0xFFFF,     /* the file could not be created or opened: no byte moved */
    FILE_TRANSFER_FAILED = 0xFFFE /* a write, read or close failed, or moved fewer bytes */
};

/* clock_read_field's field numbers, which are also the byte offsets of clock_read_record's
 * record. Plain binary, not BCD. */
enum {
    CLOCK_FIELD_YEAR = 0, /* year - 2000 in 16 bits (0FFFFh for 1999); its low byte in the record */
    CLOCK_FIELD_MONTH = 1,   /* 1-12 */
    CLOCK_FIELD_DAY = 2,     /* 1-31 */
    CLOCK_FIELD_WEEKDAY = 3, /* 0 Sunday to 6 Saturday */
    CLOCK_FIELD_HOUR = 4,    /* 0-23 */
    CLOCK_FIELD_MINUTE = 5,  /* 0-59 */
    CLOCK_FIELD_SECOND = 6,  /* 0-59 */
    CLOCK_RECORD_BYTES = 7,
    OWNER_RECORD_BYTES = 22 /* sys_copy_owner_record: a 16-byte name, then six bytes */
};

/* Function numbers (AH) of the services reached through the dispatchers below. */
enum {
    DISP_SET_CONTROL = 0x00,
    DISP_GET_CONTROL = 0x01,
    DISP_SET_TILES_1BPP = 0x02,
    DISP_SET_TILES_2BPP = 0x03,
    DISP_GET_TILES_2BPP = 0x04,
    DISP_SET_1BPP_COLOURS = 0x05,
    DISP_GET_1BPP_COLOURS = 0x06,
    DISP_SET_MAP_BLOCK = 0x07,
    DISP_GET_MAP_BLOCK = 0x08,
    DISP_FILL_MAP_BLOCK = 0x09,
    DISP_MODIFY_MAP_BLOCK = 0x0A,
    DISP_SET_SPRITE_RANGE = 0x0B,
    DISP_SET_SPRITE_TILE = 0x0C,
    DISP_GET_SPRITE_TILE = 0x0D,
    DISP_SET_SPRITE_POSITION = 0x0E,
    DISP_GET_SPRITE_POSITION = 0x0F,
    DISP_SET_SPRITE = 0x10,
    DISP_GET_SPRITE = 0x11,
    DISP_SET_SPRITE_BLOCK = 0x12,
    DISP_SET_SCROLL = 0x13,
    DISP_GET_SCROLL = 0x14,
    DISP_SET_LAYER2_WINDOW = 0x15,
    DISP_GET_LAYER2_WINDOW = 0x16,
    DISP_SET_SPRITE_WINDOW = 0x17,
    DISP_GET_SPRITE_WINDOW = 0x18,
    DISP_SET_SHADE_PALETTE = 0x19,
    DISP_GET_SHADE_PALETTE = 0x1A,
    DISP_SET_SHADE_MAP = 0x1B,
    DISP_GET_SHADE_MAP = 0x1C,
    DISP_SET_ORIENTATION = 0x1D,
    DISP_GET_ORIENTATION = 0x1E,
    KEY_READ = 0x00,
    SYS_WAIT_FRAMES = 0x02,
    SYS_READ_TICKS = 0x03,
    SYS_COPY_OWNER_RECORD = 0x0A,
    SYS_READ_FIXED_WORD = 0x12,
    CLOCK_READ_FIELD = 0x02,
    CLOCK_READ_RECORD = 0x04
};

/* ==== Running a program ==== */

/* What biosrt_run returns. A main that returns it as its exit status maps
 * BIOSRT_RUN_INFO_PRINTED to 0 and skips what it does after a run (a save, a report).
 * In a window the program runs in a process of its own, started again from the same
 * executable, whose biosrt_run returns these to its main; in the process the program was
 * started in, which keeps the window, biosrt_run does not return once that process started:
 * it ends the process with the status the program's process ended with, or, when the program
 * crashed (died of signal N, such as SIGSEGV or SIGABRT), with 128 + N once the window,
 * which keeps the crash's picture, is closed. What main does before biosrt_run it does in
 * both processes. */
enum {
    BIOSRT_RUN_ENDED = 0,         /* the program ended by a way out (an end signal included) */
    BIOSRT_RUN_FAILED = 1,        /* a screen or state dump, the trace or the key recording it
                                   * was asked for could not be written, no window could be
                                   * opened where one was wanted, or the standard output
                                   * (closed, full) refused --help or --version */
    BIOSRT_RUN_USAGE_ERROR = 2,   /* a bad option, value, key script, key file or pad map, an
                                   * output that cannot be written or lies on a standard stream
                                   * closed at the start, or two uses of one file: one line on
                                   * stderr, before anything starts */
    BIOSRT_RUN_CLIENT_ERROR = 3,  /* the client called an entry before start_runtime: one line
                                   * on stderr naming it; no dump is written */
    BIOSRT_RUN_EXPECT_FAILED = 4, /* all else went well, but an expect of the key script did
                                   * not pass: a line on stderr for each */
    BIOSRT_RUN_INFO_PRINTED = -1  /* --help or --version printed; client_start never ran */
};

/* The life cycle of a client: main calls biosrt_run, which parses the host options in argv
 * (see --help), creates the runtime and the backend and calls client_start. client_start
 * first calls start_runtime (or biosrt_start_runtime with its start words), which switches to
 * the 320 x 200 screen, draws the border and hooks the keyboard; only then does the program
 * run, calling the services and waiting for frames with sys_wait_frames. Before that start
 * only biosrt_program_segment_prefix, exit_program, fatal_stop, save_memory, load_memory and
 * the reserved entries may be called: any other entry ends the run with
 * BIOSRT_RUN_CLIENT_ERROR. The program ends by a way out (exit_program, the quit button,
 * fatal_stop, an unsupported system service, client_start returning, an end signal, the
 * --frames limit), and biosrt_run returns one of the BIOSRT_RUN_* values above. Called
 * again from inside a run, biosrt_run refuses: one line on stderr and 2, the run under way
 * untouched (its services keep answering). A window wanted, a client loads the window module
 * from its run path (which the CMake package and pkg-config point at the package's
 * lib/biosrt/), never from beside itself, or the file BIOSRT_WINDOW_MODULE names; a module that
 * another user could have written or put in place is refused with BIOSRT_RUN_FAILED. */
int biosrt_run(int argc, char** argv, void (*client_start)(void));

/* ==== Calls by group and function number ==== */

/* The registers of a service call. On return *regs holds exactly what the dispatcher gives
 * back: AX to DI from the group's block, DS and ES as the caller set them. buffer is what
 * DS:DX addresses (NULL when the service takes no buffer). */
typedef struct ServiceRegisters {
    uint16_t ax, bx, cx, dx, si, di, ds, es;
} ServiceRegisters;

/* Run the service of function number AH (the *_* constants above) of a group. A function
 * number without a service does nothing; an unsupported system service ends the program with
 * "UNSUPPORTED BIOS:" and its name. A null regs does nothing. */
void dispatch_display(ServiceRegisters* regs, void* buffer);
void dispatch_key(ServiceRegisters* regs, void* buffer);
void dispatch_system(ServiceRegisters* regs, void* buffer);
void dispatch_clock(ServiceRegisters* regs, void* buffer);

/* ==== Display: control word, tiles, maps ==== */

/* Stores all 16 bits of the ControlWord (CONTROL_*); no bit is tested. */
void disp_set_control(uint16_t control);
/* The ControlWord as last set (0 at start). */
uint16_t disp_get_control(void);

/* Upload count tiles from tile first, TILE_BYTES_2BPP (or TILE_BYTES_1BPP) bytes a tile. A
 * first tile of 512 or more does nothing; a run stops after tile 511 and reads no further. The
 * 1-bit form gives set bits and clear bits the colour numbers of disp_set_1bpp_colours.
 * Both work in every ColourMode and give colour numbers 0-3. */
void disp_set_tiles_2bpp(uint16_t first, uint16_t count, const void* data);
void disp_set_tiles_1bpp(uint16_t first, uint16_t count, const void* data);
/* Reads count tiles from first back in the 2-plane form, 16 bytes a tile; colour numbers above
 * 3 read back modulo 4. The same limits as the upload. */
void disp_get_tiles_2bpp(uint16_t first, uint16_t count, void* buffer);
/* The colour numbers of 1-bit uploads, COLOURS_1BPP_*; at start 3 (foreground), 0. */
void disp_set_1bpp_colours(uint16_t colours);
uint16_t disp_get_1bpp_colours(void);

/* The map blocks. layer (low byte): 0 is layer 1, any other value layer 2. x, y, width,
 * height: low bytes, in cells. The block starts at cell y * 32 + x and walks width cells a row
 * for height rows, each row 32 cells after the one above; a row that passes column 31 goes on
 * at column 0 of the next map row, and nothing is clipped to the screen. Cells past the last
 * (1023) are dropped on a write and read back as 0. Width or height 0 touches nothing. cells
 * and buffer hold width * height MapCells (MAP_CELL_*), row by row, little-endian. */
void disp_set_map_block(uint16_t layer, uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                        const void* cells);
void disp_get_map_block(uint16_t layer, uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                        void* buffer);
/* Every cell of the block becomes cell. */
void disp_fill_map_block(uint16_t layer, uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                         uint16_t cell);
/* Every cell of the block becomes (cell AND keep_mask) OR set_bits. */
void disp_modify_map_block(uint16_t layer, uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                           uint16_t set_bits, uint16_t keep_mask);
/* Cell (x, y) of the layer's map (low bytes); writes no memory. */
uint16_t disp_get_map_cell(uint16_t layer, uint16_t x, uint16_t y);

/* ==== Display: sprites ==== */

/* Draws sprites first to first + count - 1, the highest number first so the lowest is in
 * front; numbers past 127 are not drawn. Every runtime start sets the range to none. */
void disp_set_sprite_range(uint16_t first, uint16_t count);
/* A sprite's SpriteTileWord (SPRITE_TILE_*). Sprite numbers 128 and above: a set changes
 * nothing, a get returns 0; so for every sprite entry below. */
void disp_set_sprite_tile(uint16_t sprite, uint16_t tile_word);
uint16_t disp_get_sprite_tile(uint16_t sprite);
/* The top-left pixel of the sprite on the picture, x and y low bytes; 248-255 stand for -8 to
 * -1, so a sprite can stand partly off the left or top edge. */
void disp_set_sprite_position(uint16_t sprite, uint16_t x, uint16_t y);
/* The position as x in the low byte, y in the high byte. */
uint16_t disp_get_sprite_position(uint16_t sprite);
/* The tile word and the position of a sprite in one call. */
void disp_set_sprite(uint16_t sprite, uint16_t tile_word, uint16_t x, uint16_t y);
/* count records of 4 bytes for sprites first on: the tile word little-endian, then y, then x.
 * Records that would fall past sprite 127 are not read. */
void disp_set_sprite_block(uint16_t first, uint16_t count, const void* records);

/* ==== Display: scroll, windows, line overrides ==== */

/* The picture pixel of the layer's 256 x 256 map shown at the top-left corner of the screen;
 * layer as for the map blocks, x and y low bytes. */
void disp_set_scroll(uint16_t layer, uint16_t x, uint16_t y);
/* The windows, in picture pixels (low bytes). A pixel is inside when left <= x < left + width
 * and top <= y < top + height, the sums taken modulo 256: an edge that passes 255 wraps and
 * leaves no column (or line) inside. The layer-2 window acts through
 * CONTROL_LAYER2_WINDOW_MASK, the sprite window through CONTROL_SPRITE_WINDOW. */
void disp_set_layer2_window(uint16_t left, uint16_t top, uint16_t width, uint16_t height);
void disp_set_sprite_window(uint16_t left, uint16_t top, uint16_t width, uint16_t height);
/* Per-line scroll for the screen line line (low byte, 0-143): from this line on layer 1 scrolls
 * to layer1_x and shows picture line layer1_y (counting on from it), layer 2 likewise; 0xFFFF
 * leaves a value as it runs. active (low byte) 0 switches the line's entry off. active 0 with
 * line 0xFF clears every line; other lines of 144 and above change nothing. Every runtime
 * start clears all lines. */
void set_line_override(uint16_t active, uint16_t line, uint16_t layer1_x, uint16_t layer1_y,
                       uint16_t layer2_x, uint16_t layer2_y);

/* ==== Display: shades, orientation ==== */

/* Shade palette palette (0-15): four nibbles, colour 0 in bits 0-3, each a shade number 0-7
 * (the nibble's top bit is ignored). Palettes above 15: a set changes nothing, a get
 * returns 0. At start every palette is 6420h. */
void disp_set_shade_palette(uint16_t palette, uint16_t shades);
uint16_t disp_get_shade_palette(uint16_t palette);
/* The ShadeMap: the shade level (0 lightest to 15 black) of each shade number, one nibble
 * each, numbers 0-3 in low and 4-7 in high. At start 6420h, 0ECA8h. */
void disp_set_shade_map(uint16_t low, uint16_t high);
/* Numbers 0-3 in the low word, 4-7 in the high word. */
uint32_t disp_get_shade_map(void);
/* (code AND 6) = ORIENTATION_HORIZONTAL selects LAYOUT_UPRIGHT, any other code LAYOUT_TURNED;
 * then as set_layout with the layout's default key map. */
void disp_set_orientation(uint16_t code);
/* ORIENTATION_HORIZONTAL in layout 0, ORIENTATION_VERTICAL in any other. */
uint16_t disp_get_orientation(void);

/* ==== Display: colours and tiles by direct routine ==== */

/* Sets the ColourMode (COLOUR_MODE_*, 0 at start). Values above 3 are ignored, as is every
 * value after client_set_mono_model. */
void set_colour_mode(uint16_t mode);
/* The ColourMode; 0 after client_set_mono_model. */
uint16_t get_colour_mode(void);
/* A 12-bit colour (RGB12_*) of a palette: palette AND 15, colour AND 3 in COLOUR_MODE_2BPP,
 * AND 15 in the 4-bit modes. The table is that of the current mode: colours set in mode 1 are
 * not seen in modes 2 and 3. In COLOUR_MODE_SHADES the set does nothing and the get
 * returns 0. */
void set_palette_colour(uint16_t palette, uint16_t colour, uint16_t rgb12);
uint16_t get_palette_colour(uint16_t palette, uint16_t colour);
/* count tiles from first in the 4-bit form of the current mode, TILE_BYTES_4BPP a tile:
 * planar in COLOUR_MODE_4BPP_PLANAR, packed in COLOUR_MODE_4BPP_PACKED; in modes 0 and 1 they
 * do nothing. Tile limits as disp_set_tiles_2bpp. */
void set_tiles_4bpp(uint16_t first, uint16_t count, const void* data);
void get_tiles_4bpp(uint16_t first, uint16_t count, void* buffer);
/* The colours of the 16 shade levels: 64 bytes, for each level red, green, blue (0-63) and a
 * byte that is not read. Level 0 is lightest. */
void set_shade_rgb_table(const void* table);

/* ==== Screen layout and keys ==== */

/* The output layout (LAYOUT_*): layout AND 3 takes effect, 3 acting as 2. key_map: the
 * KEY_MAP_CODES scan codes of the buttons, or NULL for the default map, which is the
 * horizontal one for layout 0 and the vertical one otherwise (any value of which AND 7FFFh is
 * not 0, such as 4, picks the vertical map). Clears the screen, debug text included, and draws
 * the border of the layout; the picture returns at the next frame tick. */
void set_layout(uint16_t layout, const void* key_map);
/* Loads KEY_MAP_CODES set-1 make codes (KEY_MAP_* order; bit 7 is cleared) as the keys of the
 * buttons; NULL changes nothing. A code of 00h or 80h leaves its button without a key: it
 * matches no scan code (neither 00h nor 80h), and the other buttons' keys press and release
 * theirs as before. */
void set_key_map(const void* key_map);
/* RuntimeFlags (RUNTIME_FLAG*): the low byte of flags. */
void set_runtime_flags(uint16_t flags);
/* The last scan code byte the keyboard delivered (prefix bytes and releases too), 0 at
 * start. */
uint16_t get_last_scan_code(void);

/* ==== Key group ==== */

/* The KeyWord (BUTTON_*) latched at the last frame tick: every call between two ticks returns
 * the same. A client that polls without waiting gets a frame tick at every 6000th call. */
uint16_t key_read(void);
/* Runs frame ticks until no button is held, then until one is, and returns the KeyWord then
 * held without BUTTON_QUIT; at least two ticks. */
uint16_t wait_button_press(void);

/* ==== System group ==== */

/* Runs frames frame ticks (0: none); any of them may end the program by BUTTON_QUIT. This is
 * how a client waits for the next frame. */
void sys_wait_frames(uint16_t frames);
/* TickCount: the frame ticks since the runtime start, counted on from a first value taken
 * from the time of day (hour, minute, second, hundredths as its four bytes); wraps at 2^32. */
uint32_t sys_read_ticks(void);
/* Copies the first length bytes of the 22-byte owner record (OWNER_RECORD_BYTES) into buffer;
 * a longer length copies 22. Returns 0. */
uint16_t sys_copy_owner_record(uint16_t length, void* buffer);
/* Returns 0AAAAh. */
uint16_t sys_read_fixed_word(void);
/* Ends the program through the exit path (biosrt_run returns 0). */
BIOSRT_NORETURN void exit_program(void);

/* ==== Clock group ==== */

/* One field of the host's date and time (CLOCK_FIELD_*); a field above 6 returns 0. */
uint16_t clock_read_field(uint16_t field);
/* The CLOCK_RECORD_BYTES bytes of the date and time, in CLOCK_FIELD_* order. */
void clock_read_record(void* record);

/* ==== Runtime start and stop ==== */

/* The runtime start with no start words: the 320 x 200 screen, as with any start words that
 * select nothing else. Sets RuntimeFlags to RUNTIME_FLAGS_DEFAULT and TickCount from the time
 * of day, puts the keyboard hook in place, clears the line overrides and the sprite range, and
 * clears the screen with the border of the current layout. */
void start_runtime(void);
/* Takes the keyboard hook away: the buttons no longer change until the next start. */
void stop_runtime(void);
/* Ends the program showing text on the text screen, after one key press. text ends with '$',
 * which is not shown, and a NUL ends it too; all of it up to there is shown, however long. */
BIOSRT_NORETURN void fatal_stop(const char* text);

/* ==== Developer extras ==== */

/* Writes text (ended by 00h) on the screen outside the picture from (column, row) of the debug
 * text grid of the current layout (DEBUG_TEXT_*), in a 6 x 6 font; characters past the last
 * column are dropped (and not read), a cell outside the grid draws nothing, and layouts 2 and 3
 * draw nothing. Character codes are taken AND 7Fh; small letters show as capitals.
 * foreground and background (low bytes) are host colour indexes (HOST_INDEX_*). The text
 * stays until the next set_layout, disp_set_orientation or runtime start. */
void debug_print(uint16_t column, uint16_t row, const char* text, uint16_t foreground,
                 uint16_t background);
/* Replaces the file file_name with the length bytes of block, nothing else in it. The bytes
 * go to a new file beside it first, so a failed save leaves the earlier file or none; a
 * symbolic link is followed. Where the file cannot be replaced and is written in place instead
 * (a device or FIFO, a file with other hard links, one in a folder the program may not write,
 * one whose owner or extended attributes the program cannot give a new file), a failure
 * part-way leaves it short, as any plain write would. A replace keeps the attributes the
 * program can list: run without root's rights it cannot see trusted.* ones, and drops them.
 * A FIFO waits for its reader, and a load for its writer, until an end signal ends the run.
 * Returns FILE_DONE, FILE_NOT_OPENED (the file cannot be created or replaced: nothing
 * changed) or FILE_TRANSFER_FAILED. */
uint16_t save_memory(const char* file_name, const void* block, uint16_t length);
/* Reads the first length bytes of the file into block. A shorter file fills block as far as
 * it goes and returns FILE_TRANSFER_FAILED; a missing one returns FILE_NOT_OPENED. */
uint16_t load_memory(const char* file_name, void* block, uint16_t length);
/* Writes the picture composed at the last frame tick (the one the next tick shows) as a
 * 224 x 144 24-bit BMP file of 96822 bytes, the way save_memory writes a file. Its colours
 * are those of the host colour table, each 6-bit value v written as v x 4 (0-252), so 12-bit
 * 0FFFh (6-bit 60) is 240; the host's own dumps (--screen-png, F12) widen v to
 * (v << 2) | (v >> 4) instead, 243 for the same colour. Returns FILE_DONE, FILE_NOT_OPENED,
 * or FILE_TRANSFER_FAILED when a write failed. */
uint16_t save_screenshot(const char* file_name);

/* ==== For the client's start-up code and its own wrappers ==== */

/* The 256 bytes of the program segment prefix: the command tail (the arguments that are not
 * host options, each behind one blank) has its length at offset 80h, its text from 81h on and
 * a carriage return behind it. The start-up code takes its two start words from 82h and 84h. */
const void* biosrt_program_segment_prefix(void);
/* The runtime start with the client's two start words, which select nothing here. */
void biosrt_start_runtime(uint16_t first_word, uint16_t second_word);
/* The three operations on the display state that need no service (client.h's wrappers). */
void biosrt_clear_tiles(void);
uint16_t biosrt_get_colour_model(void);
void biosrt_set_mono_model(void);
/* Direct console input: the waiting character (0 first for an extended key, then its scan
 * code), or -1 when none is waiting. Never waits. */
int biosrt_console_input(void);

/* Entries kept for their place in the table: they do nothing (reserved_entry_2 returns 0). */
void reserved_entry_1(void);
uint16_t reserved_entry_2(void);
void reserved_entry_3(void);

#ifdef __cplusplus
}
#endif

#endif /* BIOSRT_BIOSRT_H */
