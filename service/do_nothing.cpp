// The handler of the slots that do nothing.
#include "service/groups.hpp"

namespace biosrt {

void do_nothing(Runtime&, ServiceCall&) {}

}  // namespace biosrt
