/* The demo in a turned layout (DEMO_LAYOUT), for the page tests and their native runs: a first
 * runtime start lets it set the layout, which the demo's own start then keeps. */
#include <biosrt/biosrt.h>
#include <stddef.h>

#include "demo.h"

static void start_in_layout(void) {
    start_runtime();
    set_layout(DEMO_LAYOUT, NULL);
    demo_start();
}

int main(int argc, char** argv) {
    return biosrt_run(argc, argv, start_in_layout);
}
