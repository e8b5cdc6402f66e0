// The display group's slot table.
#include <array>

#include "render/screen_output.hpp"
#include "service/groups.hpp"

namespace biosrt {
namespace {

constexpr std::array<ServiceSlot, kDisplaySlotCount> kDisplaySlots = {{
    {"DISP_SET_CONTROL", nullptr},
    {"DISP_GET_CONTROL", nullptr},
    {"DISP_SET_TILES_1BPP", nullptr},
    {"DISP_SET_TILES_2BPP", nullptr},
    {"DISP_GET_TILES_2BPP", nullptr},
    {"DISP_SET_1BPP_COLOURS", nullptr},
    {"DISP_GET_1BPP_COLOURS", nullptr},
    {"DISP_SET_MAP_BLOCK", nullptr},
    {"DISP_GET_MAP_BLOCK", nullptr},
    {"DISP_FILL_MAP_BLOCK", nullptr},
    {"DISP_MODIFY_MAP_BLOCK", nullptr},
    {"DISP_SET_SPRITE_RANGE", nullptr},
    {"DISP_SET_SPRITE_TILE", nullptr},
    {"DISP_GET_SPRITE_TILE", nullptr},
    {"DISP_SET_SPRITE_POSITION", nullptr},
    {"DISP_GET_SPRITE_POSITION", nullptr},
    {"DISP_SET_SPRITE", nullptr},
    {"DISP_GET_SPRITE", nullptr},
    {"DISP_SET_SPRITE_BLOCK", nullptr},
    {"DISP_SET_SCROLL", nullptr},
    {"DISP_GET_SCROLL", nullptr},
    {"DISP_SET_LAYER2_WINDOW", nullptr},
    {"DISP_GET_LAYER2_WINDOW", nullptr},
    {"DISP_SET_SPRITE_WINDOW", nullptr},
    {"DISP_GET_SPRITE_WINDOW", nullptr},
    {"DISP_SET_SHADE_PALETTE", nullptr},
    {"DISP_GET_SHADE_PALETTE", nullptr},
    {"DISP_SET_SHADE_MAP", nullptr},
    {"DISP_GET_SHADE_MAP", nullptr},
    {"DISP_SET_ORIENTATION", disp_set_orientation_service},
    {"DISP_GET_ORIENTATION", disp_get_orientation_service},
    {"DISP_SLOT_1F", nullptr},
    {"DISP_SLOT_20", nullptr},
    {"DISP_SLOT_21", nullptr},
    {"DISP_SLOT_22", nullptr},
}};

}  // namespace

std::span<const ServiceSlot> display_slots() { return kDisplaySlots; }

}  // namespace biosrt
