// The inputs' names held against the outputs' through check_names, one input at a time.
#include "tools/assets/input_files.hpp"

namespace biosrt::assets {

void InputFiles::set_outputs(const std::vector<OutputFile>& outputs) {
    std::vector<OutputFile> names;
    for (const OutputFile& output : outputs) {
        names.push_back({output.path, {}, output.option});
    }
    check_names(inputs_, names);
    outputs_ = std::move(names);
}

void InputFiles::check(const std::string& path, std::string_view role) const {
    // Against each output alone: the outputs were checked against each other when given.
    for (const OutputFile& output : outputs_) {
        check_names({{path, role}}, {output});
    }
}

void InputFiles::add(const std::string& path, std::string_view role) {
    check(path, role);
    inputs_.push_back({path, role});
}

std::vector<std::string> InputFiles::paths() const {
    std::vector<std::string> paths;
    for (const InputName& input : inputs_) {
        paths.push_back(input.path);
    }
    return paths;
}

}  // namespace biosrt::assets
