// What a user can get wrong: the one line the converter reports before it ends with status 2.
#pragma once

#include <stdexcept>
#include <string>

namespace biosrt::assets {

struct AssetError : std::runtime_error {
    explicit AssetError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace biosrt::assets
