#!/bin/sh
# The window's own keys in a recorded session: F9 stops the ticks (no tick passes between
# pause and resume) and marks the window and its title; F10 runs one tick while paused; Tab
# held runs at least ten times the refresh; F12 writes the screen that --screen-png writes at
# the same tick; F11 and Alt+Enter toggle fullscreen; a --map-key key moves the character. None
# of these keys reaches the program: the recording, which holds what did, has none of them,
# but it has a plain Enter. Keys the demo ignores (q, z, y, u, i) mark ticks in the recording.
# Usage: host_keys.sh BIOSRT_DEMO X11_PROBE WORK_DIR
DEMO=$1
PROBE=$2
WORK=$3
. "$(dirname "$0")/e2e_lib.sh"
under_x "$@"
cd "$WORK" || fail "cannot enter $WORK"

REFRESH=70.086
# How many times the refresh fast-forward must reach: an instrumented build cannot run ten
# times the refresh even headless.
FAST_FORWARD_MIN=${E2E_FAST_FORWARD_MIN:-10}
start_demo --scale 1 --integer-scale --square-pixels --record "$WORK/session.keys" \
    --map-key w=d
TITLE=$(xdotool getwindowname "$WIN")

has_character() {
    start=$(character_now) && [ "$start" != none ]
}
wait_until "the window never showed the character" has_character

# W acts as D.
xdotool keydown w
moved_right() {
    now=$(character_now) && [ "$(field "$now" 1)" -ge $(($(field "$start" 1) + 8)) ]
}
wait_until "holding W (mapped to D) did not move the character right" moved_right
xdotool keyup w
note "W moved the character from $start to $now"

# The first tick at which the recording has "press|release KEY", after waiting for it.
tick_of() {
    deadline=$(($(date +%s) + WAIT_SECONDS))
    until tick=$(awk -v a="$1" -v k="$2" '$2 == a && $3 == k { print $1; exit }' \
        "$WORK/session.keys") && [ -n "$tick" ]; do
        [ "$(date +%s)" -lt "$deadline" ] || fail "the recording never got $1 $2"
        sleep 0.1
    done
    echo "$tick"
}

# Pause, step three ticks with Z held over the first two, resume.
# Both keys go at once: the time spent finding Q's tick in the recording must not count as
# paused time.
xdotool key q
xdotool key F9
q=$(tick_of press q)
paused_title() {
    [ "$(xdotool getwindowname "$WIN")" = "$TITLE (PAUSED)" ]
}
wait_until "the title did not say PAUSED after F9" paused_title
# The mark's black box begins 2 pixels in; the top left of its P is white, 2 pixels further.
marked() {
    capture "$WORK/paused.xwd"
    [ "$("$PROBE" pixel "$WORK/paused.xwd" 3 3)" = 000000 ] &&
        [ "$("$PROBE" pixel "$WORK/paused.xwd" 4 4)" = ffffff ]
}
wait_until "the paused window shows no mark in its corner" marked
sleep 2
xdotool keydown z
sleep 0.3
xdotool key F10
sleep 0.3
xdotool key F10
sleep 0.3
xdotool keyup z
sleep 0.3
xdotool key F10
sleep 2
xdotool key F9
xdotool key y
z_down=$(tick_of press z)
z_up=$(tick_of release z)
y=$(tick_of press y)
note "ticks: q $q, z down $z_down, z up $z_up, y $y"
[ $((z_up - z_down)) -eq 2 ] || fail "two F10 presses ran $((z_up - z_down)) ticks, not 2"
# The pause lasted over four seconds (280 ticks); what is left is the time xdotool takes.
[ $((z_down - q)) -lt 70 ] || fail "$((z_down - q)) ticks passed between q and the pause"
[ $((y - z_up)) -lt 70 ] || fail "$((y - z_up)) ticks passed between the last F10 and y"
unpaused() {
    [ "$(xdotool getwindowname "$WIN")" = "$TITLE" ] && capture "$WORK/resumed.xwd" &&
        [ "$("$PROBE" pixel "$WORK/resumed.xwd" 3 3)" = 0000f3 ]
}
wait_until "the title or the mark still says PAUSED after F9" unpaused

# Fast-forward while Tab is held.
xdotool key u
u=$(tick_of press u)
t0=$(date +%s.%N)
xdotool keydown Tab
sleep 2
xdotool keyup Tab
t1=$(date +%s.%N)
xdotool key i
i=$(tick_of press i)
awk -v n="$((i - u))" -v t="$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')" \
    -v hz="$REFRESH" -v min="$FAST_FORWARD_MIN" 'BEGIN {
        printf "fast-forward: %d ticks in %.2f s = %.1f times the refresh\n", n, t, n / t / hz
        exit !(n >= min * hz * t) }' >&2 ||
    fail "holding Tab ran fewer than $FAST_FORWARD_MIN times the refresh"

# Fullscreen and back, twice over; a plain Enter between is the program's.
for keys in F11 F11 alt+Return Return alt+Return; do
    xdotool key "$keys"
    sleep 0.5
done

# A screenshot while paused, then Esc, which the tick after the resume takes: the screenshot
# shows the screen of the tick before that one.
xdotool key F9
wait_until "the title did not say PAUSED after F9" paused_title
xdotool key F12
# The name is said once the file is written.
said() {
    grep -q ': screenshot "biosrt-' "$WORK/demo.err"
}
wait_until "F12 said no screenshot's name on stderr" said
png=$WORK/$(sed -n 's/.*: screenshot "\(.*\)"$/\1/p' "$WORK/demo.err")
case $(basename "$png") in
    biosrt-[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]-[0-9][0-9][0-9][0-9][0-9][0-9]-000.png) ;;
    *) fail "the screenshot's name is $(basename "$png")" ;;
esac
[ -f "$png" ] || fail "no file $png"
xdotool key Escape
sleep 0.3
xdotool key F9
wait_demo_end
code=$?
[ "$code" -eq 0 ] || fail "Esc ended the window run with exit code $code: $(cat "$WORK/demo.err")"
esc=$(tick_of press esc)

if grep -Eq ' (tab|f9|f10|f11|f12|0x0F|0x43|0x44|0x57|0x58|0x1C|w)$' "$WORK/session.keys"
then
    fail "the recording holds a key of the window's: $(grep -E \
        ' (tab|f9|f10|f11|f12|0x0F|0x43|0x44|0x57|0x58|0x1C|w)$' "$WORK/session.keys")"
fi
enters=$(grep -c ' press enter$' "$WORK/session.keys")
[ "$enters" -eq 1 ] || fail "the recording holds $enters presses of Enter, not the plain one"
grep -q ' press d$' "$WORK/session.keys" || fail "the recording holds no D for the W pressed"

"$DEMO" --headless --keys "$WORK/session.keys" --frames $((esc - 1)) \
    --screen-png "$WORK/replay.png" >"$WORK/replay.out" 2>"$WORK/replay.err"
code=$?
[ "$code" -eq 0 ] || fail "the replay ended with exit code $code: $(cat "$WORK/replay.err")"
cmp -s "$png" "$WORK/replay.png" ||
    fail "the screenshot differs from the replay's --screen-png at tick $((esc - 1))"
note "ok: the screenshot equals --screen-png at tick $((esc - 1))"
