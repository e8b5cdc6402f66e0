/* A client that --warn warns of (a sprite past sprite 127) and that then stops with a fatal
 * message, which shows in text mode and waits for a key: for the page tests of the console. */
#include <biosrt/biosrt.h>

static void warn_then_stop(void) {
    start_runtime();
    disp_set_sprite_tile(128, 1);
    disp_set_control(0x2000); /* a background of colour 20h, so that the picture shows */
    sys_wait_frames(2);
    fatal_stop("THE CLIENT STOPPED$");
}

int main(int argc, char** argv) {
    return biosrt_run(argc, argv, warn_then_stop);
}
