// The PNG reader: the file's chunks walked here first, so that libpng's simplified API, which
// takes no limits of its own, sees only what a picture needs, each chunk as long as its file
// has room for; then libpng decodes them.
#include "extras/png_reader.hpp"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "os/echo_quote.hpp"

namespace biosrt {
namespace {

constexpr unsigned char kSignature[8] = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
constexpr std::size_t kIhdrBytes = 13;
constexpr std::size_t kHeaderBytes = sizeof kSignature + 8 + kIhdrBytes + 4;
// PLTE, the largest chunk besides the image data that a picture needs, holds 768 bytes.
constexpr uint32_t kMaxSmallChunk = 1024;
// What a chunk's length may say: 2^31 - 1 (png_get_uint_31).
constexpr uint32_t kMaxChunkLength = 0x7FFFFFFF;

uint32_t be32(const char* bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 |
           static_cast<uint32_t>(b[2]) << 8 | b[3];
}

// The ancillary chunks that change the pixels the simplified reader gives; the others (text,
// time, physical size, profiles, suggested palettes...) are passed over unread.
bool changes_pixels(std::string_view type) {
    return type == "tRNS" || type == "gAMA" || type == "cHRM" || type == "sRGB" || type == "sBIT" ||
           type == "bKGD";
}

// The most image data a picture of this header can need: its rows with their filter bytes,
// twice over for the least compressible deflate stream and the passes of an interlaced one.
uint64_t image_data_limit(const char* ihdr) {
    const uint64_t width = be32(ihdr);
    const uint64_t height = be32(ihdr + 4);
    const int depth = static_cast<unsigned char>(ihdr[8]);
    const int colour_type = static_cast<unsigned char>(ihdr[9]);
    const int channels = colour_type == 0 || colour_type == 3 ? 1
                         : colour_type == 4                   ? 2
                         : colour_type == 2                   ? 3
                                                              : 4;
    const uint64_t row = (width * static_cast<uint64_t>(channels * depth) + 7) / 8 + 1;
    const uint64_t most = std::numeric_limits<uint64_t>::max() / 4;
    if (height != 0 && row > most / height) {
        return most;
    }
    return 2 * (row * height + 8 * height) + 65536;
}

// IHDR's fields as the PNG format allows them.
bool valid_header(const char* ihdr) {
    const uint32_t width = be32(ihdr);
    const uint32_t height = be32(ihdr + 4);
    const int depth = static_cast<unsigned char>(ihdr[8]);
    const int colour_type = static_cast<unsigned char>(ihdr[9]);
    const bool depth_fits =
        colour_type == 0   ? depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16
        : colour_type == 3 ? depth == 1 || depth == 2 || depth == 4 || depth == 8
        : colour_type == 2 || colour_type == 4 || colour_type == 6 ? depth == 8 || depth == 16
                                                                   : false;
    return width > 0 && height > 0 && width <= kMaxChunkLength && height <= kMaxChunkLength &&
           depth_fits && ihdr[10] == 0 && ihdr[11] == 0 && (ihdr[12] == 0 || ihdr[12] == 1);
}

}  // namespace

// The file's bytes as they come, the chunks kept for libpng, and libpng's state; libpng's
// simplified reader keeps its own state and returns instead of jumping.
struct PngReader::Decoder {
    std::string_view bytes;  // all of them, when they came in memory
    std::size_t offset = 0;
    std::FILE* file = nullptr;

    std::string kept;  // signature, IHDR and the chunks a picture needs
    uint32_t width = 0;
    uint32_t height = 0;
    bool palette = false;  // the file stores palette indices
    std::string problem;   // what is wrong, in this reader's words
    bool begun = false;
    bool usable = false;  // libpng took the chunks kept
    png_image png{};

    // Up to `length` more bytes appended to `out`, or passed over when it is null; false when
    // the file ends first.
    bool take(uint64_t length, std::string* out) {
        if (file == nullptr) {
            const std::size_t there =
                static_cast<std::size_t>(std::min<uint64_t>(length, bytes.size() - offset));
            if (out != nullptr) {
                out->append(bytes.substr(offset, there));
            }
            offset += there;
            return there == length;
        }
        char chunk[65536];
        while (length > 0) {
            const std::size_t want =
                static_cast<std::size_t>(std::min<uint64_t>(length, sizeof chunk));
            const std::size_t got = std::fread(chunk, 1, want, file);
            if (out != nullptr) {
                out->append(chunk, got);
            }
            length -= got;
            if (got < want) {
                return false;
            }
        }
        return true;
    }

    // The signature and IHDR; false when they are not those of a PNG.
    bool read_header() {
        if (!take(kHeaderBytes, &kept) ||
            std::memcmp(kept.data(), kSignature, sizeof kSignature) != 0 ||
            be32(kept.data() + 8) != kIhdrBytes || kept.compare(12, 4, "IHDR") != 0 ||
            !valid_header(kept.data() + 16)) {
            return false;
        }
        width = be32(kept.data() + 16);
        height = be32(kept.data() + 20);
        palette = kept[16 + 9] == 3;  // IHDR's colour type 3
        return true;
    }

