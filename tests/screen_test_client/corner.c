/* A client whose screen its test changes from outside: the text of SCREEN_CORNER (a clock,
 * say) in the screen's top left corner, and with SCREEN_ELSEWHERE a mark below the picture. */
#include <biosrt/biosrt.h>
#include <stdlib.h>

static void corner_start(void) {
    const char* corner = getenv("SCREEN_CORNER");
    start_runtime();
    debug_print(0, 0, corner != NULL ? corner : "12:00", HOST_INDEX_MODE01_WHITE,
                HOST_INDEX_MODE01_BLACK);
    if (getenv("SCREEN_ELSEWHERE") != NULL) {
        debug_print(20, 6, "X", HOST_INDEX_MODE01_WHITE, HOST_INDEX_MODE01_BLACK);
    }
    for (;;) {
        sys_wait_frames(1);
    }
}

int main(int argc, char** argv) {
    return biosrt_run(argc, argv, corner_start);
}
