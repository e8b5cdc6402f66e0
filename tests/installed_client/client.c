/* A client in C that calls every entry of biosrt once and then leaves the way the first word
 * of its command tail names: "return", "exit", "fatal" or "unsupported". */
#include <biosrt/biosrt.h>
#include <stdio.h>
#include <string.h>

/* Counted over all the groups of checks. A failed check does not stop the run, so one run reports
   them all, and the total picks the closing line in client_start. */
static int failures = 0;

/* The text of the condition itself becomes the message, so a failure prints the expression as
   written in the source. */
#define CHECK(condition) check((condition) != 0, #condition)

static void check(int passed, const char* what) {
    if (!passed) {
        printf("FAIL: %s\n", what);
        ++failures;
    }
}

static const uint8_t* prefix(void) {
    return biosrt_program_segment_prefix();
}

/* Puts the word together from two bytes, low byte first, so neither the byte order of the host nor
   an odd offset matters. */
static uint16_t prefix_word(unsigned offset) {
    return (uint16_t)(prefix()[offset] | prefix()[offset + 1] << 8);
}

/* The first word of the command tail, which starts behind one blank at 82h. */
static void first_word(char* word, size_t size) {
    const uint8_t* psp = prefix();
    size_t length = 0;
    /* Stops at a blank, at the carriage return that ends the tail, at the end of the 256-byte
       prefix, or when just the final zero still fits. A buffer of 16 thus takes at most 15
       characters. */
    while (length + 1 < size && 0x82 + length < 0x100 && psp[0x82 + length] != ' ' &&
           psp[0x82 + length] != 0x0D) {
        word[length] = (char)psp[0x82 + length];
        ++length;
    }
    /* Written even for an empty word, so size must be at least 1. */
    word[length] = '\0';
}

static void display_entries(void) {
    uint8_t planes[32], planes_back[32], bits[8];
    /* Four map cells, low byte first and row by row: 0001h, 0002h, 0003h and 0204h. The last is
       the cell at column 1, row 1, which is read singly below. */
    uint8_t cells[8] = {0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x02};
    uint8_t cells_back[8];
    uint8_t sprites[4] = {0x05, 0x00, 60, 50}; /* tile word, y, x */
    unsigned i;

    disp_set_control(0x0007);
    CHECK(disp_get_control() == 0x0007);

    for (i = 0; i < sizeof planes; ++i) {
        /* 37 is odd, so the 32 bytes all differ even after wrapping at 256, and swapped or shifted
           bytes would show. They fill two tiles of 16 bytes. */
        planes[i] = (uint8_t)(i * 37);
    }
    disp_set_tiles_2bpp(1, 2, planes);
    disp_get_tiles_2bpp(1, 2, planes_back);
    CHECK(memcmp(planes, planes_back, sizeof planes) == 0);
    disp_set_1bpp_colours(0x0003);
    CHECK(disp_get_1bpp_colours() == 0x0003);
    memset(bits, 0xAA, sizeof bits);
    disp_set_tiles_1bpp(3, 1, bits);

    disp_set_map_block(0, 0, 0, 2, 2, cells);
    disp_get_map_block(0, 0, 0, 2, 2, cells_back);
    CHECK(memcmp(cells, cells_back, sizeof cells) == 0);
    CHECK(disp_get_map_cell(0, 1, 1) == 0x0204);
    disp_fill_map_block(1, 0, 0, 32, 32, 0x0001);
    /* Keeps the bits of the cell that are set in 01FFh and adds 0200h: 0001h becomes 0201h. The
       block is one cell large, so its neighbour must still hold the fill value. */
    disp_modify_map_block(1, 0, 0, 1, 1, 0x0200, 0x01FF);
    CHECK(disp_get_map_cell(1, 0, 0) == 0x0201);
    CHECK(disp_get_map_cell(1, 1, 0) == 0x0001);

    disp_set_sprite_range(0, 4);
    disp_set_sprite_tile(0, 0x0001);
    CHECK(disp_get_sprite_tile(0) == 0x0001);
    /* Just the low byte of each coordinate is kept, y in the high half: 10Ah gives 0Ah and 114h
       gives 14h, together 140Ah. */
    disp_set_sprite_position(0, 0x10A, 0x114);
    CHECK(disp_get_sprite_position(0) == 0x140A);
    disp_set_sprite(1, 0x0002, 30, 40);
    CHECK(disp_get_sprite_tile(1) == 0x0002 && disp_get_sprite_position(1) == 0x281E);
    disp_set_sprite_block(2, 1, sprites);
    /* The block holds y before x: 60 is 3Ch and 50 is 32h, so the position reads 3C32h. */
    CHECK(disp_get_sprite_tile(2) == 0x0005 && disp_get_sprite_position(2) == 0x3C32);

    disp_set_scroll(0, 8, 16);
    disp_set_layer2_window(0, 0, 224, 144);
    disp_set_sprite_window(8, 8, 100, 100);
    disp_set_shade_palette(1, 0x7531);
    CHECK(disp_get_shade_palette(1) == 0x7531);
    disp_set_shade_map(0x3210, 0x7654);
    /* The first argument comes back as the low word and the second as the high word. */
    CHECK(disp_get_shade_map() == 0x76543210UL);
    disp_set_orientation(4);
    CHECK(disp_get_orientation() == 4);

    reserved_entry_1();
    CHECK(reserved_entry_2() == 0);
    reserved_entry_3();
    set_line_override(1, 10, 1, 2, 3, 4);
    set_line_override(0, 0xFF, 0, 0, 0, 0);
}

