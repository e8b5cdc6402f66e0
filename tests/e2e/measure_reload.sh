#!/bin/sh
# Measures F5 in the demo's window under Xvfb: a ten-minute session (42,000 ticks of a random
# walk, played with --play and --pause-at), then F5, timed from the key to the moment the
# program that was there leaves, which is when the new one shows its picture. Prints the
# figure, asserts nothing, and is no part of `make test`. MEASURE_TICKS changes the length.
# Usage: measure_reload.sh BIOSRT_DEMO
DEMO=$1
PROBE=unused
WORK=${TMPDIR:-/tmp}/biosrt_measure_reload
. "$(dirname "$0")/e2e_lib.sh"
under_x "$@"

now() {
    date +%s.%N
}

ticks=${MEASURE_TICKS:-42000}
# A direction held, or none, for a fifth of a second to two seconds at a time.
awk -v ticks="$ticks" 'BEGIN {
    srand(20240601)
    split("e d x s", keys, " ")
    for (tick = 1; tick < ticks; tick += span) {
        span = 14 + int(rand() * 126)
        key = int(rand() * 5)
        if (key < 4) {
            print tick, "press", keys[key + 1]
            print (tick + span < ticks ? tick + span : ticks), "release", keys[key + 1]
        }
    }
}' >"$WORK/walk.keys"
start_demo --clock "2024-06-01 12:00" --play "$WORK/walk.keys" --pause-at "$ticks"
paused() {
    [ "$(xdotool getwindowname "$WIN")" = "biosrt-demo (PAUSED)" ]
}
wait_until "--pause-at $ticks did not show its tick paused" paused
program=$(children_of "$DEMO_PID")
t0=$(now)
xdotool key F5
while [ -d "/proc/$program" ] && [ "$(cut -d ' ' -f 3 "/proc/$program/stat" 2>/dev/null)" != Z ]; do
    sleep 0.002
done
t1=$(now)
kill "$DEMO_PID"
wait "$DEMO_PID"
awk -v t0="$t0" -v t1="$t1" -v n="$ticks" 'BEGIN {
    printf "reload ms (window): %.0f (a %.0f-minute session)\n", 1000 * (t1 - t0), n / 70.086 / 60 }'
