/* hello: a small biosrt client. It loads two tiles in the 2-plane form and one in the 4-bit
 * packed form, covers layer 1 with them, and shows a ball sprite that the direction buttons of
 * group A move (E, S, D, X). Button 1 (Space) saves a screenshot as hello.bmp; Esc ends, and
 * hello then says how many screenshots it saved. */
#include <biosrt/biosrt.h>
#include <biosrt/client.h>
#include <stdio.h>

enum {
    TILE_EMPTY = 0,
    TILE_GRASS = 1, /* 2-plane */
    TILE_BRICK = 2, /* 2-plane */
    TILE_BALL = 3,  /* 4-bit packed */
    LAYER_1 = 0,
    SKY_ROWS = 4,
    BALL_SPRITE = 0,
    BALL_PALETTE = 0, /* sprite palette 0 is palette 8 */
    BALL_MAX_X = LCD_WIDTH - 8,
    BALL_MAX_Y = LCD_HEIGHT - 8,
    /* In ColourMode 3 a debug text colour is a picture colour: palette <<
     * HOST_INDEX_MODE23_PALETTE_SHIFT | colour. The text uses colours 15 and 0 of palette 0,
     * which kColours makes white and black. */
    TEXT_INK = 0 << HOST_INDEX_MODE23_PALETTE_SHIFT | 15,
    TEXT_PAPER = 0 << HOST_INDEX_MODE23_PALETTE_SHIFT | 0
};

/* One tile row a line. */
/* clang-format off */
/* Grass: colour 1 with two dots of colour 2. A row is its plane 0 byte, then plane 1. */
static const uint8_t kGrass[TILE_BYTES_2BPP] = {
    0xFF, 0x00,
    0xFF, 0x00,
    0xDF, 0x20,
    0xFF, 0x00,
    0xFF, 0x00,
    0xFB, 0x04,
    0xFF, 0x00,
    0xFF, 0x00,
};

/* Bricks of colour 2 in mortar of colour 3. */
static const uint8_t kBrick[TILE_BYTES_2BPP] = {
    0xFF, 0xFF,
    0x80, 0xFF,
    0x80, 0xFF,
    0x80, 0xFF,
    0xFF, 0xFF,
    0x08, 0xFF,
    0x08, 0xFF,
    0x08, 0xFF,
};

/* A ball: two pixels a byte, the left one in the high half; colour 0 is transparent. */
static const uint8_t kBall[TILE_BYTES_4BPP] = {
    0x00, 0x11, 0x11, 0x00,
    0x01, 0x22, 0x22, 0x10,
    0x12, 0x33, 0x22, 0x21,
    0x12, 0x32, 0x22, 0x21,
    0x12, 0x22, 0x22, 0x41,
    0x12, 0x22, 0x24, 0x41,
    0x01, 0x24, 0x44, 0x10,
    0x00, 0x11, 0x11, 0x00,
};
/* clang-format on */

struct PaletteColour {
    uint16_t palette, colour, rgb12;
};

static const struct PaletteColour kColours[] = {
    {0, 0, 0x000},                 /* palette 0 colour 0: the screen around the picture */
    {0, 1, 0x59E},                 /* the background, sky blue */
    {0, 15, 0xFFF},                /* the border and the debug text */
    {1, 1, 0x393},  {1, 2, 0x7C5}, /* grass */
    {2, 2, 0xB42},  {2, 3, 0xDDC}, /* bricks */
    {8, 1, 0x222},  {8, 2, 0xFD0}, {8, 3, 0xFFF}, {8, 4, 0xE80}, /* the ball */
};

static unsigned screenshots_saved;

static uint16_t cell(uint16_t tile, uint16_t palette) {
    return (uint16_t)(tile | palette << MAP_CELL_PALETTE_SHIFT);
}

