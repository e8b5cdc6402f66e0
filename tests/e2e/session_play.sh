#!/bin/sh
# A recording plays in the window: --play of a session's recording ends on the screen its
# headless replay ends on; a key typed while it plays takes over from the script, whose end
# then ends nothing; --pause-at N shows tick N paused, the picture --frames N gives; without a
# window --pause-at is a usage error.
# Usage: session_play.sh SESSION_CLIENT REBUILT_CLIENT X11_PROBE WORK_DIR
CLIENT=$1
PROBE=$3
WORK=$4
DEMO=$WORK/client
. "$(dirname "$0")/e2e_lib.sh"
under_x "$@"
cd "$WORK" || fail "cannot enter $WORK"
cp "$CLIENT" "$DEMO" || fail "cannot copy the client"
CLOCK="2024-06-01 12:00"
WINDOW="--scale 1 --integer-scale --square-pixels"

# The session to play: the ball walks right, then down, and Esc ends it.
rm -f session_client.sav
start_demo $WINDOW --clock "$CLOCK" --record session.keys
sleep 0.3
xdotool keydown d
sleep 0.4
xdotool keyup d
xdotool keydown x
sleep 0.4
xdotool keyup x
xdotool key Escape
wait_demo_end
code=$?
[ "$code" -eq 0 ] || fail "the recorded session ended with $code: $(cat demo.err)"
esc=$(awk '$2 == "press" && $3 == "esc" { print $1; exit }' session.keys)
[ -n "$esc" ] || fail "the recording holds no Esc: $(cat session.keys)"

rm -f session_client.sav
start_demo $WINDOW --play session.keys --screen-raw played.raw
wait_demo_end
code=$?
[ "$code" -eq 0 ] || fail "--play ended with $code: $(cat demo.err)"
rm -f session_client.sav
"$DEMO" --keys session.keys --screen-raw replayed.raw >replay.out 2>replay.err ||
    fail "the headless replay failed: $(cat replay.err)"
cmp -s played.raw replayed.raw ||
    fail "--play ended on another screen than the headless replay, in" \
        "$("$PROBE" compare played.raw replayed.raw | cut -d ' ' -f 1) pixels"
note "ok: --play ended on the headless replay's screen (Esc at tick $esc)"

# A key typed while the script plays takes over: the script's Esc never comes.
rm -f session_client.sav
start_demo $WINDOW --play session.keys --record taken.keys
xdotool key s
sleep 2
kill -0 "$DEMO_PID" 2>/dev/null || fail "the script's end ended the run the keyboard took over"
xdotool key Escape
wait_demo_end
code=$?
[ "$code" -eq 0 ] || fail "Esc ended the taken-over run with $code: $(cat demo.err)"
grep -q ' press s$' taken.keys || fail "the recording holds no S typed: $(cat taken.keys)"
[ "$(grep -c ' press esc$' taken.keys)" -eq 1 ] ||
    fail "the taken-over recording does not hold just the Esc typed: $(cat taken.keys)"
note "ok: a key typed took over from the script"

# --pause-at: tick N shown, paused.
at=$((esc / 2))
rm -f session_client.sav
start_demo $WINDOW --play session.keys --pause-at "$at"
paused() {
    [ "$(xdotool getwindowname "$WIN")" = "client (PAUSED)" ]
}
wait_until "--pause-at $at did not show its tick paused" paused
xdotool key F12
shot() {
    grep -q ': screenshot "biosrt-' demo.err
}
wait_until "F12 said no screenshot's name on stderr" shot
png=$(sed -n 's/.*: screenshot "\(.*\)"$/\1/p' demo.err)
"$PROBE" close "$WIN" || fail "cannot send the window its close request"
wait_demo_end
code=$?
[ "$code" -eq 0 ] || fail "closing the window paused at tick $at ended with $code"
rm -f session_client.sav
"$DEMO" --keys session.keys --frames "$at" --screen-png frames.png >/dev/null 2>&1 ||
    fail "the headless run of $at frames failed"
cmp -s "$png" frames.png || fail "--pause-at $at shows another picture than --frames $at"
note "ok: --pause-at $at showed tick $at paused, as --frames $at does"

"$DEMO" --headless --pause-at 5 >headless.out 2>headless.err
code=$?
[ "$code" -eq 2 ] || fail "--pause-at without a window ended with $code, not 2"
[ "$(cat headless.err)" = "client: option --pause-at needs the window, which --headless and --keys leave out" ] ||
    fail "--pause-at without a window said: $(cat headless.err)"
note "ok: --pause-at without a window is refused in one line"
