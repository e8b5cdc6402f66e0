// The script's key events in tick order.
#include "app/session/script_player.hpp"

#include <algorithm>

namespace biosrt {

ScriptPlayer::ScriptPlayer(const KeyScriptResult& script) : keys_(script.script) {
    // Stable, so that events of one tick keep the script's order, in which take joins their bytes.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.tick < b.tick; });
    if (!keys_.empty()) {
        last_tick_ = keys_.back().tick;
    }
    if (!script.tick_events.empty()) {
        // Only the last of the tick events is looked at, so it must hold their latest tick.
        last_tick_ = std::max<uint64_t>(last_tick_, script.tick_events.back().tick);
    }
}

void ScriptPlayer::take(uint64_t tick, std::vector<uint8_t>& codes) {
    // Takes every event due by now, so one whose tick passed without a call comes late, not lost.
    while (!taken_over_ && next_ < keys_.size() && keys_[next_].tick <= tick) {
        const KeyBytes& event = keys_[next_++].codes;
        codes.insert(codes.end(), event.begin(), event.end());
    }
}

std::optional<uint64_t> ScriptPlayer::next_key_tick(uint64_t tick) const {
    if (taken_over_) {
        return std::nullopt;
    }
    for (std::size_t at = next_; at < keys_.size(); ++at) {
        if (keys_[at].tick > tick) {
            return keys_[at].tick;
        }
    }
    return std::nullopt;
}

void ScriptPlayer::rewind(uint64_t tick) {
    // With keys at ticks 5, 9 and 12, a rewind to 9 gives index 2; from 12 on, keys_.size().
    next_ = static_cast<std::size_t>(
        std::find_if(keys_.begin(), keys_.end(),
                     [tick](const ScriptEvent& event) { return event.tick > tick; }) -
        keys_.begin());
}

}  // namespace biosrt
