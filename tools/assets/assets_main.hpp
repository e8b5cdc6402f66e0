// The biosrt-assets program: its command line, help and messages around the conversion.
#pragma once

#include <ostream>

namespace biosrt::assets {

// 0 when done; 2 after one line on `err` for anything the user can get wrong, with no output
// file written.
int assets_main(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace biosrt::assets
