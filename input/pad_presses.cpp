// Pad inputs through the PadMap and the KeyMap.
#include "input/pad_presses.hpp"

#include "input/set1_key.hpp"

namespace biosrt {

void PadPresses::change(int input, bool held, const KeyMap& keys, std::vector<uint8_t>& codes) {
    if (const KeyMapPosition position = map_.position(input)) {
        hold(*position, held, keys, codes);
    }
}

void PadPresses::hold(uint8_t position, bool held, const KeyMap& keys,
                      std::vector<uint8_t>& codes) {
    if (held) {
        if (holds_[position]++ == 0) {
            sent_[position] = keys[position];
            // A 00h there would end the hook's search: it stands for no key.
            if (sent_[position] != 0) {
                codes.push_back(sent_[position]);
            }
        }
    } else if (--holds_[position] == 0 && sent_[position] != 0) {
        codes.push_back(static_cast<uint8_t>(sent_[position] | kSet1BreakBit));
    }
}

}  // namespace biosrt
