// A fuzz process's private folder for the files its inputs touch: under /dev/shm where there
// is one, so that saves cost no disk; removed with everything in it when the process ends.
#pragma once

#include <filesystem>

namespace biosrt::fuzz {

const std::filesystem::path& private_folder();

// Removes everything in the folder, leaving it empty for the next input.
void empty_private_folder();

}  // namespace biosrt::fuzz
