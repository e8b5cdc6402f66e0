// Prints Registers by name in test failures, instead of as raw bytes.
#pragma once

#include <ios>
#include <ostream>

#include "runtime/registers.hpp"

namespace biosrt {

inline void PrintTo(const Registers& r, std::ostream* out) {
    const auto flags = out->flags();
    *out << std::hex << "{AX " << r.ax << " BX " << r.bx << " CX " << r.cx << " DX " << r.dx
         << " SI " << r.si << " DI " << r.di << " DS " << r.ds << " ES " << r.es << "}";
    out->flags(flags);
}

}  // namespace biosrt
