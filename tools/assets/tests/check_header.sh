#!/bin/sh
# The converter's headers, of every command and with shades, compile together as C11 and as
# C++ with every warning an error, whether a program uses their arrays or not, and each array
# is as long as its constants say. Usage: check_header.sh BIOSRT-ASSETS CC CXX PICTURE.png
set -eu
tool=$1
cc=$2
cxx=$3
picture=$4
work=$(mktemp -d "${TMPDIR:-/tmp}/biosrt-assets-header.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$tool" map "$picture" --format 4bpp-planar -o "$work/level.h"
"$tool" tiles "$picture" --dedupe -o "$work/pieces.h"
"$tool" sprites "$picture" --frame 32x16 -o "$work/walker.h"
"$tool" font --format 1bpp -o "$work/text.h"
"$tool" font --shades --bg 000000 --first-tile 300 -o "$work/grey_text.h"

includes='#include "level.h"
#include "pieces.h"
#include "walker.h"
#include "text.h"
#include "grey_text.h"'
printf '%s\n' "$includes" >"$work/unused.c"
cat >"$work/used.c" <<END
$includes
#ifdef __cplusplus
#define CHECK(what) static_assert(what, #what)
#else
#define CHECK(what) _Static_assert(what, #what)
#endif
CHECK(sizeof level_tiles == LEVEL_TILE_COUNT * LEVEL_TILE_BYTES);
CHECK(sizeof level_palettes == 2 * LEVEL_PALETTE_COUNT * LEVEL_PALETTE_COLOURS);
CHECK(sizeof level_map == 2 * LEVEL_MAP_WIDTH * LEVEL_MAP_HEIGHT);
CHECK(sizeof pieces_tile_palettes == PIECES_TILE_COUNT);
CHECK(sizeof walker_sprite_tiles == 2 * WALKER_FRAME_COUNT * WALKER_FRAME_TILES);
CHECK(TEXT_CHAR_COUNT == 95 && sizeof text_tiles == 95 * 8 && TEXT_1BPP_COLOURS == 3);
CHECK(sizeof grey_text_palettes == 2 * GREY_TEXT_PALETTE_COUNT);
CHECK(sizeof grey_text_shade_map == 4 && sizeof grey_text_shade_rgb == 64);
CHECK(GREY_TEXT_FIRST_TILE == 300 && GREY_TEXT_COLOUR_MODE == 0 && LEVEL_COLOUR_MODE == 2);
END

flags="-Wall -Wextra -pedantic -Werror -fsyntax-only -I$work"
for source in unused.c used.c; do
    $cc -std=c11 $flags -x c "$work/$source"
    $cxx -std=c++11 $flags -x c++ "$work/$source"
    $cxx -std=c++20 $flags -x c++ "$work/$source"
done
echo "the headers of map, tiles, sprites and font compile as C11, C++11 and C++20"
