// The files a conversion reads, in the order it reads them: each refused before it is read when
// one of the conversion's outputs names it too (also through a link or a hard link).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/assets/asset_files.hpp"

namespace biosrt::assets {

class InputFiles {
  public:
    // The outputs' names (their bytes may be empty), in place of those given before: throws
    // AssetError when two of them, or one of them and a file added, are one file.
    void set_outputs(const std::vector<OutputFile>& outputs);
    // Throws AssetError when an output names `path`, a file to be read; `role` says what it is
    // to the user ("the picture"), and must outlive this.
    void check(const std::string& path, std::string_view role) const;
    // check, then `path` is among the files read.
    void add(const std::string& path, std::string_view role);

    std::vector<std::string> paths() const;

  private:
    std::vector<OutputFile> outputs_;  // names only
    std::vector<InputName> inputs_;
};

}  // namespace biosrt::assets
