// biosrt_run called as a client program's main would be, with its standard output and error
// captured.
#pragma once

#include <biosrt/biosrt.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace biosrt::testing {

// Builds a main-style argument vector, runs the program through it and returns its status and
// captured text.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

inline RunResult run_biosrt(std::vector<std::string> args, void (*start)(void)) {
    args.insert(args.begin(), "/usr/local/bin/biosrt-demo");
    std::vector<char*> argv;
    // argv points into these strings, so args must not change from here on.
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    // As in main, a null ends argv without counting in argc.
    argv.push_back(nullptr);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    RunResult result;
    try {
        result.status = biosrt_run(static_cast<int>(args.size()), argv.data(), start);
    } catch (...) {
        ::testing::internal::GetCapturedStdout();
        ::testing::internal::GetCapturedStderr();
        // Both captures are closed first, because GoogleTest allows only one per stream at a time.
        throw;
    }
    result.out = ::testing::internal::GetCapturedStdout();
    result.err = ::testing::internal::GetCapturedStderr();
    return result;
}

}  // namespace biosrt::testing
