#!/bin/sh
# The state viewer window: F7 opens it beside the demo's window, keys typed into it still reach
# the demo (which, paused on focus loss, goes on running), it shows every view (tiles, maps,
# sprites, palettes) as the state dump draws them (F8 writes one at once), also after walking,
# when it has redrawn only what changed, and when paused (F9) while walking; the mouse over a
# tile names it in the title, F7 typed into it closes it and gives the keyboard back to the
# demo; at the screen's right edge it opens on the left, and its close button closes it alone;
# the keyboard on neither window pauses the demo; closing the demo's window ends the run with
# exit code 0 and the --dump-state files written.
# Usage: state_viewer.sh BIOSRT_DEMO X11_PROBE WORK_DIR
DEMO=$1
PROBE=$2
WORK=$3
VIEWER_PROBE=$(dirname "$PROBE")/viewer_probe
# Wide enough for the state viewer beside the demo's centred window, so neither hides the other.
SCREEN_WIDTH=2700
E2E_SCREEN=${SCREEN_WIDTH}x1024
. "$(dirname "$0")/e2e_lib.sh"
under_x "$@"

start_demo --scale 1 --integer-scale --square-pixels --pause-on-focus-loss \
    --dump-state "$WORK/dumps"

has_character() {
    start=$(character_now) && [ "$start" != none ]
}
wait_until "the window never showed the character" has_character

xdotool key F7
VIEWER=$(timeout "$WAIT_SECONDS" xdotool search --all --sync --onlyvisible --pid "$DEMO_PID" \
    --name '^biosrt state viewer' 2>/dev/null | head -n 1)
[ -n "$VIEWER" ] || fail "F7 opened no state viewer window within $WAIT_SECONDS s"
note "the state viewer shows in window $VIEWER"

# "x y w h" of a window on the screen.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }'
}
demo_box=$(geometry "$WIN")
viewer_box=$(geometry "$VIEWER")
[ "$(field "$viewer_box" 1)" -ge $(($(field "$demo_box" 1) + $(field "$demo_box" 3))) ] ||
    fail "the state viewer ($viewer_box) is not beside the demo's window ($demo_box)"

# Held in the state viewer, D walks the character: the key is the demo's, and the demo, which
# pauses when it loses the keyboard, does not count the state viewer as losing it.
xdotool windowfocus --sync "$VIEWER" || fail "cannot focus the state viewer"
xdotool keydown d
moved_right() {
    now=$(character_now) && [ "$(field "$now" 1)" -ge $(($(field "$start" 1) + 8)) ]
}
wait_until "holding D in the state viewer did not move the character" moved_right
xdotool keyup d

xdotool key F8
dumped() {
    [ -f "$WORK/dumps/001/state.json" ]
}
wait_until "F8 wrote no state dump into dumps/001" dumped
grep -qF "state written to \"$WORK/dumps/001\"" "$WORK/demo.err" ||
    fail "F8 did not say where it wrote the dump: $(cat "$WORK/demo.err")"

# The state stands still while no key is held: the state viewer, which redraws only what
# changed while D walked, shows every view as F8 drew it.
shows() {
    xwd -id "$VIEWER" -silent >"$WORK/viewer.xwd" || fail "cannot capture the state viewer"
    at=$("$VIEWER_PROBE" find "$WORK/viewer.xwd" "$WORK/dumps/$1/$2") && [ "$at" != none ]
}
for view in tiles.png layer1.png layer2.png sprites.png palettes.png; do
    wait_until "the state viewer does not show $view" shows 001 "$view"
    note "the state viewer shows $view at $at"
    [ "$view" = tiles.png ] && tiles_at=$at
done
"$VIEWER_PROBE" png "$WORK/viewer.xwd" "$WORK/viewer.png" ||
    fail "cannot turn the capture into a PNG"

