// The runtime instance.
#include "runtime/runtime.hpp"

namespace biosrt {

Runtime::Runtime(VirtualPc& host) : pc(host) {}

}  // namespace biosrt