static void set_up(void) {
    unsigned i;
    start_runtime();
    disp_set_control(0);
    client_clear_tiles();

    /* ColourMode 3: 16 colours a palette, 4-bit tiles packed. The 2-plane tiles work in every
     * mode and use colours 0-3 of their palette. */
    client_set_mode_byte(MODE_BYTE_4BPP_PACKED);
    for (i = 0; i < sizeof kColours / sizeof kColours[0]; ++i) {
        client_set_palette_colour(kColours[i].palette, kColours[i].colour, kColours[i].rgb12);
    }
    disp_set_tiles_2bpp(TILE_GRASS, 1, kGrass);
    disp_set_tiles_2bpp(TILE_BRICK, 1, kBrick);
    client_set_tiles_4bpp(TILE_BALL, 1, kBall);

    /* Sky (empty cells show the background) over a wall, grass below. */
    disp_fill_map_block(LAYER_1, 0, 0, MAP_WIDTH, MAP_HEIGHT, cell(TILE_GRASS, 1));
    disp_fill_map_block(LAYER_1, 0, 0, MAP_WIDTH, SKY_ROWS, cell(TILE_EMPTY, 0));
    disp_fill_map_block(LAYER_1, 0, SKY_ROWS, MAP_WIDTH, 1, cell(TILE_BRICK, 2));

    disp_set_sprite_range(BALL_SPRITE, 1);
    disp_set_sprite_tile(BALL_SPRITE, TILE_BALL | BALL_PALETTE << SPRITE_TILE_PALETTE_SHIFT);

    /* Background: colour 1 of palette 0. */
    disp_set_control(CONTROL_LAYER1 | CONTROL_SPRITES | 1 << CONTROL_BACKGROUND_SHIFT);
    debug_print(0, 0, "hello from biosrt", TEXT_INK, TEXT_PAPER);
    debug_print(0, 1, "E S D X move, space saves hello.bmp, esc ends", TEXT_INK, TEXT_PAPER);
}

static int clamp(int value, int low, int high) {
    return value < low ? low : value > high ? high : value;
}

static void hello_start(void) {
    int x = 108, y = 68;
    uint16_t previous = 0;
    char position[DEBUG_TEXT_UPRIGHT_COLUMNS + 1];

    set_up();
    for (;;) {
        uint16_t buttons;
        disp_set_sprite_position(BALL_SPRITE, (uint16_t)x, (uint16_t)y);
        snprintf(position, sizeof position, "x %3d  y %3d", x, y);
        debug_print(0, DEBUG_TEXT_UPRIGHT_LINES / 2, position, TEXT_INK, TEXT_PAPER);

        sys_wait_frames(1);
        buttons = key_read();
        x = clamp(x + !!(buttons & BUTTON_A_RIGHT) - !!(buttons & BUTTON_A_LEFT), 0, BALL_MAX_X);
        y = clamp(y + !!(buttons & BUTTON_A_DOWN) - !!(buttons & BUTTON_A_UP), 0, BALL_MAX_Y);

        /* On the press only, not every frame it is held. The picture saved is the one the
         * last frame tick composed. */
        if ((buttons & BUTTON_1) && !(previous & BUTTON_1)) {
            const int saved = save_screenshot("hello.bmp") == FILE_DONE;
            screenshots_saved += (unsigned)saved;
            /* Both texts as long, so the second leaves nothing of the first. */
            debug_print(0, DEBUG_TEXT_UPRIGHT_LINES / 2 + 1,
                        saved ? "saved hello.bmp       " : "cannot write hello.bmp", TEXT_INK,
                        TEXT_PAPER);
        }
        previous = buttons;
    }
}

int main(int argc, char** argv) {
    const int status = biosrt_run(argc, argv, hello_start);
    /* After --help or --version nothing ran: there is nothing to report. */
    if (status == BIOSRT_RUN_INFO_PRINTED) {
        return 0;
    }
    if (status == BIOSRT_RUN_ENDED) {
        printf("hello: %u screenshots saved\n", screenshots_saved);
    }
    return status;
}
