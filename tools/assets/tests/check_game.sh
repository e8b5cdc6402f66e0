#!/bin/sh
# The game in game/ converts through its manifest into one header that compiles as C11 and as
# C++ with every warning an error, used or not, its arrays as long as its constants say; each
# asset's preview shows its picture pixel for pixel (transparent pixels aside), the Tiled map's
# as the map editor draws its layers; and the make rule names every file the build read.
# Usage: check_game.sh BIOSRT-ASSETS PICTURE-CHECK CC CXX GAME-FOLDER
set -eu
tool=$1
check=$2
cc=$3
cxx=$4
game=$5
work=$(mktemp -d "${TMPDIR:-/tmp}/biosrt-assets-game.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$tool" build "$game/game.assets" --palette-base 1 --blank-tile -o "$work/game.h" \
    --preview "$work/previews/" --depfile "$work/game.d" 2>"$work/notices"

for picture in title panel badge hero; do
    "$check" compare "$game/$picture.png" "$work/previews/$picture.png"
done
"$check" compare "$game/font.png" "$work/previews/digits.png"
"$check" tiled "$game/level.tmj" "$work/previews/level.png"

for read in game.assets title.png panel.png badge.png level.tmj ground.tsj tiles.png hero.png \
    font.png; do
    grep -q "$game/$read" "$work/game.d" || {
        echo "game.d does not name $read:" >&2
        cat "$work/game.d" >&2
        exit 1
    }
done

printf '#include "game.h"\n' >"$work/unused.c"
cat >"$work/used.c" <<END
#include "game.h"
#ifdef __cplusplus
#define CHECK(what) static_assert(what, #what)
#else
#define CHECK(what) _Static_assert(what, #what)
#endif
CHECK(sizeof game_tiles == GAME_TILE_COUNT * GAME_TILE_BYTES);
CHECK(sizeof game_palettes == 2 * GAME_PALETTE_COUNT * GAME_PALETTE_COLOURS);
CHECK(GAME_BLANK_TILE == 0 && GAME_FIRST_PALETTE == 1 && TITLE_FIRST_TILE == 1);
CHECK(PANEL_FIRST_TILE == TITLE_FIRST_TILE + TITLE_TILE_COUNT && PANEL_TILE_COUNT == 56);
CHECK(sizeof title_map == 2 * TITLE_MAP_WIDTH * TITLE_MAP_HEIGHT && TITLE_WIDTH == 160);
CHECK(BADGE_PALETTE_COUNT == 2 && BADGE_PALETTE_1 == BADGE_PALETTE_0 + 1);
CHECK(LEVEL_MAP_LAYERS == 2 && sizeof level_layer2_map == sizeof level_map);
CHECK(sizeof level_tileset_cells == 2 * LEVEL_TILESET_TILES && LEVEL_TILESET_TILES == 8);
CHECK(HERO_FRAME_COUNT == 4 && HERO_FRAME_TILES == 4 && HERO_PALETTE_0 >= 8);
CHECK(sizeof hero_frame_sprites == 2 * HERO_FRAME_COUNT * 4 * HERO_FRAME_TILES * 3);
CHECK(DIGITS_FIRST_CHAR == ' ' && DIGITS_CHAR_COUNT == 'U' - ' ' + 1);
CHECK(sizeof digits_char_tiles == 2 * DIGITS_CHAR_COUNT);
CHECK(DIGITS_TILE_COUNT == 32);
END
flags="-Wall -Wextra -pedantic -Werror -fsyntax-only -I$work"
for source in unused.c used.c; do
    $cc -std=c11 $flags -x c "$work/$source"
    $cxx -std=c++11 $flags -x c++ "$work/$source"
    $cxx -std=c++20 $flags -x c++ "$work/$source"
done
echo "the game's header compiles as C11, C++11 and C++20, and its previews show its pictures"
