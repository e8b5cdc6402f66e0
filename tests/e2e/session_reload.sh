#!/bin/sh
# F5 after the session client's file is replaced by its second build, which draws another
# background: the window shows, at the tick it showed and paused as it was, what a headless
# run of the second build with the session's keys shows at that tick, byte for byte (F12's
# PNG against --screen-png), and the replay writes no file (the save the first build made at
# tick 5 is not made again). With --reload the replaced file is taken up by itself, and a file
# that cannot be started leaves the window as it was, with one line.
# Usage: session_reload.sh SESSION_CLIENT REBUILT_CLIENT X11_PROBE WORK_DIR
CLIENT=$1
REBUILT=$2
PROBE=$3
WORK=$4
DEMO=$WORK/client
. "$(dirname "$0")/e2e_lib.sh"
under_x "$@"
cd "$WORK" || fail "cannot enter $WORK"
CLOCK="2024-06-01 12:00"
ORIGINAL_BLUE=5192e3
REBUILT_RED=e34120

# As a rebuild replaces a program: a new file renamed over the old one.
replace_with() {
    cp "$1" client.new && mv client.new "$DEMO" || fail "cannot replace $DEMO"
}

background_is() {
    capture now.xwd && [ "$("$PROBE" pixel now.xwd 60 40)" = "$1" ]
}

rm -f session_client.sav
cp "$CLIENT" "$DEMO" || fail "cannot copy the client"
start_demo --scale 1 --integer-scale --square-pixels --clock "$CLOCK" --record session.keys
wait_until "the window never showed the first build's background" background_is $ORIGINAL_BLUE
xdotool keydown d
sleep 0.5
xdotool key F9
xdotool keyup d
paused() {
    [ "$(xdotool getwindowname "$WIN")" = "client (PAUSED)" ]
}
wait_until "the title did not say PAUSED after F9" paused
[ -f session_client.sav ] || fail "the first build saved no session_client.sav at tick 5"
rm session_client.sav
replace_with "$REBUILT"
xdotool key F5
wait_until "F5 did not show the second build's background" background_is $REBUILT_RED
paused || fail "after F5 the window is no longer paused: $(xdotool getwindowname "$WIN")"
[ ! -e session_client.sav ] || fail "the replay wrote session_client.sav"
xdotool key F12
shot() {
    grep -q ': screenshot "biosrt-' demo.err
}
wait_until "F12 said no screenshot's name on stderr" shot
png=$(sed -n 's/.*: screenshot "\(.*\)"$/\1/p' demo.err)
# Esc goes to the tick after the one shown, which then ends the program.
xdotool key Escape
sleep 0.3
xdotool key F9
wait_demo_end
code=$?
[ "$code" -eq 0 ] || fail "Esc ended the reloaded run with $code: $(cat demo.err)"
esc=$(awk '$2 == "press" && $3 == "esc" { print $1; exit }' session.keys)
[ -n "$esc" ] || fail "the recording holds no Esc: $(cat session.keys)"
[ "$(grep -c ' press d$' session.keys)" -eq 1 ] ||
    fail "the recording does not hold its D once: $(cat session.keys)"
"$REBUILT" --headless --keys session.keys --frames $((esc - 1)) --screen-png replay.png \
    >replay.out 2>replay.err || fail "the second build's replay failed: $(cat replay.err)"
cmp -s "$png" replay.png ||
    fail "after F5 the window showed another picture than the second build at tick $((esc - 1))"
note "ok: F5 showed the second build's tick $((esc - 1)) as its headless run does, and wrote no file"

# --reload: the file replaced, and then one that does not start.
rm -f session_client.sav
cp "$CLIENT" "$DEMO" || fail "cannot copy the client"
start_demo --scale 1 --integer-scale --square-pixels --clock "$CLOCK" --reload
wait_until "the window never showed the first build's background" background_is $ORIGINAL_BLUE
replace_with "$REBUILT"
t0=$(date +%s.%N)
wait_until "--reload did not take up the second build" background_is $REBUILT_RED
note "--reload showed the second build $(awk -v a="$t0" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }') s after the file was replaced"
printf 'not a program\n' >client.new && chmod +x client.new && mv client.new "$DEMO"
refused() {
    grep -q "^client: cannot reload \".*/client\": " demo.err
}
wait_until "a file that cannot start was not refused in one line" refused
background_is $REBUILT_RED || fail "a refused reload changed the window's picture"
"$PROBE" close "$WIN" || fail "cannot send the window its close request"
wait_demo_end
code=$?
[ "$code" -eq 0 ] || fail "closing the window after a refused reload ended with $code"
note "ok: --reload took up the replaced file, and refused one that cannot start: $(grep 'cannot reload' demo.err)"
