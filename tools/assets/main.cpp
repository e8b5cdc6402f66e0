// biosrt-assets: pictures to the console's tiles, palettes, map cells and sprite tiles.
#include <iostream>

#include "tools/assets/assets_main.hpp"

int main(int argc, char** argv) {
    return biosrt::assets::assets_main(argc, argv, std::cout, std::cerr);
}
