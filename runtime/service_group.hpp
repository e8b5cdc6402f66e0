// A service group's own state: its name, which group it is, and the saved registers its calls
// work in. The slot tables that answer the calls are constant and lie with the services
// (service/groups.hpp).
#pragma once

#include "runtime/registers.hpp"

namespace biosrt {

enum class ServiceGroupId { display, key, system, clock };

struct ServiceGroup {
    const char* name;
    ServiceGroupId id;
    Registers block{};
};

}  // namespace biosrt
