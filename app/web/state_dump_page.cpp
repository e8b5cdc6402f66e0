// A page has no state viewer and writes no state dumps: the options that ask for one are
// refused before the program starts, and F7 and F8 do nothing. So the web build leaves out
// the state document and the views, and these say that they cannot.
#include <cerrno>

// The class stays as app/state_dump.hpp declares it, with the fields only the views use.
#pragma clang diagnostic ignored "-Wunused-private-field"
#include "app/state_dump.hpp"

namespace biosrt {

std::string write_state_dump(const std::string& directory, const Runtime&, int) {
    errno = ENOTSUP;
    return directory;
}

RuntimeViewSource::RuntimeViewSource(const Runtime& runtime, int sheet_palette, std::string root,
                                     std::string program)
    : runtime_(runtime),
      sheet_palette_(sheet_palette),
      root_(std::move(root)),
      program_(std::move(program)) {}

StateViewChanges RuntimeViewSource::update_views() {
    return {};
}

std::string RuntimeViewSource::describe(StateView, int, int) {
    return {};
}

std::string RuntimeViewSource::status() const {
    return {};
}

std::string RuntimeViewSource::dump_now() {
    return program_ + ": a page writes no state dumps";
}

}  // namespace biosrt
