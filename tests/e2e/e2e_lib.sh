# Shared by the end-to-end scripts: a private X server, the demo in a window, captures, and
# waits that retry until a deadline instead of sleeping for a fixed time.
#
# A script sets DEMO, PROBE and WORK, then calls `under_x "$@"` first thing.

SKIP=77
WAIT_SECONDS=${E2E_WAIT_SECONDS:-90}  # generous: a loaded two-core machine is slow to start SDL

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

note() {
    echo "$*" >&2
}

# Runs the calling script again under its own Xvfb (24-bit, so captures hold exact colours),
# of E2E_SCREEN pixels (default 1280x1024).
# Without xvfb-run there is no X server to test against: skip. The tools that drive the window
# are the test's own dependencies: their absence is a failure.
under_x() {
    if [ -n "${E2E_UNDER_X:-}" ]; then
        return 0
    fi
    if ! command -v xvfb-run >/dev/null 2>&1; then
        echo "xvfb-run is not installed: no X server to test the window with" >&2
        exit $SKIP
    fi
    for tool in xdotool xwd xwininfo xauth timeout; do
        command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed"
    done
    rm -rf "$WORK" && mkdir -p "$WORK" || fail "cannot make $WORK"
    # A desktop's Wayland session would draw the window there instead, and a key file of the
    # user's own would change what the keys do.
    E2E_UNDER_X=1 exec env -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$WORK/config" xvfb-run -a -e "$WORK/xvfb.log" \
        -s "-screen 0 ${E2E_SCREEN:-1280x1024}x24 -nolisten tcp" sh "$0" "$@"
}

# Sets DEMO_PID and WIN: the demo started with the given options, its window shown. The shell
# starts a background job with SIGINT and SIGQUIT ignored, which the demo would keep; it gets
# them at their defaults, as from a terminal.
start_demo() {
    env --default-signal=INT,QUIT "$DEMO" "$@" >"$WORK/demo.out" 2>"$WORK/demo.err" &
    DEMO_PID=$!
    WIN=$(timeout "$WAIT_SECONDS" xdotool search --sync --onlyvisible --pid "$DEMO_PID" \
        2>/dev/null | head -n 1)
    if [ -z "$WIN" ]; then
        cat "$WORK/demo.err" >&2
        fail "no window of the demo appeared within $WAIT_SECONDS s"
    fi
    note "demo $DEMO_PID shows window $WIN"
    # There is no window manager to give the window the keyboard.
    xdotool windowfocus --sync "$WIN" || fail "cannot focus window $WIN"
}

# Captures the window into the given file.
capture() {
    xwd -id "$WIN" -silent >"$1" || fail "cannot capture window $WIN"
}

# The character's box "x y w h" in host pixels in the window as it is now; "none" when it does
# not show.
character_now() {
    capture "$WORK/now.xwd"
    "$PROBE" character "$WORK/now.xwd"
}

# Repeats the shell condition given as arguments every 0.1 s until it holds; fails after
# WAIT_SECONDS with the given message.
wait_until() {
    message=$1
    shift
    deadline=$(($(date +%s) + WAIT_SECONDS))
    until "$@"; do
        [ "$(date +%s)" -lt "$deadline" ] || fail "$message (waited $WAIT_SECONDS s)"
        kill -0 "$DEMO_PID" 2>/dev/null || fail "the demo ended early: $(cat "$WORK/demo.err")"
        sleep 0.1
    done
}

# The demo's exit code once it has ended; fails when it does not end in time.
wait_demo_end() {
    deadline=$(($(date +%s) + WAIT_SECONDS))
    while kill -0 "$DEMO_PID" 2>/dev/null; do
        if [ "$(date +%s)" -ge "$deadline" ]; then
            kill "$DEMO_PID"
            fail "the demo did not end within $WAIT_SECONDS s"
        fi
        sleep 0.1
    done
    wait "$DEMO_PID"
}

# Field N (1-based) of a "x y w h" box.
field() {
    echo "$1" | cut -d ' ' -f "$2"
}

# The process ids whose parent is the given one (no pgrep: procps is not always there).
children_of() {
    for stat in /proc/[0-9]*/stat; do
        # The command's name, in parentheses, may hold blanks; the parent's id follows it.
        parent=$(cut -d ')' -f 2- "$stat" 2>/dev/null | awk '{ print $2 }')
        if [ "$parent" = "$1" ]; then
            pid=${stat#/proc/}
            echo "${pid%/stat}"
        fi
    done
}