static void direct_routines(void) {
    uint8_t tile[32], tile_back[32];
    memset(tile, 0x12, sizeof tile);

    /* Has to come before biosrt_set_mono_model, after which the model reads 0. */
    CHECK(biosrt_get_colour_model() == 1);
    set_colour_mode(2);
    CHECK(get_colour_mode() == 2);
    set_palette_colour(1, 2, 0x0ABC);
    CHECK(get_palette_colour(1, 2) == 0x0ABC);
    set_tiles_4bpp(8, 1, tile);
    get_tiles_4bpp(8, 1, tile_back);
    CHECK(memcmp(tile, tile_back, sizeof tile) == 0);
    set_colour_mode(0);
    biosrt_clear_tiles();
    biosrt_set_mono_model();
    CHECK(biosrt_get_colour_model() == 0);
}

/* The key script presses Space at tick 10; the calls before wait_button_press run three ticks. */
static void key_and_system_entries(void) {
    uint32_t ticks;
    uint8_t owner[22];

    sys_wait_frames(2);
    /* Compares against a first reading, so the count at which the client started does not matter. */
    ticks = sys_read_ticks();
    sys_wait_frames(1);
    CHECK(sys_read_ticks() == ticks + 1);
    /* Three ticks have passed and Space comes at tick 10, so no key is down yet. */
    CHECK(key_read() == 0);
    CHECK(wait_button_press() == 0x0002);
    CHECK(get_last_scan_code() == 0x0039);

    CHECK(sys_read_fixed_word() == 0xAAAA);
    CHECK(sys_copy_owner_record(22, owner) == 0);
    CHECK(memcmp(owner, "KEVRA", 5) == 0 && owner[16] == 0xAF && owner[21] == 0x01);
}

/* The host clock starts at 2024-06-15 12:00:00, a Saturday. */
static void clock_entries(void) {
    uint8_t record[7];
    /* The year is given as its last two digits, 24 for 2024. In the next line field 3 is the
       weekday, 6 for Saturday. */
    CHECK(clock_read_field(0) == 24);
    CHECK(clock_read_field(1) == 6 && clock_read_field(2) == 15 && clock_read_field(3) == 6);
    /* Of the time of day only the hour is compared, so a clock that moves on a little during the
       run does not fail the check. */
    CHECK(clock_read_field(4) == 12);
    CHECK(clock_read_field(7) == 0);
    clock_read_record(record);
    CHECK(record[0] == 24 && record[1] == 6 && record[2] == 15 && record[3] == 6);
    CHECK(record[4] == 12);
}

