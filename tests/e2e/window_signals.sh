#!/bin/sh
# The demo in a window ends through the exit path on each end signal: status 0, its last
# screen dumped and its recording closed with the line of its last tick. Started with its
# standard output and error closed, it still opens its window and ends instead of hanging on
# the display.
# Usage: window_signals.sh BIOSRT_DEMO X11_PROBE WORK_DIR
DEMO=$1
PROBE=$2
WORK=$3
. "$(dirname "$0")/e2e_lib.sh"
under_x "$@"

for signal in INT TERM HUP QUIT; do
    rm -f "$WORK/end.raw" "$WORK/session.keys"
    start_demo --screen-raw "$WORK/end.raw" --record "$WORK/session.keys"
    kill -s "$signal" "$DEMO_PID"
    wait_demo_end
    code=$?
    [ "$code" -eq 0 ] || fail "SIG$signal ended the window run with $code: $(cat "$WORK/demo.err")"
    [ -s "$WORK/end.raw" ] || fail "SIG$signal: the window run wrote no --screen-raw"
    last=$(tail -n 1 "$WORK/session.keys")
    [ "${last% end  \# ended from outside}" != "$last" ] ||
        fail "SIG$signal: the recording does not end with an end event from outside: $last"
    note "SIG$signal: status 0, screen dumped, recording ends with \"$last\""
done

# Closed, the X connection would take the number, and a message or a stop text would go into
# its socket; /dev/null takes them first.
"$DEMO" --screen-raw "$WORK/closed.raw" >&- 2>&- &
DEMO_PID=$!
WIN=$(timeout "$WAIT_SECONDS" xdotool search --sync --onlyvisible --pid "$DEMO_PID" \
    2>/dev/null | head -n 1)
[ -n "$WIN" ] || fail "with its standard output and error closed the demo showed no window"
for fd in 1 2; do
    target=$(readlink "/proc/$DEMO_PID/fd/$fd")
    [ "$target" = /dev/null ] || fail "closed at start, the window run's fd $fd is $target"
done
kill -s TERM "$DEMO_PID"
wait_demo_end
code=$?
[ "$code" -eq 0 ] || fail "with its standard streams closed the window run ended with $code"
[ -s "$WORK/closed.raw" ] || fail "with its standard streams closed the run wrote no --screen-raw"
note "ok: every end signal ends the window run through the exit path, also with >&- 2>&-"
