/* biosrt-demo: the demo client on biosrt; the host options are biosrt_run's (see --help). */
#include <biosrt/biosrt.h>

#include "demo.h"

int main(int argc, char** argv) {
    return biosrt_run(argc, argv, demo_start);
}
