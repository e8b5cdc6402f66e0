// The PNG reader: libpng's simplified reader, which turns every colour type, depth, palette and
// tRNS chunk into 8-bit pixels, for the screen checks' expected pictures and the asset converter;
// a palette file can also be read as its palette indices. It is handed only the chunks a picture
// needs, so that no file makes it take more memory than a few times its picture's pixels.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/rgb_image.hpp"

namespace biosrt {

// A palette file's pixels as indices into its palette, both in the file's order; the palette's
// alpha comes from the file's tRNS chunk (255 where it has none).
struct IndexedImage {
    PixelImage<uint8_t> indices;
    std::vector<Rgba> palette;
};

// A PNG file opened up to its size, so that a caller can refuse a size before any pixel is
// decoded. Its pixels are then decoded once, by one of the reads.
class PngReader {
  public:
    // From the file's bytes, which must outlive the reader.
    explicit PngReader(std::string_view bytes);
    // From an open file, which must stay open until the pixels are read; only its header is
    // read until then.
    explicit PngReader(std::FILE* file);
    ~PngReader();
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    // False when the file is no PNG; message() says why. Only an opened file is read.
    bool opened() const { return opened_; }
    uint32_t width() const;
    uint32_t height() const;
    // True when the file stores palette indices (a palette PNG), which read_indexed keeps.
    bool indexed() const;

    // The pixels, composed onto black where the file has transparency; nullopt when the file
    // is damaged, and message() says how.
    std::optional<RgbImage> read_onto_black();
    // The pixels with their alpha as the file gives it; nullopt as above.
    std::optional<RgbaImage> read_with_alpha();
    // The indices and the palette of a file that is indexed(); nullopt as above.
    std::optional<IndexedImage> read_indexed();

    // libpng's word on the last failure.
    std::string message() const;

  private:
    struct Decoder;
    std::unique_ptr<Decoder> decoder_;
    bool opened_ = false;
};

}  // namespace biosrt
