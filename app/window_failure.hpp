// The one line a window that could not be opened leaves, and the status the run ends with.
#pragma once

#include <string>

#include "backends/window_backend.hpp"

namespace biosrt {

int report_window_failure(WindowFailure failure, const std::string& message,
                          const std::string& program);

}  // namespace biosrt
