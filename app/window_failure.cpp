// No window: a monitor that is not there is the user's mistake (status 2); no display or no
// module is the machine's (status 1), and a headless run still works there.
#include "app/window_failure.hpp"

#include <biosrt/biosrt.h>

#include <iostream>

namespace biosrt {

int report_window_failure(WindowFailure failure, const std::string& message,
                          const std::string& program) {
    if (failure == WindowFailure::no_such_display) {
        std::cerr << program << ": " << message << '\n';
        return BIOSRT_RUN_USAGE_ERROR;
    }
    if (failure == WindowFailure::no_module) {
        std::cerr << program << ": cannot load the window module: " << message
                  << " (--headless runs without one)\n";
        return 1;
    }
    std::cerr << program << ": cannot open a window: " << message
              << " (--headless runs without one)\n";
    return 1;
}

}  // namespace biosrt
