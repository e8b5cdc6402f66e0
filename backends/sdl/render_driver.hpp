// Finding one of SDL's render drivers by name.
#pragma once

namespace biosrt {

// The index of the render driver of that name; -1 (the first that works) when there is none.
int render_driver_index(const char* name);

}  // namespace biosrt
