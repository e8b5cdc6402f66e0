// Standard streams that a program was started without.
#pragma once

namespace biosrt {

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed (as after `2>&-`), so
// that no file or socket opened later, such as the display's connection, takes its number and
// receives what is meant for the terminal.
void open_closed_standard_streams();

// Whether descriptor `fd` (0, 1 or 2) was closed when the program started, and so holds
// /dev/null in its place: an output asked for there would vanish unseen.
bool standard_stream_closed(int fd);

}  // namespace biosrt
