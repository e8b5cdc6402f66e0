// --reload's look at the program's file: once it has been replaced (a rebuild) and has stayed
// as it is for a moment (the linker is done), the program is due to be started again.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

namespace biosrt {

class ExecutableWatch {
  public:
    explicit ExecutableWatch(std::string path);

    // The file as it is now is the one the program was started from.
    void started();
    // Whether the file was replaced since it was started and has stayed the same since the
    // last look. Looks at most four times a second, however often it is asked.
    bool due();

  private:
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        long modified_ns = 0;
        time_t modified_s = 0;
        bool operator==(const Identity&) const = default;
    };
    std::optional<Identity> look() const;

    std::string path_;
    std::optional<Identity> started_;
    std::optional<Identity> last_seen_;
    std::chrono::steady_clock::time_point next_look_{};
};

}  // namespace biosrt
