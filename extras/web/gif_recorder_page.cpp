// A page records no GIF files: its gif= option is refused before the program starts, so the
// web build has no giflib, and this recorder counts its pictures and makes no GIF.
#include "extras/gif_recorder.hpp"

namespace biosrt {

struct GifRecorder::State {
    uint64_t added = 0;
};

GifRecorder::GifRecorder(GifSettings) : state_(std::make_unique<State>()) {}

GifRecorder::~GifRecorder() = default;

void GifRecorder::add(const HostScreen&, const HostColourTable&, uint16_t) {
    ++state_->added;
}

std::vector<uint8_t> GifRecorder::finish() {
    return {};
}

uint64_t GifRecorder::pictures_added() const {
    return state_->added;
}

}  // namespace biosrt
