#!/bin/sh
# Measures the demo in a window under Xvfb at its default refresh (70.086 Hz), with no key held:
# the CPU use of the window's process, and of the program's process it runs, over
# MEASURE_SECONDS (20) of running and, where perf is installed, the
# ticks in that time (otherwise over 700 ticks, the difference of a 71-tick and a 771-tick run,
# so start-up and shutdown cancel out); 20 s make one tick 0.07 % of the rate. Prints figures,
# asserts nothing, and is no part of `make test`. Extra arguments go to the demo (e.g.
# --scale 1). With MEASURE_HOLD=KEY (e.g. d) that key is held through the measurement, so the
# picture changes every frame. With MEASURE_VIEWER=1, F7 opens the state viewer first and it
# stays open through the measurement. With MEASURE_FAST_FORWARD=1, Tab is held instead and
# the figure is the ticks a second of fast-forward: a run of MEASURE_TICKS (1,000,000) ticks
# timed from the press to its end (the hundred or so ticks before the press count as
# fast-forwarded, a small part of the figure).
# Usage: measure_window.sh BIOSRT_DEMO [DEMO_OPTIONS...]
DEMO=$1
PROBE=unused
WORK=${TMPDIR:-/tmp}/biosrt_measure_window
. "$(dirname "$0")/e2e_lib.sh"
under_x "$@"
shift

now() {
    date +%s.%N
}

# utime + stime of a process, in clock ticks.
cpu_ticks() {
    cut -d ')' -f 2 "/proc/$1/stat" | awk '{ print $12 + $13 }'
}

SECONDS_MEASURED=${MEASURE_SECONDS:-20}
if [ -n "${MEASURE_FAST_FORWARD:-}" ]; then
    ticks=${MEASURE_TICKS:-1000000}
    start_demo --frames "$ticks" "$@"
    t0=$(now)
    xdotool keydown Tab
    wait "$DEMO_PID"
    t1=$(now)
    awk -v n="$ticks" -v t0="$t0" -v t1="$t1" 'BEGIN {
        printf "fast-forward: %d ticks in %.2f s = %.0f per second\n", n, t1 - t0, n / (t1 - t0) }'
    exit 0
fi
start_demo --frames $(((SECONDS_MEASURED + 10) * 71)) "$@"
if [ -n "${MEASURE_VIEWER:-}" ]; then
    xdotool key F7
    timeout "$WAIT_SECONDS" xdotool search --all --sync --onlyvisible --pid "$DEMO_PID" \
        --name '^biosrt state viewer' >/dev/null 2>&1 || fail "F7 opened no state viewer window"
    xdotool windowfocus --sync "$WIN" || fail "cannot focus window $WIN"
fi
if [ -n "${MEASURE_HOLD:-}" ]; then
    xdotool keydown "$MEASURE_HOLD"
fi
sleep 2  # past start-up
PROGRAM_PID=$(children_of "$DEMO_PID" | head -n 1)
[ -n "$PROGRAM_PID" ] || fail "the window's process runs no program's process"
t0=$(now)
c0=$(cpu_ticks "$DEMO_PID")
p0=$(cpu_ticks "$PROGRAM_PID")
if command -v perf >/dev/null 2>&1; then
    # Each tick's wait for the retrace is one sleep of the main thread.
    sleeps=$(perf stat -x , -e syscalls:sys_enter_clock_nanosleep -t "$DEMO_PID" -- \
        sleep "$SECONDS_MEASURED" 2>&1 |
        grep clock_nanosleep | cut -d , -f 1)
fi
case "${sleeps:-}" in
    '' | *[!0-9]*)
        sleeps=""  # no perf, or no access to its tracepoints
        sleep "$SECONDS_MEASURED"
        ;;
esac
t1=$(now)
c1=$(cpu_ticks "$DEMO_PID")
p1=$(cpu_ticks "$PROGRAM_PID")
kill "$DEMO_PID"
wait "$DEMO_PID"
awk -v c="$((c1 - c0))" -v p="$((p1 - p0))" -v hz="$(getconf CLK_TCK)" -v t0="$t0" \
    -v t1="$t1" -v n="${sleeps:-}" -v s="$SECONDS_MEASURED" 'BEGIN {
    printf "cpu: %.2f %% of one core over %.2f s\n", 100 * c / hz / (t1 - t0), t1 - t0
    printf "program cpu: %.2f %% of one core\n", 100 * p / hz / (t1 - t0)
    if (n != "") {
        printf "ticks: %d in %d s = %.3f per second (%+.3f %% of 70.086)\n", n, s, n / s,
            100 * (n / s / 70.086 - 1)
    }
}'

# Without perf: the difference of two runs' times, within a few hundredths of a second.
elapsed() {
    begin=$(now)
    "$DEMO" --frames "$@" >/dev/null 2>&1
    end=$(now)
    awk -v a="$begin" -v b="$end" 'BEGIN { printf "%.6f", b - a }'
}

if [ -z "${sleeps:-}" ]; then
    short=$(elapsed 71 "$@")
    long=$(elapsed 771 "$@")
    awk -v s="$short" -v l="$long" 'BEGIN {
        rate = 700 / (l - s)
        printf "ticks: 700 in %.4f s = %.3f per second (%+.3f %% of 70.086)\n",
            l - s, rate, 100 * (rate / 70.086 - 1) }'
fi
