// Readable names for the cases of parameterised tests, so that a failing case names itself:
// case_name("Layer", 1, "X", 39) is "Layer1_X39", case_name("display", hex(0x21)) is
// "display0x21". A label starts a new part; a number runs on from the label before it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <type_traits>

namespace biosrt::testing {

struct Hex {
    uint32_t value;
};

inline Hex hex(uint32_t value) {
    return {value};
}

inline void append_piece(std::string& name, const Hex& number) {
    std::ostringstream text;
    text << "0x" << std::uppercase << std::hex << number.value;
    name += text.str();
}

// Appends only: GCC 12 at -O3 warns falsely (-Wrestrict) about a string built as "_" + label.
inline void append_piece(std::string& name, const std::string& label) {
    if (!name.empty()) {
        name += '_';
    }
    name += label;
}

inline void append_piece(std::string& name, const char* label) {
    append_piece(name, std::string(label));
}

// Test names hold letters, digits and underscores only: -1 becomes "m1".
template <typename Number, typename = std::enable_if_t<std::is_arithmetic_v<Number>>>
void append_piece(std::string& name, Number number) {
    const auto value = +number;  // a uint8_t as a number, not a character
    if (value < 0) {
        name += 'm';
    }
    name += std::to_string(value < 0 ? -value : value);
}

template <typename... Pieces>
std::string case_name(const Pieces&... pieces) {
    std::string name;
    (append_piece(name, pieces), ...);
    return name;
}

}  // namespace biosrt::testing
