// Pictures of the display state for the program's developer: the tile sheet, each layer's
// whole map, the sprite table and the palettes, and what lies under a point of each. The state
// dump files and the window's state viewer show the same pictures.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "backends/state_view_source.hpp"
#include "display/display_state.hpp"
#include "extras/picture_view.hpp"
#include "pc/host_screen.hpp"
#include "pc/rgb_image.hpp"

namespace biosrt {

// The tile sheet: 32 x 16 tiles with a 1-pixel gap around each, drawn at twice the size, after
// a column of row numbers (the first tile of each row) and under a row of column numbers.
inline constexpr int kSheetColumns = 32;
inline constexpr int kSheetRows = 16;
inline constexpr int kSheetPitch = 9;  // a tile and its gap
inline constexpr int kSheetScale = 2;
inline constexpr int kSheetLeft = 20;  // the row numbers' column
inline constexpr int kSheetTop = 10;   // the column numbers' row
inline constexpr int kSheetWidth = kSheetLeft + (kSheetColumns * kSheetPitch + 1) * kSheetScale;
inline constexpr int kSheetHeight = kSheetTop + (kSheetRows * kSheetPitch + 1) * kSheetScale;

// A layer's map: 256 x 256 pixels, one a map pixel.
inline constexpr int kLayerSize = 256;

// The sprite table: 16 x 8 cells, each a frame around the tile at twice its size and the
// sprite's number below.
inline constexpr int kSpriteColumns = 16;
inline constexpr int kSpriteRows = 8;
inline constexpr int kSpriteCellWidth = 22;
inline constexpr int kSpriteCellHeight = 28;
inline constexpr int kSpriteTileScale = 2;
inline constexpr int kSpriteTableWidth = kSpriteColumns * kSpriteCellWidth;
inline constexpr int kSpriteTableHeight = kSpriteRows * kSpriteCellHeight;

// Colours the views draw with besides the state's own.
inline constexpr Rgb kViewBackground = {24, 24, 24};
inline constexpr Rgb kCheckerLight = {84, 84, 84};
inline constexpr Rgb kCheckerDark = {60, 60, 60};
inline constexpr Rgb kScrollOutline = {255, 255, 0};
inline constexpr Rgb kOverrideOutline = {255, 0, 255};
inline constexpr Rgb kRangeFrame = {255, 255, 0};
inline constexpr Rgb kLayer2WindowOutline = {0, 255, 255};
inline constexpr Rgb kSpriteWindowTint = {255, 128, 0};

// The sheet palette that draws each tile in the palette its first map cell or sprite uses.
inline constexpr int kAutoSheetPalette = -1;

// What the views are drawn from.
struct StateViewInput {
    const DisplayState& display;
    const HostColourTable& host_colours;  // as the host holds it, for the palettes view
    int sheet_palette = 0;  // the palette the tile sheet is drawn with, 0-15, or kAutoSheetPalette
    PictureToggles toggles{};             // what the picture view leaves out or adds
};

// Tiles in the sheet palette, as a layer would draw them with that palette; where the palette
// leaves colour 0 transparent, a checkerboard.
RgbImage draw_tile_sheet(const StateViewInput& input);

// The palette the sheet draws each tile with: the sheet palette, or with kAutoSheetPalette the
// one of the tile's first use in layer 1's map, layer 2's, or the sprite table (0 for a tile no
// one uses).
std::array<uint8_t, kTileCount> sheet_palettes(const StateViewInput& input);

// The whole map of a layer (0 or 1) as the layer draws it, flips and palettes applied, the
// transparent pixels a checkerboard; outlined where the screen shows it at the current scroll,
// with a second outline where line overrides move the lines, and on layer 2 its window where
// the ControlWord masks by it.
RgbImage draw_layer_map(const StateViewInput& input, int layer);

// Every sprite's tile with its palette and flips, the sprites of the range framed.
RgbImage draw_sprite_table(const StateViewInput& input);

// Swatches of the shade palettes (with their shade numbers), the 2bpp and 4bpp colour tables,
// the ShadeMap and ShadeRgbTable (with their levels) and the host colour table.
RgbImage draw_palettes(const StateViewInput& input);

RgbImage draw_state_view(const StateViewInput& input, StateView view);

// Text in the views' font, 6 pixels a character, 8 rows high, at (x, y).
void draw_view_text(RgbImage& image, int x, int y, std::string_view text, Rgb colour);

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
    std::array<Rgb, 256> seen_colours_{};
    std::unique_ptr<PictureCanvas> picture_canvas_ = std::make_unique<PictureCanvas>();
};

}  // namespace biosrt
