// Display services called through the display dispatcher by their slot names.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "runtime_fixture.hpp"

namespace biosrt::testing {

// The function number of a display service, looked up in the group's own slot table.
inline uint8_t display_function(std::string_view name) {
    const auto slots = display_slots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (name == slots[i].name) {
            return static_cast<uint8_t>(i);
        }
    }
    ADD_FAILURE() << "no display slot " << name;
    return 0xFF;
}

struct DisplayFixture : RuntimeFixture {
    DisplayState& display = runtime.display;

    // regs.ah is replaced by the service's function number.
    Registers disp(std::string_view service, Registers regs, const CallerBuffers& buffers = {}) {
        regs.set_ah(display_function(service));
        return call(runtime.display_group, regs, buffers);
    }

    Registers disp(std::string_view service, Registers regs, void* ds_dx) {
        return disp(service, regs, CallerBuffers{.ds_dx = ds_dx});
    }
};

}  // namespace biosrt::testing
