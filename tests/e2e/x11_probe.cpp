// The end-to-end tests' eyes and hand on the X server: reads window captures (xwd files) and
// screen dumps (--screen-raw files) as HostScreen pictures, and closes a window the way a
// window manager does.
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "xwd_capture.hpp"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr std::size_t kRawSize = kWidth * kHeight + 256 * 3;

// Where the upright layout puts the 224 x 144 console picture on the host screen.
constexpr int kPictureLeft = 48;
constexpr int kPictureTop = 28;
constexpr int kPictureWidth = 224;
constexpr int kPictureHeight = 144;

// The demo's colours 5 to 13, which only its character uses; its map has 0 to 3.
constexpr uint16_t kCharacterColours[] = {0x555, 0x777, 0x999, 0xBBB, 0xDDD,
                                          0xC77, 0xB33, 0xF00, 0xF80};

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

// The window shows a 6-bit intensity v as (v << 2) | (v >> 4).
uint8_t widen(uint8_t v) {
    return static_cast<uint8_t>((v << 2) | (v >> 4));
}

Rgb from_12bit(uint16_t colour) {
    return {widen(static_cast<uint8_t>(4 * ((colour >> 8) & 15))),
            widen(static_cast<uint8_t>(4 * ((colour >> 4) & 15))),
            widen(static_cast<uint8_t>(4 * (colour & 15)))};
}

// The host screen as a picture: 320 x 200 colours.
using Picture = std::vector<Rgb>;

std::optional<std::vector<uint8_t>> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

Picture from_raw(const std::vector<uint8_t>& raw) {
    Picture picture(kWidth * kHeight);
    const uint8_t* table = raw.data() + kWidth * kHeight;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        const uint8_t* entry = table + 3 * raw[i];
        picture[i] = {widen(entry[0] & 0x3F), widen(entry[1] & 0x3F), widen(entry[2] & 0x3F)};
    }
    return picture;
}

// A capture read at the centre of each host pixel's share of the window: the window shows the
// whole host screen stretched over its whole area.
std::optional<Picture> from_xwd(const std::vector<uint8_t>& xwd, std::string& error) {
    const std::optional<e2e::Capture> capture = e2e::read_xwd(xwd, error);
    if (!capture) {
        return std::nullopt;
    }
    Picture picture(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        const int wy = static_cast<int>((2 * y + 1) * std::size_t(capture->height) / (2 * kHeight));
        for (int x = 0; x < kWidth; ++x) {
            const int wx =
                static_cast<int>((2 * x + 1) * std::size_t(capture->width) / (2 * kWidth));
            const uint32_t pixel = capture->at(wx, wy);
            picture[y * kWidth + x] = {static_cast<uint8_t>(pixel >> 16),
                                       static_cast<uint8_t>(pixel >> 8),
                                       static_cast<uint8_t>(pixel)};
        }
    }
    return picture;
}

std::optional<Picture> load(const std::string& path) {
    const auto bytes = read_file(path);
    if (!bytes) {
        std::cerr << "x11_probe: cannot read " << path << '\n';
        return std::nullopt;
    }
    if (bytes->size() == kRawSize) {
        return from_raw(*bytes);
    }
    std::string error;
    auto picture = from_xwd(*bytes, error);
    if (!picture) {
        std::cerr << "x11_probe: " << path << ": " << error << '\n';
    }
    return picture;
}

struct Box {
    int left = kWidth;
    int top = kHeight;
    int right = -1;
    int bottom = -1;

    void add(int x, int y) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
    bool empty() const { return right < left; }
    void print() const {
        std::printf("%d %d %d %d\n", left, top, right - left + 1, bottom - top + 1);
    }
};

// "x y w h" of the character in host pixels; fails when the picture does not show it.
int character(const Picture& picture) {
    std::vector<Rgb> colours;
    for (const uint16_t colour : kCharacterColours) {
        colours.push_back(from_12bit(colour));
    }
    Box box;
    for (int y = kPictureTop; y < kPictureTop + kPictureHeight; ++y) {
        for (int x = kPictureLeft; x < kPictureLeft + kPictureWidth; ++x) {
            const Rgb pixel = picture[y * kWidth + x];
            for (const Rgb& colour : colours) {
                if (pixel == colour) {
                    box.add(x, y);
                }
            }
        }
    }
    if (box.empty()) {
        std::printf("none\n");
        return 1;
    }
    box.print();
    return 0;
}

// "n x y w h": how many host pixels differ between two pictures, and where.
int compare(const Picture& a, const Picture& b) {
    Box box;
    int count = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (!(a[y * kWidth + x] == b[y * kWidth + x])) {
                ++count;
                box.add(x, y);
            }
        }
    }
    std::printf("%d ", count);
    if (box.empty()) {
        std::printf("0 0 0 0\n");
    } else {
        box.print();
    }
    return 0;
}

int pixel(const Picture& picture, int x, int y) {
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) {
        std::cerr << "x11_probe: no host pixel " << x << ',' << y << '\n';
        return 2;
    }
    const Rgb p = picture[y * kWidth + x];
    std::printf("%02x%02x%02x\n", p.red, p.green, p.blue);
    return 0;
}

// WM_DELETE_WINDOW, as a window manager sends it when the user closes the window.
int close_window(const std::string& id) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::cerr << "x11_probe: cannot open the display\n";
        return 2;
    }
    const Window window = std::strtoul(id.c_str(), nullptr, 0);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return sent != 0 ? 0 : 1;
}

int usage() {
    std::cerr << "usage: x11_probe character FILE | compare FILE FILE | pixel FILE X Y | "
                 "close WINDOW\n"
                 "FILE: an xwd capture of the window or a --screen-raw dump\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "close") {
        return close_window(args[1]);
    }
    if (args.size() == 2 && args[0] == "character") {
        const auto picture = load(args[1]);
        return picture ? character(*picture) : 2;
    }
    if (args.size() == 3 && args[0] == "compare") {
        const auto a = load(args[1]);
        const auto b = load(args[2]);
        return a && b ? compare(*a, *b) : 2;
    }
    if (args.size() == 4 && args[0] == "pixel") {
        const auto picture = load(args[1]);
        return picture ? pixel(*picture, std::atoi(args[2].c_str()), std::atoi(args[3].c_str()))
                       : 2;
    }
    return usage();
}
