// Starting and stopping GIF captures from the window, with a line for each.
#include "app/window_capture.hpp"

#include <filesystem>

#include "os/echo_quote.hpp"

namespace biosrt {

WindowCapture::WindowCapture(GifCapture& gif, std::string program)
    : gif_(gif), program_(std::move(program)) {}

std::string WindowCapture::start_capture(const std::string& path) {
    // A recording still running is written first.
    const std::string problem = gif_.start(path);
    return (problem.empty() ? "" : program_ + ": " + problem + '\n') + program_ + ": recording " +
           echo_quote(path);
}

std::string WindowCapture::stop_capture() {
    if (!gif_.recording()) {
        return {};
    }
    const std::string path = gif_.path();
    const std::string problem = gif_.stop();
    std::error_code error;
    if (!problem.empty() && std::filesystem::is_regular_file(path, error) &&
        std::filesystem::file_size(path, error) == 0) {
        // The empty file that held the name: no GIF came to fill it.
        std::filesystem::remove(path, error);
    }
    return program_ + ": " + (problem.empty() ? "GIF written to " + echo_quote(path) : problem);
}

}  // namespace biosrt
