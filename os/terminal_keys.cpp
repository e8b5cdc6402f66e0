// Character-mode reads of standard input through termios and poll.
#include "os/terminal_keys.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace biosrt {

// When the terminal attributes cannot be read, terminal_ goes false, so read() answers none at
// once. changed_ is true only after the new mode was set, so the destructor restores nothing that
// was not altered.
TerminalKeyWait::TerminalKeyWait() : terminal_(isatty(STDIN_FILENO) == 1) {
    if (!terminal_ || tcgetattr(STDIN_FILENO, &saved_) != 0) {
        terminal_ = false;
        return;
    }
    termios raw = saved_;
    // Signals stay on, so Ctrl+C still asks the program to end.
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    // One byte is enough to complete a read and no timer runs, so the time limit comes from poll
    // alone.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    changed_ = tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
}

TerminalKeyWait::~TerminalKeyWait() {
    if (changed_) {
        // Drops the rest of a key's escape sequence along with the mode.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
    }
}

TerminalKeyWait::Result TerminalKeyWait::read(int timeout_ms, uint8_t& character) {
    if (!terminal_) {
        return Result::none;
    }
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&input, 1, timeout_ms);
    // A signal ends the wait early and counts as a timeout, possibly before timeout_ms has passed.
    if (ready == 0 || (ready < 0 && errno == EINTR)) {
        return Result::timeout;
    }
    if (ready < 0) {
        return Result::none;
    }
    unsigned char byte = 0;
    // End of input also makes poll report ready; the read then gives 0 and character stays
    // untouched.
    if (::read(STDIN_FILENO, &byte, 1) != 1) {
        return Result::none;
    }
    character = byte;
    return Result::key;
}

uint8_t make_code_for_character(uint8_t character) {
    struct Row {
        uint8_t first_make;
        std::string_view plain;
        std::string_view shifted;
    };
    // Neighbouring keys have consecutive make codes, so a character's position is added to its
    // row's first code: 'D' at position 2 gives 0x1E + 2 = 0x20, the same as 'd'.
    static constexpr Row kRows[] = {
        {0x02, "1234567890-=", "!@#$%^&*()_+"},
        {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
        {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
        {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    };
    switch (character) {
        case 27:
            return 0x01;
        case 8:
        case 127:
            return 0x0E;
        case '\t':
            return 0x0F;
        case ' ':
            return 0x39;
        default:
            break;
    }
    for (const Row& row : kRows) {
        for (const std::string_view keys : {row.plain, row.shifted}) {
            const auto at = keys.find(static_cast<char>(character));
            if (at != std::string_view::npos) {
                return static_cast<uint8_t>(row.first_make + at);
            }
        }
    }
    // Enter itself, carriage return or newline, ends up here too.
    return 0x1C;
}

}  // namespace biosrt
