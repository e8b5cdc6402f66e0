// The colour routines. Components are kept as 6-bit intensities: a 4-bit component v is
// stored as 4 * v.
#include "display/colour_services.hpp"

#include "display/limits.hpp"

namespace biosrt {
namespace {

// The RGB entry that palette and colour address in the current mode; null in a mode without
// palette tables (0, or a value above 3).
template <typename State>
auto palette_entry(State& state, uint16_t palette, uint16_t colour)
    -> decltype(&state.rgb_2bpp[0]) {
    switch (state.colour_mode) {
        case 1:
            return &state.rgb_2bpp[(palette & 15) * 4 + (colour & 3)];
        case 2:
        case 3:
            return &state.rgb_4bpp[(palette & 15) * 16 + (colour & 15)];
        default:
            return nullptr;
    }
}

}  // namespace

void set_colour_mode(DisplayState& state, uint16_t mode) {
    if (state.colour_model != 0 && is_colour_mode(mode)) {
        state.colour_mode = mode;
    }
}

uint16_t get_colour_mode(const DisplayState& state) {
    return state.colour_model == 0 ? 0 : state.colour_mode;
}

void set_palette_colour(DisplayState& state, uint16_t palette, uint16_t colour, uint16_t rgb12) {
    RgbEntry* entry = palette_entry(state, palette, colour);
    if (entry == nullptr) {
        return;
    }
    entry->red = static_cast<uint8_t>(4 * ((rgb12 >> 8) & 15));
    entry->green = static_cast<uint8_t>(4 * ((rgb12 >> 4) & 15));
    entry->blue = static_cast<uint8_t>(4 * (rgb12 & 15));
}

uint16_t get_palette_colour(const DisplayState& state, uint16_t palette, uint16_t colour) {
    const RgbEntry* entry = palette_entry(state, palette, colour);
    if (entry == nullptr) {
        return 0;
    }
    return rgb12_of(*entry);
}

void set_shade_rgb_table(DisplayState& state, const void* table) {
    if (table == nullptr) {
        return;
    }
    const auto* bytes = static_cast<const uint8_t*>(table);
    for (RgbEntry& level : state.shade_rgb) {
        level = {bytes[0], bytes[1], bytes[2], bytes[3]};
        bytes += 4;
    }
}

}  // namespace biosrt
