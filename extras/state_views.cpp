// The state views by StateView, and the set that draws again only what changed.
#include "extras/state_views.hpp"

#include <optional>

#include "extras/map_outlines.hpp"

namespace biosrt {

// Draws and describes the state views, one at a time or as a kept set. The two free functions pick
// the code for the view asked for and keep nothing between calls. StateViewSet::update compares
// the input with what it saved on its last call, redraws the images whose inputs differ and
// returns a flag for each one it drew. Its order matters: it compares, draws and only then saves,
// because the old state is still needed to remove old outlines.
RgbImage draw_state_view(const StateViewInput& input, StateView view) {
    switch (view) {
        case StateView::tiles:
            return draw_tile_sheet(input);
        case StateView::layer1:
            return draw_layer_map(input, 0);
        case StateView::layer2:
            return draw_layer_map(input, 1);
        case StateView::sprites:
            return draw_sprite_table(input);
        case StateView::palettes:
            return draw_palettes(input);
        case StateView::picture:
            return draw_picture_view(input.display, input.host_colours, input.toggles);
    }
    // Reached when no case matches. With no default label, a compiler can warn about an enumerator
    // left out above.
    return {};
}

std::string describe_state_view(const StateViewInput& input, StateView view, int x, int y) {
    switch (view) {
        case StateView::tiles:
            return describe_tile_sheet(input, x, y);
        case StateView::layer1:
            return describe_layer_map(input, 0, x, y);
        case StateView::layer2:
            return describe_layer_map(input, 1, x, y);
        case StateView::sprites:
            return describe_sprite_table(input, x, y);
        case StateView::palettes:
            return describe_palettes(input, x, y);
        case StateView::picture:
            return describe_picture_view(input.display, input.host_colours, input.toggles, x, y);
    }
    return {};
}

StateViewChanges StateViewSet::update(const StateViewInput& input) {
    const DisplayState& d = input.display;
    const PictureColours colours = picture_colours(d);
    // On the first call, after a change in an uploaded colour or after a switch of pixel form, no
    // kept image can be reused, so this flag forces every view to be drawn.
    const bool all =
        !drawn_ || colours != seen_colours_ || d.uses_4bpp_form() != seen_.uses_4bpp_form();
    const bool tiles = all || d.tiles != seen_.tiles;
    StateViewChanges changed{};
    // Asking for an image also marks its view as changed, so use this only when about to draw; a
    // mere look through it would report a change that didn't happen.
    const auto view = [this, &changed](StateView v) -> RgbImage& {
        changed[static_cast<int>(v)] = true;
        return images_[static_cast<int>(v)];
    };
    if (tiles || input.sheet_palette != seen_sheet_palette_) {
        view(StateView::tiles) = draw_tile_sheet(input);
    }
    for (int layer = 0; layer < 2; ++layer) {
        const bool cells = tiles || d.maps[layer] != seen_.maps[layer];
        if (cells) {
            // The map without outlines is refreshed first, since the image is copied from it below
            // and later calls restore pixels from it.
            layer_tiles_[layer] = draw_map_tiles(d, layer);
        }
        // The window counts for layer 2 alone, and of the control word only the masked bits do; a
        // change to other control bits leaves the map image as it is.
        const bool window = layer == 1 && (d.layer2_window != seen_.layer2_window ||
                                           (d.control & CONTROL_LAYER2_WINDOW_MASK) !=
                                               (seen_.control & CONTROL_LAYER2_WINDOW_MASK));
        if (cells || window || d.scroll[layer] != seen_.scroll[layer] ||
            d.line_overrides != seen_.line_overrides) {
            RgbImage& image = view(layer == 0 ? StateView::layer1 : StateView::layer2);
            if (cells) {
                image = layer_tiles_[layer];
            } else {
                // Only the old outlines go: a scroll moves a few lines of pixels, not the map.
                draw_map_outlines(seen_, layer, image, &layer_tiles_[layer]);
            }
            draw_map_outlines(d, layer, image);
        }
    }
    if (tiles) {
        view(StateView::sprites) = draw_sprite_table(input);
    } else {
        // A cell shows its sprite's tile word and whether it is in the range, not where the
        // sprite is: a sprite that moved leaves the table as it is, and a change redraws only
        // the cells it touches.
        std::optional<TilePainter> painter;
        for (int n = 0; n < kSpriteCount; ++n) {
            // A range moved from sprites 0-9 to 1-10 redraws only cells 0 and 10 if no tile word
            // changed.
            if (d.sprites[n].tile != seen_.sprites[n].tile ||
                in_sprite_range(d, n) != in_sprite_range(seen_, n)) {
                // Building a painter works out the whole colour table, so it waits for the first
                // changed cell and then serves the others.
                if (!painter) {
                    painter.emplace(d);
                }
                draw_sprite_cell(view(StateView::sprites), d, *painter, n);
            }
        }
    }
    // The source tables are compared as well, because this view must follow entries that the
    // current mode may not upload and that would not set the flag for all views.
    if (all || d.shade_palettes != seen_.shade_palettes || d.shade_map != seen_.shade_map ||
        d.shade_rgb != seen_.shade_rgb || d.rgb_2bpp != seen_.rgb_2bpp ||
        d.rgb_4bpp != seen_.rgb_4bpp || input.host_colours != seen_host_colours_) {
        view(StateView::palettes) = draw_palettes(input);
    }
    // The composition follows every part of the state.
    if (all || d != seen_ || input.host_colours != seen_host_colours_ ||
        input.toggles != seen_toggles_) {
        draw_picture_view(d, input.host_colours, input.toggles, *picture_canvas_,
                          view(StateView::picture));
    }
    // Saved last, since every test above needs the previous values. An input that is tested but
    // not saved here would count as changed again on later calls.
    drawn_ = true;
    seen_toggles_ = input.toggles;
    seen_ = d;
    seen_host_colours_ = input.host_colours;
    seen_sheet_palette_ = input.sheet_palette;
    seen_colours_ = colours;
    return changed;
}

}  // namespace biosrt
