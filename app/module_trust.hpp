// Whether a file may be loaded as code into the program: no one but root and the user running
// it could have written it or put it where it lies.
#pragma once

#include <string>

namespace biosrt {

struct TrustedFile {
    std::string path;   // the file with no link in its path, to be loaded as checked
    std::string error;  // else one line naming the file or folder at fault
};

// `path` and every folder above it must be owned by root or the running user and writable by
// no other user; a folder anyone may write with the sticky bit set (/tmp) lets no one replace
// an entry of another's, so it is safe for what in it is root's or the user's. The group's
// write bit is the owner's choice and counts as theirs.
TrustedFile trusted_file(const std::string& path);

}  // namespace biosrt
