// For the converter's tests of whole programs: "compare PICTURE.png SCREEN.png" tells whether
// the console picture on a 320 x 200 screen dump shows every pixel of the picture through the
// 12-bit colours, its transparent pixels aside; "mirror IN.png OUT.png" writes the picture
// turned left to right; "tiled MAP.tmj SCREEN.png" compares the screen with a Tiled map as the
// map editor draws it, its layers over each other, transparent where none is drawn.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "extras/png_file.hpp"
#include "tools/assets/png_picture.hpp"
#include "tools/assets/tiled_map.hpp"

namespace {

using biosrt::Rgba;
using biosrt::RgbaImage;
using biosrt::assets::read_png_picture;

// A component as the screen shows it: to the nearest 4 bits, stored as 4 times that in 6
// bits, widened to 8 bits as the screen dump widens it.
int shown(int value) {
    const int six = 4 * static_cast<int>(std::lround(value / 17.0));
    return six << 2 | six >> 4;
}

int compare(const RgbaImage& picture, const char* picture_path, const char* screen_path) {
    const RgbaImage screen = read_png_picture(screen_path);
    if (screen.width != 320 || screen.height != 200) {
        std::printf("%s is %d x %d, not a 320 x 200 screen\n", screen_path, screen.width,
                    screen.height);
        return 1;
    }
    int wrong = 0;
    int compared = 0;
    for (int y = 0; y < picture.height && y < 144; ++y) {
        for (int x = 0; x < picture.width && x < 224; ++x) {
            const Rgba want = picture.at(x, y);
            if (want.alpha < 128) {
                continue;
            }
            ++compared;
            const Rgba got = screen.at(48 + x, 28 + y);
            if (got.red != shown(want.red) || got.green != shown(want.green) ||
                got.blue != shown(want.blue)) {
                if (++wrong == 1) {
                    std::printf(
                        "pixel (%d, %d) of %s is %02X%02X%02X on the screen, not %02X%02X%02X\n", x,
                        y, picture_path, got.red, got.green, got.blue, shown(want.red),
                        shown(want.green), shown(want.blue));
                }
            }
        }
    }
    if (wrong > 0) {
        std::printf("%d pixels differ\n", wrong);
        return 1;
    }
    std::printf("the screen shows all %d x %d pixels of %s (%d not transparent)\n", picture.width,
                picture.height, picture_path, compared);
    return 0;
}

int mirror(const char* in_path, const char* out_path) {
    const RgbaImage picture = read_png_picture(in_path);
    biosrt::RgbImage image(picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgba colour = picture.at(picture.width - 1 - x, y);
            image.at(x, y) = {colour.red, colour.green, colour.blue};
        }
    }
    return biosrt::write_png(out_path, image) ? 0 : 1;
}

// What Tiled draws of a cell's tile id: the tile set's tile, flipped as its flags say.
void draw_cell(const biosrt::assets::TiledTileset& tileset, const RgbaImage& tiles, uint32_t gid,
               int cell_x, int cell_y, RgbaImage& out) {
    namespace assets = biosrt::assets;
    const uint32_t id = gid & assets::kTiledIdMask;
    if (id == 0) {
        return;
    }
    const int t = static_cast<int>(id - tileset.first_gid);
    const int columns = tileset.columns;
    const int left = tileset.margin + t % columns * (8 + tileset.spacing);
    const int top = tileset.margin + t / columns * (8 + tileset.spacing);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const int sx = (gid & assets::kTiledHorizontalFlip) != 0 ? 7 - x : x;
            const int sy = (gid & assets::kTiledVerticalFlip) != 0 ? 7 - y : y;
            Rgba colour = tiles.at(left + sx, top + sy);
            if (tileset.transparent &&
                Rgba{colour.red, colour.green, colour.blue, 255} == *tileset.transparent) {
                colour.alpha = 0;
            }
            if (colour.alpha >= 128) {
                out.at(cell_x * 8 + x, cell_y * 8 + y) = colour;
            }
        }
    }
}

int tiled(const char* map_path, const char* screen_path) {
    biosrt::assets::InputFiles files;
    const biosrt::assets::TiledMap map = biosrt::assets::read_tiled_map(map_path, files);
    const RgbaImage tiles = read_png_picture(map.tileset.image);
    RgbaImage drawn(map.width * 8, map.height * 8, Rgba{0, 0, 0, 0});
    for (const biosrt::assets::TiledLayer& layer : map.layers) {
        for (std::size_t c = 0; c < layer.gids.size(); ++c) {
            draw_cell(map.tileset, tiles, layer.gids[c], static_cast<int>(c) % map.width,
                      static_cast<int>(c) / map.width, drawn);
        }
    }
    return compare(drawn, map_path, screen_path);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 4 && std::strcmp(argv[1], "compare") == 0) {
            return compare(read_png_picture(argv[2]), argv[2], argv[3]);
        }
        if (argc == 4 && std::strcmp(argv[1], "tiled") == 0) {
            return tiled(argv[2], argv[3]);
        }
        if (argc == 4 && std::strcmp(argv[1], "mirror") == 0) {
            return mirror(argv[2], argv[3]);
        }
    } catch (const std::exception& error) {
        std::printf("%s\n", error.what());
        return 1;
    }
    std::printf(
        "usage: picture_check compare PICTURE.png SCREEN.png | mirror IN.png OUT.png | tiled "
        "MAP.tmj SCREEN.png\n");
    return 2;
}
