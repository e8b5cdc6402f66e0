// biosrt-assets build: a manifest's assets converted into one header (or one folder of binary
// files), and its command line.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace biosrt::assets {

// `args` come after the command. Throws AssetError for what the user can get wrong.
int run_build(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);

std::string build_help();

}  // namespace biosrt::assets
