// biosrt-assets: pictures to the console's tiles, palettes, map cells and sprite tiles.
#include <iostream>

#include "os/end_signals.hpp"
#include "tools/assets/assets_main.hpp"

int main(int argc, char** argv) {
    // Help into a closed pipe is a failed write, with its line and status 1.
    const biosrt::PipeSignalIgnored pipe_ignored;
    return biosrt::assets::assets_main(argc, argv, std::cout, std::cerr);
}
