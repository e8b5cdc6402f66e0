// Values as the debugging tools write them, all in one form: hex as biosrt.h writes it (20h,
// 0FFFFh), and a colour as the 12-bit word the client wrote, its 6-bit components and the
// 8-bit colour a screen PNG shows it in; a sprite's palette as the drawn one and its field.
#pragma once

#include <cstdint>
#include <string>

#include "display/display_state.hpp"

namespace biosrt {

// At least `digits` hex digits (more where the value needs them), a 0 in front where the
// first is a letter, and an h: 7h, 0007h, 0FFh, 0FFFFh.
std::string hex_text(uint32_t value, int digits = 1);
void append_hex_text(std::string& out, uint32_t value, int digits = 1);

// 6-bit components and the colour they give on the screen: "52,8,8 = #D32020".
std::string rgb_text(uint8_t red, uint8_t green, uint8_t blue);
std::string rgb_text(const RgbEntry& colour);

// The 8-bit colour alone, as the screen PNG holds it: "#D32020".
std::string rgb8_text(uint8_t red, uint8_t green, uint8_t blue);

// A palette colour as the 12-bit word that stores it, then as rgb_text: "0D22h = 52,8,8 =
// #D32020".
std::string palette_colour_text(const RgbEntry& colour);

// The palette a sprite draws with, as the state dump names it, and the tile word's field
// beside it: "palette 10 (field 2)".
std::string sprite_palette_text(uint16_t tile_word);

}  // namespace biosrt
