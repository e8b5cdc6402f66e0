#!/bin/sh
# A session in a real window, recorded with --record and ended with a tap of Esc (the quit
# key), replayed headless from the recording alone: both runs end on the same screen and with
# the same state dump. The session walks the character to the right edge, scrolls the map
# there, then walks down. A recording the disk does not take then fails its run with the
# reason.
# Usage: record_replay.sh BIOSRT_DEMO X11_PROBE WORK_DIR
DEMO=$1
PROBE=$2
WORK=$3
. "$(dirname "$0")/e2e_lib.sh"
under_x "$@"

start_demo --scale 1 --integer-scale --square-pixels --record "$WORK/session.keys" \
    --screen-raw "$WORK/window.raw" --dump-state "$WORK/window.state"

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

head -n 1 "$WORK/session.keys" | grep -q '^1 clock "[0-9-]* [0-9:.]*"$' ||
    fail "the recording does not start with its clock: $(head -n 1 "$WORK/session.keys")"
last=$(tail -n 1 "$WORK/session.keys")
ticks=${last%% end *}
[ "$ticks" != "$last" ] && [ "$ticks" -gt 0 ] 2>/dev/null ||
    fail "the recording does not end with an end event: $last"
grep -q ' press esc$' "$WORK/session.keys" || fail "the recording has no Esc"
note "window run ended before tick $ticks"

"$DEMO" --keys "$WORK/session.keys" --screen-raw "$WORK/replay.raw" \
    --dump-state "$WORK/replay.state" >"$WORK/replay.out" 2>"$WORK/replay.err"
code=$?
[ "$code" -eq 0 ] || fail "the replay ended with exit code $code: $(cat "$WORK/replay.err")"
if ! cmp -s "$WORK/window.raw" "$WORK/replay.raw"; then
    fail "the replay's last screen differs from the window run's in" \
        "$("$PROBE" compare "$WORK/window.raw" "$WORK/replay.raw" | cut -d ' ' -f 1) pixels;" \
        "character at $("$PROBE" character "$WORK/window.raw") in the window run," \
        "at $("$PROBE" character "$WORK/replay.raw") in the replay"
fi
cmp -s "$WORK/window.state/state.json" "$WORK/replay.state/state.json" ||
    fail "the replay's state.json differs from the window run's:" \
        "$(diff "$WORK/window.state/state.json" "$WORK/replay.state/state.json" | head -n 6)"
note "ok: the recording alone replays headless to the window run's screen and state"

# A recording the disk does not take fails the run, with the reason, once it ends.
"$DEMO" --record /dev/full --frames 30 >"$WORK/full.out" 2>"$WORK/full.err"
code=$?
[ "$code" -eq 1 ] || fail "a recording into /dev/full ended with exit code $code, not 1"
grep -qx 'biosrt-demo: cannot write "/dev/full": No space left on device' "$WORK/full.err" ||
    fail "a recording into /dev/full did not say why: $(cat "$WORK/full.err")"
note "ok: a recording into /dev/full is status 1 with the reason"
