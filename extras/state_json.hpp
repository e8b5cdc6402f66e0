// The display state in words and numbers, as a JSON document for a developer's eyes and tools.
#pragma once

#include <string>

#include "runtime/runtime.hpp"

namespace biosrt {

// ControlWord with its bits named, ColourMode, scrolls, windows, sprite range, every sprite,
// the line overrides in force, the output layout and column-drop phase, KeyWord, TickCount.
std::string state_json(const Runtime& runtime);

}  // namespace biosrt
