// View payloads: each changed view as its number, size and RGB pixels, then the status line.
#include "backends/channel/view_payload.hpp"

#include "backends/channel/payload_words.hpp"

namespace biosrt {
namespace {

// The largest view a payload may announce, so that a bad one cannot ask for gigabytes.
constexpr uint32_t kMaxViewSide = 4096;
constexpr std::size_t kMaxStatus = 4096;

}  // namespace

// Writes only the views marked in `changes`, each led by its number. With none marked, the payload
// is just the end number and the status line.
std::vector<uint8_t> encode_views(const StateViewChanges& changes, const StateViewImages& images,
                                  const std::string& status) {
    // The pixels are copied as raw memory, so a padded Rgb would break the layout. A view of 320
    // by 200 takes 192000 bytes.
    static_assert(sizeof(Rgb) == 3);
    PayloadWriter out;
    for (int view = 0; view < kStateViewCount; ++view) {
        if (!changes[view]) {
            continue;
        }
        const RgbImage& image = images[view];
        out.word(static_cast<uint32_t>(view));
        out.word(static_cast<uint32_t>(image.width));
        out.word(static_cast<uint32_t>(image.height));
        out.bytes({reinterpret_cast<const uint8_t*>(image.pixels.data()),
                   image.pixels.size() * sizeof(Rgb)});
    }
    // The status line closes the payload, behind a view number no view has.
    out.word(kStateViewCount);
    out.text(status);
    return std::move(out.out());
}

// Reads views until the end number turns up. Each one goes into `images` as soon as it is whole,
// before the rest is checked, so after a nullopt some images may already be new.
std::optional<StateViewChanges> decode_views(const std::vector<uint8_t>& payload,
                                             StateViewImages& images, std::string& status) {
    PayloadReader in(payload);
    StateViewChanges changes{};
    for (;;) {
        uint32_t view = 0;
        // kStateViewCount itself passes because it ends the list; a higher number would index past
        // the arrays below.
        if (!in.word(view) || view > kStateViewCount) {
            return std::nullopt;
        }
        if (view == kStateViewCount) {
            break;
        }
        uint32_t width = 0;
        uint32_t height = 0;
        if (!in.word(width) || !in.word(height) || width > kMaxViewSide || height > kMaxViewSide) {
            return std::nullopt;
        }
        // The image is allocated from the announced size, which is why the sides are checked
        // first: at the limit of 4096 by 4096 it takes 50331648 bytes.
        RgbImage image(static_cast<int>(width), static_cast<int>(height));
        // Filling a local image first means that a view cut short leaves the old one in `images`.
        if (!in.bytes(image.pixels.data(), image.pixels.size() * sizeof(Rgb))) {
            return std::nullopt;
        }
        images[view] = std::move(image);
        changes[view] = true;
    }
    if (!in.text(status, kMaxStatus) || in.left() != 0) {
        return std::nullopt;
    }
    return changes;
}

std::vector<uint8_t> encode_point(const ViewPoint& point) {
    PayloadWriter out;
    out.word(static_cast<uint32_t>(point.view));
    // A negative coordinate survives the trip: -1 travels as 0xFFFFFFFF and decode_point() casts
    // it back to -1.
    out.word(static_cast<uint32_t>(point.x));
    out.word(static_cast<uint32_t>(point.y));
    return std::move(out.out());
}

std::optional<ViewPoint> decode_point(const std::vector<uint8_t>& payload) {
    PayloadReader in(payload);
    uint32_t view = 0;
    uint32_t x = 0;
    uint32_t y = 0;
    // No end number exists here, so kStateViewCount is refused too. The coordinates are passed on
    // whatever their range.
    if (!in.word(view) || !in.word(x) || !in.word(y) || in.left() != 0 || view >= kStateViewCount) {
        return std::nullopt;
    }
    return ViewPoint{static_cast<StateView>(view), static_cast<int>(x), static_cast<int>(y)};
}

std::vector<uint8_t> encode_toggles(const PictureToggles& toggles) {
    return {
        static_cast<uint8_t>(toggles.layer1_hidden), static_cast<uint8_t>(toggles.layer2_hidden),
        static_cast<uint8_t>(toggles.sprites_hidden), static_cast<uint8_t>(toggles.masks_shown)};
}

std::optional<PictureToggles> decode_toggles(const std::vector<uint8_t>& payload) {
    if (payload.size() != 4) {
        return std::nullopt;
    }
    // The order has to match encode_toggles(), and any byte other than 0 counts as set.
    return PictureToggles{payload[0] != 0, payload[1] != 0, payload[2] != 0, payload[3] != 0};
}

}  // namespace biosrt
