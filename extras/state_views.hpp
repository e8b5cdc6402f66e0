// Pictures of the display state for the program's developer: the tile sheet, each layer's
// whole map, the sprite table, the palettes and the next picture, and what lies under a point
// of each; drawn one by one or kept up to date as a set. The state dump files and the window's
// state viewer show the same pictures.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "backends/state_view_source.hpp"
#include "display/display_state.hpp"
#include "extras/layer_map_view.hpp"
#include "extras/palettes_view.hpp"
#include "extras/picture_view.hpp"
#include "extras/sprite_table_view.hpp"
#include "extras/state_view_input.hpp"
#include "extras/tile_painter.hpp"
#include "extras/tile_sheet_view.hpp"
#include "extras/view_drawing.hpp"
#include "pc/host_screen.hpp"
#include "pc/rgb_image.hpp"

namespace biosrt {

RgbImage draw_state_view(const StateViewInput& input, StateView view);

// What lies at pixel (x, y) of a view drawn from this input; empty where nothing does.
std::string describe_state_view(const StateViewInput& input, StateView view, int x, int y);

// The views of one state kept up to date from frame to frame: a view is drawn again only when
// what it shows has changed, and a map's tiles only when its cells, tiles or colours have.
class StateViewSet {
  public:
    StateViewChanges update(const StateViewInput& input);
    const StateViewImages& images() const { return images_; }

  private:
    StateViewImages images_;
    std::array<RgbImage, 2> layer_tiles_;  // each map without its outlines
    bool drawn_ = false;
    DisplayState seen_;
    HostColourTable seen_host_colours_{};
    int seen_sheet_palette_ = 0;
    PictureToggles seen_toggles_{};
    PictureColours seen_colours_{};
    std::unique_ptr<PictureCanvas> picture_canvas_ = std::make_unique<PictureCanvas>();
};

}  // namespace biosrt
