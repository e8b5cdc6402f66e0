/* biosrt-demo: the demo client on biosrt; the host options are biosrt_run's (see --help). */
#include <biosrt/biosrt.h>

#include "demo.h"

int main(int argc, char** argv) {
    const int status = biosrt_run(argc, argv, demo_start);
    return status == BIOSRT_RUN_INFO_PRINTED ? 0 : status;
}
