#!/bin/sh
# Fullscreen on a bare X server, where no window manager carries out SDL's fullscreen
# request: --fullscreen and F11 make the window cover the screen, and the whole picture is drawn
# for the size the window has; F11 gives it back its size and place, the picture again whole.
# The screen is 1280 x 800, four times the host screen, so at --integer-scale --square-pixels
# the fullscreen picture fills it, and the probe reads host pixels off every capture alike.
# Usage: fullscreen.sh BIOSRT_DEMO X11_PROBE WORK_DIR
DEMO=$1
PROBE=$2
WORK=$3
E2E_SCREEN=1280x800
export E2E_SCREEN
. "$(dirname "$0")/e2e_lib.sh"
under_x "$@"
cd "$WORK" || fail "cannot enter $WORK"

# The border around the picture: host colour 0Fh, in the demo's ColourMode 3 its colour 0FFFh.
BORDER=f3f3f3
# "X Y WIDTH HEIGHT" of the window on the screen.
geometry() {
    xwininfo -id "$WIN" | awk '
        /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }'
}
placed() {
    [ "$(geometry)" = "$1" ]
}
# The border's corners and a pixel outside it, in host pixels: all of the picture is drawn,
# at the size of the window.
whole_picture() {
    capture "$WORK/now.xwd"
    [ "$("$PROBE" pixel "$WORK/now.xwd" 47 27)" = $BORDER ] &&
        [ "$("$PROBE" pixel "$WORK/now.xwd" 272 172)" = $BORDER ] &&
        [ "$("$PROBE" pixel "$WORK/now.xwd" 46 26)" != $BORDER ]
}

start_demo --fullscreen --scale 1 --integer-scale --square-pixels
wait_until "--fullscreen left the window at $(geometry), not over the screen" placed "0 0 1280 800"
wait_until "the fullscreen window does not show the whole picture" whole_picture
note "--fullscreen: the window covers the screen and shows the whole picture"

xdotool key F11
wait_until "F11 left the window at $(geometry), not at its own size" placed "480 300 320 200"
wait_until "the window back at its size does not show the whole picture" whole_picture
note "F11: the window has its size back and shows the whole picture"

xdotool key F11
wait_until "F11 again left the window at $(geometry), not over the screen" placed "0 0 1280 800"
wait_until "fullscreen again does not show the whole picture" whole_picture
xdotool key F11
wait_until "F11 did not give the window its place back" placed "480 300 320 200"

xdotool key Escape
wait_demo_end
code=$?
[ "$code" -eq 0 ] || fail "Esc ended the run with exit code $code: $(cat "$WORK/demo.err")"
note "ok: fullscreen and back without a window manager"
