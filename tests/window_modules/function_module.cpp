// A library whose biosrt_window_module is a function, not a window module's table.
extern "C" __attribute__((visibility("default"))) int biosrt_window_module() {
    return 0;
}
