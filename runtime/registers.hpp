// The saved registers of a service call: eight 16-bit words with byte accessors, and their
// conversion to and from the C clients' ServiceRegisters.
#pragma once

#include <biosrt/biosrt.h>

#include <cstdint>

namespace biosrt {

struct Registers {
    uint16_t ax = 0;
    uint16_t bx = 0;
    uint16_t cx = 0;
    uint16_t dx = 0;
    uint16_t si = 0;
    uint16_t di = 0;
    uint16_t ds = 0;
    uint16_t es = 0;

    uint8_t al() const { return static_cast<uint8_t>(ax); }
    uint8_t ah() const { return static_cast<uint8_t>(ax >> 8); }
    uint8_t bl() const { return static_cast<uint8_t>(bx); }
    uint8_t bh() const { return static_cast<uint8_t>(bx >> 8); }
    uint8_t cl() const { return static_cast<uint8_t>(cx); }
    uint8_t ch() const { return static_cast<uint8_t>(cx >> 8); }
    uint8_t dl() const { return static_cast<uint8_t>(dx); }
    uint8_t dh() const { return static_cast<uint8_t>(dx >> 8); }

    void set_al(uint8_t v) { ax = static_cast<uint16_t>((ax & 0xFF00) | v); }
    void set_ah(uint8_t v) { ax = static_cast<uint16_t>((ax & 0x00FF) | (v << 8)); }
    void set_bl(uint8_t v) { bx = static_cast<uint16_t>((bx & 0xFF00) | v); }
    void set_bh(uint8_t v) { bx = static_cast<uint16_t>((bx & 0x00FF) | (v << 8)); }
    void set_cl(uint8_t v) { cx = static_cast<uint16_t>((cx & 0xFF00) | v); }
    void set_ch(uint8_t v) { cx = static_cast<uint16_t>((cx & 0x00FF) | (v << 8)); }
    void set_dl(uint8_t v) { dx = static_cast<uint16_t>((dx & 0xFF00) | v); }
    void set_dh(uint8_t v) { dx = static_cast<uint16_t>((dx & 0x00FF) | (v << 8)); }

    bool operator==(const Registers&) const = default;
};

// The C struct holds the same eight words in the same order.
constexpr Registers registers_from_c(const ::ServiceRegisters& c) {
    return {c.ax, c.bx, c.cx, c.dx, c.si, c.di, c.ds, c.es};
}

constexpr ::ServiceRegisters registers_to_c(const Registers& r) {
    return {r.ax, r.bx, r.cx, r.dx, r.si, r.di, r.ds, r.es};
}

// Packs two bytes into a word, low byte first, as a register pair holds them.
constexpr uint16_t make_word(uint8_t low, uint8_t high) {
    return static_cast<uint16_t>(low | (high << 8));
}

}  // namespace biosrt
