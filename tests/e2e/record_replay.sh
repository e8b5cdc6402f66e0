#!/bin/sh
# A session in a real window, recorded with --record and ended with a tap of Esc (the quit
# key), replayed headless for as many ticks as the window run had: both runs end on the same
# screen. The session walks the character to the right edge, scrolls the map there, then walks
# down. A recording the disk does not take then fails its run with the reason.
# Usage: record_replay.sh BIOSRT_DEMO X11_PROBE WORK_DIR
DEMO=$1
PROBE=$2
WORK=$3
. "$(dirname "$0")/e2e_lib.sh"
under_x "$@"

start_demo --scale 1 --integer-scale --square-pixels --record "$WORK/session.keys" \
    --screen-raw "$WORK/window.raw"

has_character() {
    now=$(character_now) && [ "$now" != none ]
}
wait_until "the window never showed the character" has_character
note "character at $now"

# The character stops at x 191 (host column 239); the map scrolls while D stays down.
right_edge=$((48 + 191))
xdotool keydown d
at_right_edge() {
    now=$(character_now) && [ "$(field "$now" 1)" -eq "$right_edge" ]
}
wait_until "holding D did not bring the character to the right edge" at_right_edge
edge=$now
capture "$WORK/edge.xwd"
scrolled() {
    capture "$WORK/scroll.xwd"
    set -- $("$PROBE" compare "$WORK/edge.xwd" "$WORK/scroll.xwd")
    # The map moved when pixels changed outside the character.
    [ "$2" -lt "$(field "$edge" 1)" ]
}
wait_until "the map did not scroll with the character at the edge" scrolled
xdotool keyup d
note "map scrolled with the character at $edge"

xdotool keydown x
moved_down() {
    now=$(character_now) && [ "$(field "$now" 2)" -ge $(($(field "$edge" 2) + 8)) ]
}
wait_until "holding X did not move the character down" moved_down
xdotool keyup x
note "character at $now after X"

# A tap: press and release come straight after each other, within one frame.
xdotool key Escape
wait_demo_end
code=$?
[ "$code" -eq 0 ] || fail "Esc ended the window run with exit code $code: $(cat "$WORK/demo.err")"

last=$(tail -n 1 "$WORK/session.keys")
ticks=${last#\# run ended at tick }
[ "$ticks" != "$last" ] && [ "$ticks" -gt 0 ] 2>/dev/null ||
    fail "the recording does not end with its run's last tick: $last"
grep -q ' press esc$' "$WORK/session.keys" || fail "the recording has no Esc"
note "window run ended at tick $ticks"

"$DEMO" --headless --keys "$WORK/session.keys" --frames "$ticks" \
    --screen-raw "$WORK/replay.raw" >"$WORK/replay.out" 2>"$WORK/replay.err"
code=$?
[ "$code" -eq 0 ] || fail "the replay ended with exit code $code: $(cat "$WORK/replay.err")"
if ! cmp -s "$WORK/window.raw" "$WORK/replay.raw"; then
    fail "the replay's last screen differs from the window run's in" \
        "$("$PROBE" compare "$WORK/window.raw" "$WORK/replay.raw" | cut -d ' ' -f 1) pixels;" \
        "character at $("$PROBE" character "$WORK/window.raw") in the window run," \
        "at $("$PROBE" character "$WORK/replay.raw") in the replay"
fi
note "ok: the headless replay of $ticks ticks ends on the window run's screen"

# A recording the disk does not take fails the run, with the reason, once it ends.
"$DEMO" --record /dev/full --frames 30 >"$WORK/full.out" 2>"$WORK/full.err"
code=$?
[ "$code" -eq 1 ] || fail "a recording into /dev/full ended with exit code $code, not 1"
grep -qx 'biosrt-demo: cannot write "/dev/full": No space left on device' "$WORK/full.err" ||
    fail "a recording into /dev/full did not say why: $(cat "$WORK/full.err")"
note "ok: a recording into /dev/full is status 1 with the reason"
