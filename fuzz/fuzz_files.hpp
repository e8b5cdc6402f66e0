// The fuzz run's files: a private folder of the process, laid out afresh for each input that
// uses it, with a small set of names of every kind a save or load can meet. Calls choose a
// name by number, so no input reaches a file outside the folder.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace biosrt::fuzz {

class FuzzFiles {
  public:
    // The name number `choice` stands for, in the folder laid out for this input.
    const std::string& path(uint16_t choice);
    // Writes `bytes` as the file of that name, as a user would before a run.
    void write(uint16_t choice, std::span<const uint8_t> bytes);

  private:
    void lay_out();
    bool laid_out_ = false;
};

}  // namespace biosrt::fuzz