    // The chunks after IHDR: those a picture needs kept up to IEND, the rest passed over; a
    // chunk cut short by the file's end is kept as far as it goes, for libpng to say so.
    void keep_chunks() {
        const uint64_t limit = image_data_limit(kept.data() + 16);
        uint64_t image_data = 0;
        for (;;) {
            std::string header;
            if (!take(8, &header) || be32(header.data()) > kMaxChunkLength) {
                kept += header;
                return;
            }
            const uint32_t length = be32(header.data());
            const std::string_view type(header.data() + 4, 4);
            const bool critical = (type[0] & 0x20) == 0;
            bool keep = critical || (changes_pixels(type) && length <= kMaxSmallChunk);
            if (type == "IDAT") {
                image_data += length;
                if (image_data > limit) {
                    problem = "more image data than a " + std::to_string(width) + " x " +
                              std::to_string(height) + " picture holds";
                    return;
                }
            } else if (critical && length > kMaxSmallChunk) {
                // A damaged file's chunk type may be any four bytes, a line break among them.
                problem = "a " + echo_quote(type) + " chunk of " + std::to_string(length) +
                          " bytes, more than a picture needs";
                return;
            }
            if (!keep) {
                if (!take(uint64_t{length} + 4, nullptr)) {
                    return;
                }
                continue;
            }
            kept += header;
            if (!take(uint64_t{length} + 4, &kept) || type == "IEND") {
                return;
            }
        }
    }

    // Hands libpng the chunks kept; false when it refuses them.
    bool begin() {
        begun = true;
        png.version = PNG_IMAGE_VERSION;
        usable = png_image_begin_read_from_memory(&png, kept.data(), kept.size()) != 0;
        return usable;
    }

    // Reads the rest and hands it to libpng, once; false when either refuses it.
    bool ready() {
        if (begun) {
            return usable;
        }
        keep_chunks();
        return problem.empty() && begin();
    }
};

PngReader::PngReader(std::string_view bytes) : decoder_(std::make_unique<Decoder>()) {
    decoder_->bytes = bytes;
    if (!decoder_->read_header()) {
        decoder_->begin();  // libpng's words for what is wrong
        return;
    }
    opened_ = decoder_->ready();
}

PngReader::PngReader(std::FILE* file) : decoder_(std::make_unique<Decoder>()) {
    decoder_->file = file;
    // The rest is read only for the pixels, so that a size is refused from the header.
    opened_ = decoder_->read_header();
    if (!opened_) {
        decoder_->begin();
    }
}

// libpng frees its state itself after a failure and after the pixels are read; freeing it
// again does nothing.
PngReader::~PngReader() {
    png_image_free(&decoder_->png);
}

uint32_t PngReader::width() const {
    return decoder_->width;
}

uint32_t PngReader::height() const {
    return decoder_->height;
}

std::optional<RgbImage> PngReader::read_onto_black() {
    static_assert(sizeof(Rgb) == 3, "an image row is red, green, blue bytes");
    if (!decoder_->ready()) {
        return std::nullopt;
    }
    decoder_->png.format = PNG_FORMAT_RGB;
    RgbImage image(static_cast<int>(width()), static_cast<int>(height()));
    const png_color black{0, 0, 0};
    if (png_image_finish_read(&decoder_->png, &black, image.pixels.data(), 0, nullptr) == 0) {
        return std::nullopt;
    }
    return image;
}

std::optional<RgbaImage> PngReader::read_with_alpha() {
    static_assert(sizeof(Rgba) == 4, "an image row is red, green, blue, alpha bytes");
    if (!decoder_->ready()) {
        return std::nullopt;
    }
    decoder_->png.format = PNG_FORMAT_RGBA;
    RgbaImage image(static_cast<int>(width()), static_cast<int>(height()));
    if (png_image_finish_read(&decoder_->png, nullptr, image.pixels.data(), 0, nullptr) == 0) {
        return std::nullopt;
    }
    return image;
}

bool PngReader::indexed() const {
    return decoder_->palette;
}

// A palette file's colour map is its palette in the file's order, the pixels its indices.
std::optional<IndexedImage> PngReader::read_indexed() {
    static_assert(sizeof(Rgba) == 4, "a colour map entry is red, green, blue, alpha bytes");
    if (!decoder_->ready()) {
        return std::nullopt;
    }
    decoder_->png.format = PNG_FORMAT_RGBA_COLORMAP;
    IndexedImage image{PixelImage<uint8_t>(static_cast<int>(width()), static_cast<int>(height())),
                       std::vector<Rgba>(PNG_MAX_PALETTE_LENGTH)};
    if (png_image_finish_read(&decoder_->png, nullptr, image.indices.pixels.data(), 0,
                              image.palette.data()) == 0) {
        return std::nullopt;
    }
    image.palette.resize(decoder_->png.colormap_entries);
    return image;
}

std::string PngReader::message() const {
    return decoder_->problem.empty() ? std::string(decoder_->png.message) : decoder_->problem;
}

}  // namespace biosrt
