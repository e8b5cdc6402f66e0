#!/usr/bin/env python3
"""Soak run of the demo: headless, a long random key script, two lengths.

Writes one key script for the longest run (fixed seed) and runs the demo with it for each
length; reports the frame ticks per second as a ratio to the 70.086 Hz refresh and the demo's
own peak resident memory (its VmHWM, sampled from /proc while it runs: the rusage wait4 gives
would count this Python parent's memory, copied at the fork, as the child's). Fails when a run
does not end normally or when the peak memory of the longest run is larger than that of the
shortest by more than the tolerance: the run's memory must not grow with its number of ticks.
Every run uses the same script, so the script's own memory is the same in each.

Every default key of both key maps is pressed and released, each direction key and the
button keys held for a while. Space (BUTTON_1) and Esc (the quit button) end the demo, so they
are only tapped: press and release arrive in the same tick, which the latched KeyWord never
shows.
"""

import argparse
import os
import pathlib
import random
import subprocess
import sys
import time

REFRESH_HZ = 70.086
HELD_KEYS = ["e", "d", "x", "s", "up", "down", "left", "right", "enter", "rshift"]
TAPPED_KEYS = ["space", "esc"]


def write_key_script(path, ticks, seed):
    """Mostly one key at a time, held 1 to 120 ticks (the demo moves only for a button held
    alone); now and then a second key joins, or space or Esc is tapped."""
    rng = random.Random(seed)
    held = []
    events = 0
    with open(path, "w") as script:
        script.write(f"# soak key script: {ticks} ticks, seed {seed}\n")
        tick = 1
        while True:
            tick += rng.randint(1, 120)
            if tick > ticks:
                break
            lines = []
            if rng.random() < 0.05:
                key = rng.choice(TAPPED_KEYS)
                lines += [f"press {key}", f"release {key}"]
            elif held and (len(held) > 1 or rng.random() < 0.8):
                lines.append(f"release {held.pop(rng.randrange(len(held)))}")
            else:
                key = rng.choice([k for k in HELD_KEYS if k not in held])
                held.append(key)
                lines.append(f"press {key}")
            for line in lines:
                script.write(f"{tick} {line}\n")
            events += len(lines)
    return events


def high_water_kb(pid):
    """The process's peak resident memory so far (VmHWM), or None once it has ended."""
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None  # gone, or a zombie whose memory is released


def run_demo(demo, ticks, keys, screen):
    command = [demo, "--headless", "--frames", str(ticks), "--keys", str(keys),
               "--screen-raw", str(screen)]
    start = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL)
    # VmHWM only rises, so the last reading before the end holds the peak; the readings come
    # every 5 ms, and a leak that grows with the ticks has shown long before the last ones.
    peak_kb = 0
    while True:
        reading = high_water_kb(process.pid)
        if reading is None:
            break
        peak_kb = max(peak_kb, reading)
        # Ended, but not reaped: its memory may already be gone, the status waits for us.
        if os.waitid(os.P_PID, process.pid, os.WEXITED | os.WNOHANG | os.WNOWAIT) is not None:
            break
        time.sleep(0.005)
    code = process.wait()
    seconds = time.monotonic() - start
    if code != 0:
        sys.exit(f"soak: {' '.join(command)} ended with {code}")
    if not screen.is_file():
        sys.exit(f"soak: the run of {ticks} ticks wrote no screen")
    if peak_kb == 0:
        sys.exit(f"soak: the run of {ticks} ticks ended before its memory could be read")
    return seconds, peak_kb


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--demo", default="build/biosrt-demo")
    parser.add_argument("--out", default="build/soak")
    parser.add_argument("--ticks", type=int, nargs="+", default=[100_000, 1_000_000])
    parser.add_argument("--seed", type=int, default=8)
    parser.add_argument("--tolerance-kb", type=int, default=512,
                        help="allowed growth of the peak memory from the shortest run")
    args = parser.parse_args()

    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    lengths = sorted(args.ticks)
    keys = out / "keys.txt"
    events = write_key_script(keys, lengths[-1], args.seed)
    print(f"key script: {events} events over {lengths[-1]} ticks, seed {args.seed}")

    peaks = []
    rates = []
    for ticks in lengths:
        screen = out / f"screen-{ticks}.raw"
        screen.unlink(missing_ok=True)
        seconds, peak_kb = run_demo(args.demo, ticks, keys, screen)
        rate = ticks / seconds
        print(f"{ticks:>9} ticks: {seconds:8.2f} s, {rate:10.0f} ticks/s = "
              f"{rate / REFRESH_HZ:7.1f} x {REFRESH_HZ} Hz, peak memory {peak_kb / 1024:.1f} MB")
        peaks.append(peak_kb)
        rates.append(rate)

    # A demo that ended before its frame limit would show a far higher rate than the others.
    if max(rates) > 2 * min(rates):
        sys.exit("soak: the tick rates differ by more than a factor 2; did a run end early?")

    growth = peaks[-1] - peaks[0]
    print(f"peak memory growth from {lengths[0]} to {lengths[-1]} ticks: {growth} KB")
    if growth > args.tolerance_kb:
        sys.exit(f"soak: peak memory grew by {growth} KB (allowed {args.tolerance_kb} KB)")


if __name__ == "__main__":
    main()
