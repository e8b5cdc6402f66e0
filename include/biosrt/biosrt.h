/* biosrt: the console's system services for a client program written in C or C++.
 *
 * Every 16-bit argument and result is uint16_t; an argument the service takes as 8-bit uses
 * only its low byte. Addresses are plain pointers: const void * for what the runtime reads,
 * void * for what it fills, const char * for file names and texts.
 *
 * A client hands its start-up code to biosrt_run(), which parses the host options, creates
 * the runtime and its backend, and calls the start-up code. Every way out of the program
 * (exit_program, the quit button, fatal_stop, an unsupported system service, the start-up
 * code returning) ends in biosrt_run, which then returns 0. A way out unwinds through the
 * client's own frames, so C sources are built with -fexceptions (the CMake package adds it).
 * Outside biosrt_run no runtime is bound: the entries that need it do nothing and return 0
 * (save_screenshot returns 0xFFFF, biosrt_console_input -1), the memory files still work, and
 * exit_program and fatal_stop just end the process with exit code 0. */
#ifndef BIOSRT_BIOSRT_H
#define BIOSRT_BIOSRT_H

#include <stdint.h>

#ifdef __cplusplus
#define BIOSRT_NORETURN [[noreturn]]
extern "C" {
#else
#define BIOSRT_NORETURN _Noreturn
#endif

/* ---- Running a program ---- */

/* Parses the host options in argv (see --help), creates the runtime and the backend and calls
 * client_start. Returns 0 when the program has ended by any way out; 1 when a screen dump it
 * was asked for could not be written; 2 after printing one line on stderr for a bad option,
 * value or key script, before anything starts. */
int biosrt_run(int argc, char** argv, void (*client_start)(void));

/* ---- Calls by group and function number ---- */

/* The registers of a service call. On return *regs holds exactly what the dispatcher gives
 * back: AX to DI from the group's block, DS and ES as the caller set them. buffer is what
 * DS:DX addresses (NULL when the service takes no buffer). */
typedef struct ServiceRegisters {
    uint16_t ax, bx, cx, dx, si, di, ds, es;
} ServiceRegisters;

void dispatch_display(ServiceRegisters* regs, void* buffer);
void dispatch_key(ServiceRegisters* regs, void* buffer);
void dispatch_system(ServiceRegisters* regs, void* buffer);
void dispatch_clock(ServiceRegisters* regs, void* buffer);

/* ---- The entry table ---- */

void disp_set_control(uint16_t control);
uint16_t disp_get_control(void);
void disp_set_tiles_2bpp(uint16_t first, uint16_t count, const void* data);
void disp_get_tiles_2bpp(uint16_t first, uint16_t count, void* buffer);
void disp_set_tiles_1bpp(uint16_t first, uint16_t count, const void* data);
void disp_set_map_block(uint16_t layer, uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                        const void* cells);
void disp_get_map_block(uint16_t layer, uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                        void* buffer);
uint16_t disp_get_map_cell(uint16_t layer, uint16_t x, uint16_t y);
void disp_fill_map_block(uint16_t layer, uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                         uint16_t cell);
void disp_modify_map_block(uint16_t layer, uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                           uint16_t set_bits, uint16_t keep_mask);
void disp_set_1bpp_colours(uint16_t colours);
uint16_t disp_get_1bpp_colours(void);
void disp_set_sprite_range(uint16_t first, uint16_t count);
void disp_set_sprite_tile(uint16_t sprite, uint16_t tile_word);
uint16_t disp_get_sprite_tile(uint16_t sprite);
void disp_set_sprite_position(uint16_t sprite, uint16_t x, uint16_t y);
uint16_t disp_get_sprite_position(uint16_t sprite);
void disp_set_sprite(uint16_t sprite, uint16_t tile_word, uint16_t x, uint16_t y);
void disp_set_sprite_block(uint16_t first, uint16_t count, const void* records);
void disp_set_scroll(uint16_t layer, uint16_t x, uint16_t y);
void disp_set_layer2_window(uint16_t left, uint16_t top, uint16_t width, uint16_t height);
void disp_set_sprite_window(uint16_t left, uint16_t top, uint16_t width, uint16_t height);
void disp_set_shade_palette(uint16_t palette, uint16_t shades);
uint16_t disp_get_shade_palette(uint16_t palette);
void disp_set_shade_map(uint16_t low, uint16_t high);
uint32_t disp_get_shade_map(void);
void disp_set_orientation(uint16_t code);
uint16_t disp_get_orientation(void);
void reserved_entry_1(void);
uint16_t reserved_entry_2(void);
void set_line_override(uint16_t active, uint16_t line, uint16_t layer1_x, uint16_t layer1_y,
                       uint16_t layer2_x, uint16_t layer2_y);
uint16_t key_read(void);
uint16_t wait_button_press(void);
uint16_t sys_read_fixed_word(void);
uint16_t sys_copy_owner_record(uint16_t length, void* buffer);
uint32_t sys_read_ticks(void);
void sys_wait_frames(uint16_t frames);
BIOSRT_NORETURN void exit_program(void);
void debug_print(uint16_t column, uint16_t row, const char* text, uint16_t foreground,
                 uint16_t background);
uint16_t save_memory(const char* file_name, const void* block, uint16_t length);
uint16_t load_memory(const char* file_name, void* block, uint16_t length);
uint16_t save_screenshot(const char* file_name);
void set_shade_rgb_table(const void* table);
/* key_map: eleven scan codes, or NULL for the default map of the layout. */
void set_layout(uint16_t layout, const void* key_map);
void set_key_map(const void* key_map);
void set_runtime_flags(uint16_t flags);
uint16_t get_last_scan_code(void);
/* The runtime start with no start words: the 320 x 200 screen, as with any start words that
 * select nothing else. */
void start_runtime(void);
void stop_runtime(void);
uint16_t clock_read_field(uint16_t field);
void clock_read_record(void* record);
void reserved_entry_3(void);
/* text ends with '$', which is not shown. */
BIOSRT_NORETURN void fatal_stop(const char* text);

/* ---- For the client's start-up code and its own wrappers ---- */

/* The 256 bytes of the program segment prefix: the command tail (the arguments that are not
 * host options, each behind one blank) has its length at offset 80h, its text from 81h on and
 * a carriage return behind it. The start-up code takes its two start words from 82h and 84h. */
const void* biosrt_program_segment_prefix(void);
/* The runtime start with the client's two start words. */
void biosrt_start_runtime(uint16_t first_word, uint16_t second_word);
/* The three operations on the display state that need no service. */
void biosrt_clear_tiles(void);
uint16_t biosrt_get_colour_model(void);
void biosrt_set_mono_model(void);
/* Direct console input: the waiting character (0 first for an extended key, then its scan
 * code), or -1 when none is waiting. Never waits. */
int biosrt_console_input(void);

/* ---- Direct runtime routines ---- */

void set_colour_mode(uint16_t mode);
uint16_t get_colour_mode(void);
void set_palette_colour(uint16_t palette, uint16_t colour, uint16_t rgb12);
uint16_t get_palette_colour(uint16_t palette, uint16_t colour);
void set_tiles_4bpp(uint16_t first, uint16_t count, const void* data);
void get_tiles_4bpp(uint16_t first, uint16_t count, void* buffer);

#ifdef __cplusplus
}
#endif

#endif /* BIOSRT_BIOSRT_H */
