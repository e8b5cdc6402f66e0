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

// A map stands at the top-left corner of layer 1; tiles and the font are laid out on it in
// rows (tile palettes applied); sprite frames stand side by side as sprites, as many as the
// 128 sprites and the picture hold.
PreviewScreen compose_preview(const Assets& assets);

// The preview as the --screen-png dump writes a screen; empty when libpng fails.
std::vector<uint8_t> preview_png_bytes(const Assets& assets);

}  // namespace biosrt::assets