static void extras(void) {
    const uint8_t block[4] = {1, 2, 3, 4};
    /* Starts out different from block, so a load that reports success without filling it fails the
       comparison. */
    uint8_t block_back[4] = {0, 0, 0, 0};
    uint8_t shades[64];
    /* 39h, Space, is among these codes, and dispatchers later still expects the held Space to read
       as 0002h. */
    const uint8_t keys[11] = {0x12, 0x2D, 0x20, 0x1F, 0x48, 0x50, 0x4D, 0x4B, 0x1C, 0x39, 0x36};
    int typed;

    debug_print(0, 0, "HELLO", 15, 0);
    CHECK(save_memory("block.bin", block, 4) == 0);
    CHECK(load_memory("block.bin", block_back, 4) == 0);
    CHECK(memcmp(block, block_back, 4) == 0);
    CHECK(load_memory("missing.bin", block_back, 4) == 0xFFFF);
    CHECK(save_screenshot("shot.bmp") == 0);

    memset(shades, 0x20, sizeof shades);
    set_shade_rgb_table(shades);
    set_layout(1, NULL);
    set_layout(0, NULL);
    set_key_map(keys);
    set_runtime_flags(1);
    /* What is typed is not known here, so the check covers just the range: -1 or a byte. */
    typed = biosrt_console_input();
    CHECK(typed >= -1 && typed <= 0xFF);
}

static void dispatchers(void) {
    /* The high byte of ax picks the service. Reading the control word must return the 0007h left
       by display_entries and leave dx, ds and es as they were. */
    ServiceRegisters regs = {0x0100, 0, 0, 5, 0, 0, 0x1234, 0x5678};
    dispatch_display(&regs, NULL);
    CHECK(regs.ax == 0x0007 && regs.dx == 5 && regs.ds == 0x1234 && regs.es == 0x5678);

    regs.ax = 0x0000;
    dispatch_key(&regs, NULL);
    CHECK(regs.ax == 0x0002); /* Space is still held */
    regs.ax = 0x1200;
    dispatch_system(&regs, NULL);
    CHECK(regs.ax == 0xAAAA);
    /* Service 02h with 2 in bx is the same read as clock_read_field(2), the day of the month. */
    regs.ax = 0x0200;
    regs.bx = 2;
    dispatch_clock(&regs, NULL);
    CHECK(regs.ax == 15);
}

static void client_start(void) {
    char way[16];
    first_word(way, sizeof way);
    /* Passes the first four characters of the tail as two words: for "exit" they are 7865h and
       7469h. */
    biosrt_start_runtime(prefix_word(0x82), prefix_word(0x84));

    /* The order matters: dispatchers reads the control word set here and needs the Space that
       key_and_system_entries waited for. */
    display_entries();
    direct_routines();
    key_and_system_entries();
    clock_entries();
    extras();
    dispatchers();
    stop_runtime();
    start_runtime();
    /* Printed before a way out is taken, so the result is out whichever one ends the program. */
    printf(failures == 0 ? "entries ok\n" : "entries failed\n");

    if (strcmp(way, "exit") == 0) {
        exit_program();
    }
    if (strcmp(way, "fatal") == 0) {
        /* The "$" is the end mark of strings for DOS function 09h. */
        fatal_stop("GAME OVER$");
    }
    if (strcmp(way, "unsupported") == 0) {
        ServiceRegisters regs = {0x1300, 0, 0, 0, 0, 0, 0, 0};
        /* The line below is printed only if this call comes back. */
        dispatch_system(&regs, NULL);
        printf("returned from SYS_SWAP\n");
        return;
    }
    /* "return" needs no call of its own, since leaving this function is that way out. */
    if (strcmp(way, "return") != 0) {
        printf("no way out named %s\n", way);
    }
}

int main(int argc, char** argv) {
    return biosrt_run(argc, argv, client_start);
}
