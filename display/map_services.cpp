// Map blocks are walked linearly: a block row that passes column 31 goes on at column 0 of the
// next map row, and each block row starts 32 cells after the one above it.
#include "display/map_services.hpp"

#include "display/caller_bytes.hpp"
#include "display/limits.hpp"

namespace biosrt {
namespace {

// The map to be changed; its revision counts the change.
ScreenMap& map_of(DisplayState& state, uint8_t layer) {
    const int index = layer == 0 ? 0 : 1;
    ++state.revisions.maps[index];
    return state.maps[index];
}

const ScreenMap& map_of(const DisplayState& state, uint8_t layer) {
    return state.maps[layer == 0 ? 0 : 1];
}

// Calls visit(cell index, position in the block) for every cell of the block, in buffer order.
template <typename Visit>
void walk_block(const MapBlock& block, Visit visit) {
    uint32_t row_start = uint32_t{block.y} * kMapColumns + block.x;
    uint32_t position = 0;
    for (int row = 0; row < block.height; ++row) {
        for (int column = 0; column < block.width; ++column) {
            visit(row_start + column, position);
            ++position;
        }
        row_start += kMapColumns;
    }
}

}  // namespace

void set_map_block(DisplayState& state, const MapBlock& block, const void* cells) {
    if (cells == nullptr) {
        return;
    }
    const auto* bytes = static_cast<const uint8_t*>(cells);
    ScreenMap& map = map_of(state, block.layer);
    walk_block(block, [&](uint32_t index, uint32_t position) {
        if (is_map_cell(index)) {
            map[index] = read_le16(bytes + 2 * position);
        }
    });
}

void get_map_block(const DisplayState& state, const MapBlock& block, void* buffer) {
    if (buffer == nullptr) {
        return;
    }
    auto* bytes = static_cast<uint8_t*>(buffer);
    const ScreenMap& map = map_of(state, block.layer);
    walk_block(block, [&](uint32_t index, uint32_t position) {
        write_le16(bytes + 2 * position, is_map_cell(index) ? map[index] : 0);
    });
}

void fill_map_block(DisplayState& state, const MapBlock& block, uint16_t cell) {
    ScreenMap& map = map_of(state, block.layer);
    walk_block(block, [&](uint32_t index, uint32_t) {
        if (is_map_cell(index)) {
            map[index] = cell;
        }
    });
}

void modify_map_block(DisplayState& state, const MapBlock& block, uint16_t set_bits,
                      uint16_t keep_mask) {
    ScreenMap& map = map_of(state, block.layer);
    walk_block(block, [&](uint32_t index, uint32_t) {
        if (is_map_cell(index)) {
            map[index] = static_cast<uint16_t>((map[index] & keep_mask) | set_bits);
        }
    });
}

uint16_t get_map_cell(const DisplayState& state, uint8_t layer, uint8_t x, uint8_t y) {
    const uint32_t index = uint32_t{y} * kMapColumns + x;
    return is_map_cell(index) ? map_of(state, layer)[index] : 0;
}

}  // namespace biosrt
