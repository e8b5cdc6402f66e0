// A library that exports no window module.
extern "C" __attribute__((visibility("default"))) int biosrt_something_else() {
    return 0;
}
