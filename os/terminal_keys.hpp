// Keys typed at the terminal, for the waits that come after the window is gone: the terminal
// is put in character mode for the wait and given back as it was.
#pragma once

#include <termios.h>

#include <cstdint>

namespace biosrt {

class TerminalKeyWait {
  public:
    enum class Result { key, timeout, none };

    TerminalKeyWait();
    ~TerminalKeyWait();
    TerminalKeyWait(const TerminalKeyWait&) = delete;
    TerminalKeyWait& operator=(const TerminalKeyWait&) = delete;

    // `none` at once when standard input is not a terminal, at its end, or on an error.
    Result read(int timeout_ms, uint8_t& character);

  private:
    bool terminal_ = false;
    bool changed_ = false;
    termios saved_{};
};

// The set-1 make code of the US-layout key that types `character`; Enter for characters no
// single key types.
uint8_t make_code_for_character(uint8_t character);

}  // namespace biosrt
