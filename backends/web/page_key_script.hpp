// Where the page leaves the key script of its address for the web backend, in the page's
// own memory file system.
#pragma once

namespace biosrt {

inline constexpr const char* kPageKeyScript = "/biosrt-page-keys";

}  // namespace biosrt
