#!/bin/sh
# A window session's two processes, and a crash: the program's process maps no SDL library
# while the window's does. Enter makes the session client crash after the tick that reads it:
# the window stays, with its last picture, the CRASHED mark and the tick in its title; one line
# names the tick, the signal and the session's key script, whose headless replay crashes after
# the same tick. Closing the window then ends with 128 + SIGSEGV. Crashed again, F5 starts the
# program again at the tick before the crash, paused, showing what --frames of that tick shows;
# closed then, it ends through the exit path before it reads the keys it crashed on.
# Usage: session_crash.sh SESSION_CLIENT REBUILT_CLIENT X11_PROBE WORK_DIR
CLIENT=$1
PROBE=$3
WORK=$4
DEMO=$WORK/client
. "$(dirname "$0")/e2e_lib.sh"
under_x "$@"
cd "$WORK" || fail "cannot enter $WORK"
cp "$CLIENT" "$DEMO" || fail "cannot copy the client"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0"
CLOCK="2024-06-01 12:00"

start_session() {
    rm -f session_client.sav biosrt-*.keys
    start_demo --scale 1 --integer-scale --square-pixels --clock "$CLOCK"
}

# Walks the ball, crashes it and waits for the window to say so; sets TICK and KEYS.
# The ball still moves when it crashes, so that each tick has a picture of its own.
crash_session() {
    xdotool keydown d
    sleep 0.5
    xdotool key Return
    xdotool keyup d
    crashed_title() {
        TITLE=$(xdotool getwindowname "$WIN") &&
            [ "${TITLE#client (CRASHED at tick }" != "$TITLE" ]
    }
    wait_until "the window's title never said CRASHED" crashed_title
    TICK=${TITLE#client (CRASHED at tick }
    TICK=${TICK%)}
    said() {
        grep -q "^client: the program crashed at tick $TICK with SIGSEGV (Segmentation fault); the session's key script is \"biosrt-[0-9]*-[0-9]*-000.keys\"$" demo.err
    }
    wait_until "no line named the crash's tick, signal and key script: $(cat demo.err)" said
    KEYS=$(sed -n 's/.*key script is "\(.*\)"$/\1/p' demo.err)
    grep -qx "session_client: crashing after tick $TICK" demo.err ||
        fail "the client crashed after another tick than the title's $TICK: $(cat demo.err)"
}

start_session
program=$(children_of "$DEMO_PID")
[ -n "$program" ] || fail "the window's process has no program process"
grep -q libSDL2 "/proc/$DEMO_PID/maps" || fail "the window's process maps no SDL library"
! grep -q 'SDL\|biosrt-sdl' "/proc/$program/maps" ||
    fail "the program's process maps SDL: $(grep 'SDL\|biosrt-sdl' "/proc/$program/maps" | head -n 1)"
crash_session
note "the program's process $program mapped no SDL; it crashed after tick $TICK"

marked() {
    capture crashed.xwd
    [ "$("$PROBE" pixel crashed.xwd 3 3)" = 000000 ] &&
        [ "$("$PROBE" pixel crashed.xwd 5 4)" = ffffff ]
}
wait_until "the crashed window shows no mark in its corner" marked
[ "$("$PROBE" pixel crashed.xwd 160 100)" = 5192e3 ] ||
    fail "the crashed window lost its picture: $("$PROBE" pixel crashed.xwd 160 100)"
"$PROBE" close "$WIN" || fail "cannot send the window its close request"
wait_demo_end
code=$?
[ "$code" -eq 139 ] || fail "closing the crashed window ended with $code, not 128 + SIGSEGV"
note "closed, the crashed window ended with $code"

rm -f session_client.sav
"$DEMO" --keys "$KEYS" >replay.out 2>replay.err
code=$?
[ "$code" -eq 139 ] || fail "the key script's replay ended with $code, not by SIGSEGV: $(cat replay.err)"
grep -qx "session_client: crashing after tick $TICK" replay.err ||
    fail "the replay crashed after another tick than $TICK: $(cat replay.err)"
note "ok: $KEYS replays headless to the crash after tick $TICK"

# F5 after a crash: the program again, at the tick before the crash, paused.
start_session
crash_session
wait_until "the crashed window shows no mark in its corner" marked
xdotool key F5
# The mark says PAUSED at once; the picture changes once the program is back, a tick before.
paused_again() {
    [ "$(xdotool getwindowname "$WIN")" = "client (PAUSED)" ] && capture reloaded.xwd &&
        [ "$("$PROBE" pixel reloaded.xwd 4 4)" = ffffff ] &&
        set -- $("$PROBE" compare crashed.xwd reloaded.xwd) && [ $(($3 + $5)) -gt 28 ]
}
wait_until "F5 after the crash did not show the program again, paused" paused_again
xdotool key F12
shot() {
    grep -q ': screenshot "biosrt-' demo.err
}
wait_until "F12 said no screenshot's name on stderr" shot
png=$(sed -n 's/.*: screenshot "\(.*\)"$/\1/p' demo.err)
"$PROBE" close "$WIN" || fail "cannot send the window its close request"
wait_demo_end
code=$?
[ "$code" -eq 0 ] || fail "closing the reloaded window ended with $code: $(cat demo.err)"
rm -f session_client.sav
before=$((TICK - 1))
"$DEMO" --headless --keys "$KEYS" --frames "$before" --screen-png before_crash.png \
    >/dev/null 2>&1 || fail "the replay to tick $before failed"
cmp -s "$png" before_crash.png || fail "after F5 the window shows another picture than tick $before's"
note "ok: F5 after the crash shows tick $before paused, as --frames $before does"
