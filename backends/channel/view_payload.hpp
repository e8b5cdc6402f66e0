// The state viewer's traffic on the channel: the views that changed with the status line, a
// point of a view, and the picture view's toggles, as payload bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backends/state_view_source.hpp"

namespace biosrt {

std::vector<uint8_t> encode_views(const StateViewChanges& changes, const StateViewImages& images,
                                  const std::string& status);
// Puts the views the payload holds into `images`; which of them it held, or nothing when it
// is malformed.
std::optional<StateViewChanges> decode_views(const std::vector<uint8_t>& payload,
                                             StateViewImages& images, std::string& status);

struct ViewPoint {
    StateView view = StateView::tiles;
    int x = 0;
    int y = 0;
};
std::vector<uint8_t> encode_point(const ViewPoint& point);
std::optional<ViewPoint> decode_point(const std::vector<uint8_t>& payload);

std::vector<uint8_t> encode_toggles(const PictureToggles& toggles);
std::optional<PictureToggles> decode_toggles(const std::vector<uint8_t>& payload);

}  // namespace biosrt
