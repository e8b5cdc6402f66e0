#!/bin/sh
# The inspector window: F7 opens it beside the demo's window, showing the tile sheet and the
# maps as the state dump draws them (F8 writes one at once), the mouse over a tile names it in
# the title, keys typed into it reach the demo, and with --pause-on-focus-loss the focus on it
# pauses nothing (the focus on neither window does); F7 closes it again, and the demo goes on
# taking its keys; closing the demo's window ends the run with exit code 0 and the
# --dump-state files written.
# Usage: inspector.sh BIOSRT_DEMO X11_PROBE WORK_DIR
DEMO=$1
PROBE=$2
WORK=$3
INSPECTOR_PROBE=$(dirname "$PROBE")/inspector_probe
. "$(dirname "$0")/e2e_lib.sh"
under_x "$@"

RECORDING=$WORK/session.keys
start_demo --dump-state "$WORK/dumps" --pause-on-focus-loss --record "$RECORDING"
TITLE=$(xdotool getwindowname "$WIN")

has_character() {
    start=$(character_now) && [ "$start" != none ]
}
wait_until "the window never showed the character" has_character

xdotool key F7
INSPECTOR=$(timeout "$WAIT_SECONDS" xdotool search --all --sync --onlyvisible --pid "$DEMO_PID" \
    --name '^biosrt inspector' 2>/dev/null | head -n 1)
[ -n "$INSPECTOR" ] || fail "F7 opened no inspector window within $WAIT_SECONDS s"
note "the inspector shows in window $INSPECTOR"

xdotool key F8
dumped() {
    [ -f "$WORK/dumps/001/state.json" ]
}
wait_until "F8 wrote no state dump into dumps/001" dumped
grep -q "state written to $WORK/dumps/001" "$WORK/demo.err" ||
    fail "F8 did not say where it wrote the dump: $(cat "$WORK/demo.err")"

# The tiles and the maps stand still while no key is held: the inspector shows what F8 drew.
shows() {
    xwd -id "$INSPECTOR" -silent >"$WORK/inspector.xwd" || fail "cannot capture the inspector"
    at=$("$INSPECTOR_PROBE" find "$WORK/inspector.xwd" "$WORK/dumps/001/$1") && [ "$at" != none ]
}
for view in tiles.png layer1.png layer2.png; do
    wait_until "the inspector does not show $view" shows "$view"
    note "the inspector shows $view at $at"
    [ "$view" = tiles.png ] && tiles_at=$at
done
"$INSPECTOR_PROBE" png "$WORK/inspector.xwd" "$WORK/inspector.png" ||
    fail "cannot turn the capture into a PNG"

# Tile 9, the character's, is the tenth of the sheet's first row: 2 x (1 + 9 x 9) from its left.
xdotool mousemove --window "$INSPECTOR" $(($(field "$tiles_at" 1) + 166)) \
    $(($(field "$tiles_at" 2) + 6))
names_tile() {
    xdotool getwindowname "$INSPECTOR" | grep -q '^biosrt inspector: tile 9 '
}
wait_until "hovering over tile 9 does not name it: $(xdotool getwindowname "$INSPECTOR")" \
    names_tile

# The inspector is the program's window too: with the focus on it the demo runs and takes
# the keys typed there (Q, which the demo ignores; the inspector covers the character).
xdotool windowfocus --sync "$INSPECTOR" || fail "cannot focus the inspector"
xdotool keydown q
sleep 1
xdotool keyup q
held=$(($(tick_of release q) - $(tick_of press q)))
[ "$held" -ge 20 ] || fail "with the focus on the inspector, one second held Q for $held ticks"
[ "$(xdotool getwindowname "$WIN")" = "$TITLE" ] ||
    fail "the focus on the inspector paused the demo: $(xdotool getwindowname "$WIN")"

xdotool windowfocus --sync "$WIN" || fail "cannot focus window $WIN"
xdotool key F7
closed() {
    ! xdotool search --all --onlyvisible --pid "$DEMO_PID" --name '^biosrt inspector' >/dev/null 2>&1
}
wait_until "F7 did not close the inspector" closed

xdotool keydown d
moved_right() {
    now=$(character_now) && [ "$(field "$now" 1)" -ge $(($(field "$start" 1) + 24)) ]
}
wait_until "with the inspector closed, holding D did not move the character" moved_right
xdotool keyup d

# The focus on neither window pauses the demo, and back on its window resumes it.
xdotool windowfocus "$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')" ||
    fail "cannot focus the root window"
titled() {
    [ "$(xdotool getwindowname "$WIN")" = "$1" ]
}
wait_until "the focus on neither window did not pause the demo" titled "$TITLE (PAUSED)"
xdotool windowfocus --sync "$WIN" || fail "cannot focus window $WIN"
wait_until "the focus back on its window did not resume the demo" titled "$TITLE"

"$PROBE" close "$WIN" || fail "cannot send the window its close request"
wait_demo_end
code=$?
[ "$code" -eq 0 ] || fail "the demo ended with exit code $code: $(cat "$WORK/demo.err")"
for file in tiles.png layer1.png layer2.png sprites.png palettes.png state.json; do
    [ -s "$WORK/dumps/$file" ] || fail "the end of the run wrote no $file"
done
note "ok: F7 opened the inspector with the tile sheet and the maps, F7 closed it, the demo" \
    "went on, and the run ended with 0 and its state dump"
