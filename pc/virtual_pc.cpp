// The virtual PC: video mode, colour table, keyboard chain and BIOS key buffer, console.
#include "pc/virtual_pc.hpp"

#include "pc/default_colours.hpp"

namespace biosrt {
namespace {

struct KeyChars {
    char plain;
    char shifted;
};

// Set-1 make codes 00h-39h of a US keyboard; 0 where the key types no character.
constexpr std::array<KeyChars, 0x3A> kUsLayout = {{
    {0, 0},     {27, 27},    {'1', '!'}, {'2', '@'}, {'3', '#'}, {'4', '$'},  {'5', '%'},
    {'6', '^'}, {'7', '&'},  {'8', '*'}, {'9', '('}, {'0', ')'}, {'-', '_'},  {'=', '+'},
    {8, 8},     {9, 9},      {'q', 'Q'}, {'w', 'W'}, {'e', 'E'}, {'r', 'R'},  {'t', 'T'},
    {'y', 'Y'}, {'u', 'U'},  {'i', 'I'}, {'o', 'O'}, {'p', 'P'}, {'[', '{'},  {']', '}'},
    {13, 13},   {0, 0},      {'a', 'A'}, {'s', 'S'}, {'d', 'D'}, {'f', 'F'},  {'g', 'G'},
    {'h', 'H'}, {'j', 'J'},  {'k', 'K'}, {'l', 'L'}, {';', ':'}, {'\'', '"'}, {'`', '~'},
    {0, 0},     {'\\', '|'}, {'z', 'Z'}, {'x', 'X'}, {'c', 'C'}, {'v', 'V'},  {'b', 'B'},
    {'n', 'N'}, {'m', 'M'},  {',', '<'}, {'.', '>'}, {'/', '?'}, {0, 0},      {'*', '*'},
    {0, 0},     {' ', ' '},
}};

constexpr uint8_t kLeftShift = 0x2A;
constexpr uint8_t kRightShift = 0x36;
constexpr uint8_t kCapsLock = 0x3A;
constexpr uint8_t kExtendedPrefix = 0xE0;

bool is_letter(char c) {
    return c >= 'a' && c <= 'z';
}

}  // namespace

void BiosKeyboard::intercept(uint8_t scan_code) {
    if (scan_code == kExtendedPrefix) {
        extended_prefix_ = true;
        return;
    }
    const bool extended = extended_prefix_;
    extended_prefix_ = false;
    const bool release = (scan_code & 0x80) != 0;
    const uint8_t make = scan_code & 0x7F;

    if (make == kLeftShift || make == kRightShift) {
        // Grey keys send a faked shift behind E0; it changes no shift state.
        if (!extended) {
            (make == kLeftShift ? left_shift_ : right_shift_) = !release;
        }
        return;
    }
    if (release || scan_code == 0) {
        return;  // a code replaced by 00h types nothing
    }
    if (make == kCapsLock) {
        caps_lock_ = !caps_lock_;
        return;
    }
    if (make == 0x1D || make == 0x38) {
        return;  // Ctrl and Alt type nothing by themselves
    }

    char c = 0;
    if (!extended && make < kUsLayout.size()) {
        const KeyChars chars = kUsLayout[make];
        bool shifted = left_shift_ || right_shift_;
        if (is_letter(chars.plain) && caps_lock_) {
            shifted = !shifted;
        }
        c = shifted ? chars.shifted : chars.plain;
    } else if (extended && (make == 0x1C || make == 0x35)) {
        c = make == 0x1C ? 13 : '/';  // keypad Enter and keypad slash
    }
    push(static_cast<BiosKey>((make << 8) | static_cast<uint8_t>(c)));
}

void BiosKeyboard::push(BiosKey key) {
    if (count_ == kBufferKeys) {
        return;  // a full buffer drops the key, as the BIOS does
    }
    buffer_[(head_ + count_) % kBufferKeys] = key;
    ++count_;
}

BiosKey BiosKeyboard::take_key() {
    if (count_ == 0) {
        return 0;
    }
    const BiosKey key = buffer_[head_];
    head_ = (head_ + 1) % kBufferKeys;
    --count_;
    return key;
}

VirtualPc::VirtualPc(Backend& backend, HostClock clock)
    : backend_(backend), clock_(std::move(clock)) {}

void VirtualPc::set_graphics_mode() {
    // Setting the mode loads its default colour table, as the BIOS's mode set does.
    colours = default_colour_table();
    graphics_ = true;
    backend_.set_graphics_mode(true);
}

void VirtualPc::set_text_mode() {
    graphics_ = false;
    backend_.set_graphics_mode(false);
}

void VirtualPc::deliver_scan_code(uint8_t scan_code) {
    if (intercept_ != nullptr) {
        intercept_->intercept(scan_code);
    }
}

void VirtualPc::pump_keyboard() {
    incoming_.clear();
    backend_.take_scan_codes(incoming_);
    for (const uint8_t code : incoming_) {
        deliver_scan_code(code);
    }
}

void VirtualPc::wait_key() {
    for (;;) {
        pump_keyboard();
        if (bios_.key_waiting()) {
            bios_.take_key();
            return;
        }
        incoming_.clear();
        if (!backend_.wait_scan_codes(incoming_)) {
            return;
        }
        for (const uint8_t code : incoming_) {
            deliver_scan_code(code);
        }
    }
}

std::optional<uint8_t> VirtualPc::console_input() {
    if (pending_extended_) {
        const uint8_t scan = *pending_extended_;
        pending_extended_.reset();
        return scan;
    }
    if (!bios_.key_waiting()) {
        return std::nullopt;
    }
    const BiosKey key = bios_.take_key();
    const auto character = static_cast<uint8_t>(key & 0xFF);
    if (character == 0) {
        pending_extended_ = static_cast<uint8_t>(key >> 8);
    }
    return character;
}

void VirtualPc::write_text(std::string_view text) {
    backend_.write_text(text);
}

}  // namespace biosrt
