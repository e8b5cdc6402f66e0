#!/bin/sh
# The demo in a real window at its default size and shape: the window shows the demo's
# picture, holding D moves the character right (F6 records that walk as a GIF in the current
# folder), and closing the window ends the program through the exit path with exit code 0, its
# last screen dumped; its recording replays headless to that screen.
# Usage: window_demo.sh BIOSRT_DEMO X11_PROBE WORK_DIR
DEMO=$1
PROBE=$2
WORK=$3
. "$(dirname "$0")/e2e_lib.sh"
under_x "$@"
cd "$WORK" || fail "cannot enter $WORK"

start_demo --screen-raw "$WORK/end.raw" --record "$WORK/session.keys"

has_character() {
    start=$(character_now) && [ "$start" != none ]
}
wait_until "the window never showed the character" has_character
note "character at $start"
[ "$start" = "151 91 16 16" ] || fail "the character starts at $start, not at 151 91 16 16"

# The screen frame of the upright layout around the picture: colour 0Fh (palette 0 colour 15,
# white) on colour 0 (palette 0 colour 0, blue); the map's background is its colour 0 as well.
for point in "0 0 0000f3" "47 27 f3f3f3" "272 172 f3f3f3" "47 100 f3f3f3" "46 100 0000f3" \
    "49 29 0000f3" "319 199 0000f3"; do
    set -- $point
    got=$("$PROBE" pixel "$WORK/now.xwd" "$1" "$2")
    [ "$got" = "$3" ] || fail "host pixel $1,$2 shows $got, not $3"
done

xdotool key F6
xdotool keydown d
moved_right() {
    now=$(character_now) && [ "$(field "$now" 1)" -ge $(($(field "$start" 1) + 24)) ]
}
wait_until "holding D did not move the character 24 pixels right" moved_right
xdotool keyup d
# F6 again ends the GIF, and the REC mark goes before the window is compared below.
xdotool key F6
note "character at $now with D held"

# The pose still changes every twelve frames; the character's box does not once D is up.
settled() {
    before=$(character_now)
    sleep 0.4
    after=$(character_now)
    [ "$before" = "$after" ] && [ "$before" != none ]
}
wait_until "the character kept moving after D was released" settled
cp "$WORK/now.xwd" "$WORK/last.xwd"
note "character settled at $after"
gif_written() {
    grep -q '^biosrt-demo: GIF written to "biosrt-[0-9]*-[0-9]*-000.gif"$' "$WORK/demo.err"
}
wait_until "F6 twice wrote no GIF: $(cat "$WORK/demo.err")" gif_written
gif=$(sed -n 's/^biosrt-demo: GIF written to "\(.*\)"$/\1/p' "$WORK/demo.err")
[ "$(head -c 6 "$WORK/$gif")" = GIF89a ] || fail "$gif is no GIF"
note "F6 recorded the walk into $gif ($(wc -c <"$WORK/$gif") bytes)"
[ "$(field "$after" 2)" = "$(field "$start" 2)" ] || fail "the character moved up or down"
[ "$(field "$after" 3) $(field "$after" 4)" = "16 16" ] || fail "the character is not 16 x 16"

"$PROBE" close "$WIN" || fail "cannot send the window its close request"
wait_demo_end
code=$?
[ "$code" -eq 0 ] ||
    fail "closing the window ended the demo with exit code $code: $(cat "$WORK/demo.err")"

# The last screen is the one the window showed, but for the pose of the character's legs.
[ -f "$WORK/end.raw" ] || fail "the window run wrote no --screen-raw"
ended=$("$PROBE" character "$WORK/end.raw")
[ "$ended" = "$after" ] || fail "the last screen has the character at $ended, the window at $after"
set -- $("$PROBE" compare "$WORK/last.xwd" "$WORK/end.raw")
if [ "$1" -ne 0 ]; then
    inside=$(($2 >= $(field "$after" 1) && $3 >= $(field "$after" 2) &&
        $2 + $4 <= $(field "$after" 1) + 16 && $3 + $5 <= $(field "$after" 2) + 16))
    [ "$inside" -eq 1 ] ||
        fail "the window and the last screen differ in $1 pixels within $2 $3 $4 $5"
fi

last=$(tail -n 1 "$WORK/session.keys")
ticks=${last% end  \# ended from outside}
[ "$ticks" != "$last" ] || fail "the recording does not end with the tick the window closed at: $last"
"$DEMO" --headless --keys "$WORK/session.keys" \
    --screen-raw "$WORK/replay.raw" >"$WORK/replay.out" 2>"$WORK/replay.err" ||
    fail "the replay failed: $(cat "$WORK/replay.err")"
cmp -s "$WORK/end.raw" "$WORK/replay.raw" ||
    fail "the replay of $ticks ticks ends on another screen than the window run"
note "ok: the window showed the demo, the character moved, closing ended the run with 0," \
    "and its recording of $ticks ticks replays to the same screen"
