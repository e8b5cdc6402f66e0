// The debug text overlay: lines of 6 x 6 text written straight onto the HostScreen beside the
// console picture, upright in layout 0 and turned with the picture in layout 1.
#pragma once

#include <cstdint>

#include <biosrt/biosrt.h>

#include "pc/host_screen.hpp"

namespace biosrt {

// Text grid of each layout that shows text; layouts 2 and 3 show none.
inline constexpr uint16_t kUprightColumns = DEBUG_TEXT_UPRIGHT_COLUMNS;
inline constexpr uint16_t kUprightLines = DEBUG_TEXT_UPRIGHT_LINES;
inline constexpr uint16_t kTurnedColumns = DEBUG_TEXT_TURNED_COLUMNS;
inline constexpr uint16_t kTurnedLines = DEBUG_TEXT_TURNED_LINES;

// Draws `text` from (column, line) of the grid of `layout` (0-3) until its 00h end or the last
// column; nothing beyond the last column is read. Colours are host colour indexes. A null text
// or a cell outside the grid draws nothing.
void debug_print(HostScreen& screen, uint16_t layout, uint16_t column, uint16_t line,
                 const char* text, uint8_t foreground, uint8_t background);

}  // namespace biosrt
