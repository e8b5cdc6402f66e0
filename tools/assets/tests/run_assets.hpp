// biosrt-assets run in the test's own process, its status and both streams kept for the
// checks of the converter's command line.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "tools/assets/assets_main.hpp"

namespace biosrt::assets {

struct ProgramRun {
    int status = 0;
    std::string out;
    std::string err;
};

inline ProgramRun run_assets(std::vector<std::string> args) {
    args.insert(args.begin(), "biosrt-assets");
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    std::ostringstream out;
    std::ostringstream err;
    ProgramRun run;
    run.status = assets_main(static_cast<int>(argv.size()), argv.data(), out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

}  // namespace biosrt::assets
