#!/usr/bin/env python3
"""Start-up of a short headless run against a trivial C++ program linked with libstdc++ and
libpng: whole-process runs, the two alternating so that both see the same load, and the median
of each. The aim is at most 1.5 times the trivial program. On a shared machine pin it to one
core (taskset -c N) and read it as one measurement.
Usage: measure_startup.py --demo PROGRAM --out DIR [--runs N]"""

import argparse
import os
import statistics
import subprocess
import sys
import time

TRIVIAL = """#include <png.h>
#include <string>
int main(int argc, char**) {
    // libstdc++ and libpng both in use, so that the link keeps them.
    return std::to_string(argc).empty() || png_access_version_number() == 0;
}
"""


def wall_ms(argv, devnull):
    start = time.perf_counter_ns()
    pid = os.posix_spawn(argv[0], argv, os.environ,
                         file_actions=[(os.POSIX_SPAWN_DUP2, devnull, 1),
                                       (os.POSIX_SPAWN_DUP2, devnull, 2)])
    _, status = os.waitpid(pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{argv[0]} failed")
    return (time.perf_counter_ns() - start) / 1e6


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--demo", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--runs", type=int, default=100)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    source = os.path.join(args.out, "trivial.cpp")
    trivial = os.path.join(args.out, "trivial")
    with open(source, "w", encoding="utf-8") as out:
        out.write(TRIVIAL)
    subprocess.run([os.environ.get("CXX", "c++"), "-O2", source, "-lpng", "-o", trivial],
                   check=True)

    runs = {"trivial": [trivial], "demo": [args.demo, "--headless", "--frames", "1"]}
    times = {name: [] for name in runs}
    devnull = os.open(os.devnull, os.O_RDWR)
    for number in range(args.runs + 5):
        for name, argv in runs.items():
            took = wall_ms(argv, devnull)
            if number >= 5:  # the first runs warm the caches
                times[name].append(took)
    trivial_ms = statistics.median(times["trivial"])
    demo_ms = statistics.median(times["demo"])
    print(f"trivial program {trivial_ms:.2f} ms, {' '.join(runs['demo'])} {demo_ms:.2f} ms: "
          f"{demo_ms / trivial_ms:.2f} x (median of {args.runs} paired runs)")


if __name__ == "__main__":
    main()