# Paused (F9) while D walks the character, the state viewer, which follows a running program
# at a pace of its own, shows the state the last tick left, as F8 draws it while paused.
start=$(character_now)
xdotool keydown d
wait_until "holding D in the state viewer did not move the character again" moved_right
TITLE=$(xdotool getwindowname "$WIN")
xdotool key F9
titled() {
    [ "$(xdotool getwindowname "$WIN")" = "$1" ]
}
wait_until "F9 did not pause the demo" titled "$TITLE (PAUSED)"
xdotool key F8
dumped_again() {
    [ -f "$WORK/dumps/002/state.json" ]
}
wait_until "F8 wrote no state dump into dumps/002 while paused" dumped_again
for view in tiles.png layer1.png layer2.png sprites.png palettes.png; do
    wait_until "paused, the state viewer does not show $view as the pause left it" shows 002 "$view"
done
xdotool keyup d
xdotool key F9
wait_until "F9 did not resume the demo" titled "$TITLE"

# Tile 9, the character's, is the tenth of the sheet's first row: 2 x (1 + 9 x 9) from the
# left of the tiles, which start 20 pixels in, after the row numbers, and 10 down, under the
# column numbers.
xdotool mousemove --window "$VIEWER" $(($(field "$tiles_at" 1) + 20 + 166)) \
    $(($(field "$tiles_at" 2) + 10 + 6))
names_tile() {
    xdotool getwindowname "$VIEWER" | grep -q '^biosrt state viewer: tile 9 '
}
wait_until "hovering over tile 9 does not name it: $(xdotool getwindowname "$VIEWER")" \
    names_tile

xdotool key F7
closed() {
    ! xdotool search --all --onlyvisible --pid "$DEMO_PID" --name '^biosrt state viewer' >/dev/null 2>&1
}
wait_until "F7 did not close the state viewer" closed

# With no window manager, only the demo can give its window the keyboard back.
start=$(character_now)
xdotool keydown s
moved_left() {
    now=$(character_now) && [ "$(field "$now" 1)" -le $(($(field "$start" 1) - 8)) ]
}
wait_until "with the state viewer closed, holding S did not move the character" moved_left
xdotool keyup s

# At the screen's right edge the state viewer opens to the left of the demo's window, and its own
# close button closes it alone.
right_edge=$((SCREEN_WIDTH - $(field "$demo_box" 3)))
xdotool windowmove --sync "$WIN" "$right_edge" "$(field "$demo_box" 2)" ||
    fail "cannot move window $WIN"
xdotool key F7
VIEWER=$(timeout "$WAIT_SECONDS" xdotool search --all --sync --onlyvisible --pid "$DEMO_PID" \
    --name '^biosrt state viewer' 2>/dev/null | head -n 1)
[ -n "$VIEWER" ] || fail "F7 did not open the state viewer again"
demo_box=$(geometry "$WIN")
viewer_box=$(geometry "$VIEWER")
[ $(($(field "$viewer_box" 1) + $(field "$viewer_box" 3))) -le "$(field "$demo_box" 1)" ] ||
    fail "the state viewer ($viewer_box) is not left of the demo's window ($demo_box)"
"$PROBE" close "$VIEWER" || fail "cannot send the state viewer its close request"
wait_until "closing the state viewer's window did not close it" closed
start=$(character_now)
xdotool keydown d
wait_until "after the state viewer's window was closed, holding D did not move the character" \
    moved_right
xdotool keyup d

# The keyboard on neither window pauses the demo, and back on its window resumes it.
TITLE=$(xdotool getwindowname "$WIN")
xdotool windowfocus "$(xwininfo -root | awk '/Window id:/ { print $4 }')" ||
    fail "cannot focus the root window"
wait_until "the keyboard on neither window did not pause the demo" titled "$TITLE (PAUSED)"
xdotool windowfocus --sync "$WIN" || fail "cannot focus window $WIN"
wait_until "the keyboard back on its window did not resume the demo" titled "$TITLE"

"$PROBE" close "$WIN" || fail "cannot send the window its close request"
wait_demo_end
code=$?
[ "$code" -eq 0 ] || fail "the demo ended with exit code $code: $(cat "$WORK/demo.err")"
for file in tiles.png layer1.png layer2.png sprites.png palettes.png state.json; do
    [ -s "$WORK/dumps/$file" ] || fail "the end of the run wrote no $file"
done
note "ok: F7 opened the state viewer beside the demo with the tile sheet and the maps, keys typed" \
    "into it moved the character, F7 closed it, the demo went on, and the run ended with 0" \
    "and its state dump"
