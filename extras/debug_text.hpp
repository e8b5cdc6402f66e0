// The debug text overlay: lines of 6 x 6 text written straight onto the HostScreen beside the
// console picture, upright in layout 0 and turned with the picture in layout 1.
#pragma once

#include <cstdint>

#include "pc/backend.hpp"

namespace biosrt {

// Text grid of each layout that shows text; layouts 2 and 3 show none.
inline constexpr uint16_t kUprightColumns = 53;
inline constexpr uint16_t kUprightLines = 8;
inline constexpr uint16_t kTurnedColumns = 33;
inline constexpr uint16_t kTurnedLines = 28;

// Draws `text` from (column, line) of the grid of `layout` (0-3) until its 00h end or the last
// column; nothing beyond the last column is read. Colours are host colour indexes. A null text
// or a cell outside the grid draws nothing.
void debug_print(HostScreen& screen, uint16_t layout, uint16_t column, uint16_t line,
                 const char* text, uint8_t foreground, uint8_t background);

}  // namespace biosrt
