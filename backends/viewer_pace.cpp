// The state viewer's redraws on a grid of their own rate.
#include "backends/viewer_pace.hpp"

namespace biosrt {

bool ViewerPace::due(Clock::time_point now) {
    constexpr Clock::duration kInterval =
        Clock::duration(std::chrono::seconds(1)) / kRedrawsPerSecond;
    if (now < next_) {
        behind_ = true;
        return false;
    }
    // On the grid, ticks that fall a little before or after it keep the rate; after a long
    // wait the grid starts again from now.
    next_ = now - next_ < kInterval ? next_ + kInterval : now + kInterval;
    behind_ = false;
    return true;
}

bool ViewerPace::take_behind() {
    const bool behind = behind_;
    behind_ = false;
    return behind;
}

}  // namespace biosrt
