/* session_client: the window session tests' own client. Its background is SESSION_COLOUR, set
 * when it is built, so that a second build shows other colours; a ball moves with E, S, D and
 * X. It loads its place from session_client.sav at its start and saves it there after tick 5.
 * Enter (button 2) makes it crash after the tick that reads it: it says the tick on stderr
 * and raises SIGSEGV. */
#include <biosrt/biosrt.h>
#include <biosrt/client.h>
#include <signal.h>
#include <stdio.h>

#ifndef SESSION_COLOUR
#define SESSION_COLOUR 0x59E
#endif

enum { TILE_BALL = 1, BALL_SPRITE = 0, SAVE_TICK = 5 };

/* A ball: two pixels a byte, the left one in the high half; colour 0 is transparent. */
/* clang-format off */
static const uint8_t kBall[TILE_BYTES_4BPP] = {
    0x00, 0x22, 0x22, 0x00,
    0x02, 0x33, 0x33, 0x20,
    0x23, 0x33, 0x33, 0x32,
    0x23, 0x33, 0x33, 0x32,
    0x23, 0x33, 0x33, 0x32,
    0x23, 0x33, 0x33, 0x32,
    0x02, 0x33, 0x33, 0x20,
    0x00, 0x22, 0x22, 0x00,
};
/* clang-format on */

static const char kSaveFile[] = "session_client.sav";

static void session_start(void) {
    uint8_t place[2] = {108, 68};
    uint32_t tick = 0;
    start_runtime();
    disp_set_control(0);
    client_clear_tiles();
    client_set_mode_byte(MODE_BYTE_4BPP_PACKED);
    client_set_palette_colour(0, 1, SESSION_COLOUR);
    client_set_palette_colour(8, 2, 0x222);
    client_set_palette_colour(8, 3, 0xFD0);
    client_set_tiles_4bpp(TILE_BALL, 1, kBall);
    disp_set_sprite_range(BALL_SPRITE, 1);
    disp_set_sprite_tile(BALL_SPRITE, TILE_BALL);
    disp_set_control(CONTROL_SPRITES | 1 << CONTROL_BACKGROUND_SHIFT);
    load_memory(kSaveFile, place, sizeof place);
    for (;;) {
        uint16_t keys;
        disp_set_sprite_position(BALL_SPRITE, place[0], place[1]);
        sys_wait_frames(1);
        ++tick;
        keys = key_read();
        if (keys & BUTTON_2) {
            fprintf(stderr, "session_client: crashing after tick %u\n", (unsigned)tick);
            fflush(stderr);
            raise(SIGSEGV);
        }
        place[0] =
            (uint8_t)(place[0] + ((keys & BUTTON_A_RIGHT) != 0) - ((keys & BUTTON_A_LEFT) != 0));
        place[1] =
            (uint8_t)(place[1] + ((keys & BUTTON_A_DOWN) != 0) - ((keys & BUTTON_A_UP) != 0));
        if (tick == SAVE_TICK) {
            save_memory(kSaveFile, place, sizeof place);
        }
    }
}

int main(int argc, char** argv) {
    const int status = biosrt_run(argc, argv, session_start);
    return status == BIOSRT_RUN_INFO_PRINTED ? 0 : status;
}
