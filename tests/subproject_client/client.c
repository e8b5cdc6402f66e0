/* The smallest client: it starts the runtime and returns, ending the program. */
#include <biosrt/biosrt.h>

static void start(void) {
    start_runtime();
}

int main(int argc, char** argv) {
    const int status = biosrt_run(argc, argv, start);
    return status == BIOSRT_RUN_INFO_PRINTED ? 0 : status;
}
