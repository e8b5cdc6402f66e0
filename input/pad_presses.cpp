// Pad inputs through the PadMap and the KeyMap.
#include "input/pad_presses.hpp"

#include "input/set1_key.hpp"

namespace biosrt {

void PadPresses::change(int input, bool held, const KeyMap& keys, std::vector<uint8_t>& codes) {
    const KeyMapPosition position = map_.position(input);
    if (!position) {
        return;
    }
    const uint8_t p = *position;
    if (held) {
        if (holds_[p]++ == 0) {
            sent_[p] = keys[p];
            // A 00h there would end the hook's search: it stands for no key.
            if (sent_[p] != 0) {
                codes.push_back(sent_[p]);
            }
        }
    } else if (--holds_[p] == 0 && sent_[p] != 0) {
        codes.push_back(static_cast<uint8_t>(sent_[p] | kSet1BreakBit));
    }
}

}  // namespace biosrt
