// The preview: the converted data loaded into a runtime of its own, the way a client loads
// it, and composed by the runtime's renderer into its 320 x 200 screen.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/host_screen.hpp"
#include "tools/assets/conversion.hpp"

namespace biosrt::assets {

struct PreviewScreen {
    HostScreen screen{};
    HostColourTable colours{};
};

// A map stands at the top-left corner of layer 1 (a second layer's on layer 2); tiles and the
// font are laid out on layer 1 in rows (tile palettes applied); sprite frames stand side by
// side as sprites, as many as the 128 sprites and the picture hold.
PreviewScreen compose_preview(const Assets& assets);
// With the tiles and palettes of `loaded` (a tile space several conversions share), the
// picture of `shown`, one of them.
PreviewScreen compose_preview(const Assets& loaded, const Assets& shown);

// The preview as the --screen-png dump writes a screen, with a grey checkerboard where the
// console picture shows its background, which the picture's transparent pixels and the rest of
// the picture area do; no bytes when libpng fails.
struct PreviewPng {
    std::vector<uint8_t> bytes;
    bool checkered = false;  // some pixel shows the checkerboard
};
PreviewPng preview_png(const Assets& assets);
PreviewPng preview_png(const Assets& loaded, const Assets& shown);

}  // namespace biosrt::assets
