"""Figures of the pages, a benchmark and no test: the demo page's time to its first frame in a
fresh browser, its wasm + js gzipped, its ticks per second with fast-forward held against the
native headless run's, and Chromium's CPU while the page runs at the refresh rate against a
plain page that draws a 320 x 200 canvas every animation frame. Each timed figure is measured
--runs times (on a shared machine they move by tens of percent) and given as min / median /
max; pin it with taskset to idle cores.
Usage: page_figures.py --pages DIR --demo NATIVE_DEMO [--runs N]"""

import argparse
import gzip
import os
import shutil
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "web"))
from devtools import Browser, find_chromium  # noqa: E402
from page_server import PageServer  # noqa: E402

TICKS = 20000
CPU_SECONDS = 10


def gzipped(path):
    with open(path, "rb") as file:
        return len(gzip.compress(file.read(), 9))


def process_tree_cpu(root):
    """User and system seconds of the process and all its descendants."""
    ticks = os.sysconf("SC_CLK_TCK")
    children = {}
    stats = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as file:
                fields = file.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        pid, parent = int(entry), int(fields[1])
        children.setdefault(parent, []).append(pid)
        stats[pid] = (int(fields[11]) + int(fields[12])) / ticks
    total, todo = 0.0, [root]
    while todo:
        pid = todo.pop()
        total += stats.get(pid, 0.0)
        todo.extend(children.get(pid, []))
    return total


def page_cpu(chromium, url):
    browser = Browser(chromium)
    try:
        page = browser.open_page(url)
        page.wait_for("document.readyState === 'complete'")
        time.sleep(1)
        before = process_tree_cpu(browser._process.pid)
        time.sleep(CPU_SECONDS)
        return (process_tree_cpu(browser._process.pid) - before) / CPU_SECONDS
    finally:
        browser.close()


def first_frame_and_rate(chromium, url):
    """The first frame's time in a fresh browser, then ticks a second with Tab held."""
    browser = Browser(chromium)
    try:
        page = browser.open_page(url + "biosrt-demo.html")
        first = page.wait_for("Module.firstFrameMs")
        page.close()
        page = browser.open_page(url + f"biosrt-demo.html?frames={TICKS}")
        page.wait_for("Module.firstFrameMs")
        start = time.monotonic()
        page.key("Tab", True)
        page.wait_for("document.body.dataset.exitStatus", timeout=600)
        return first, TICKS / (time.monotonic() - start)
    finally:
        browser.close()


def native_rate(demo):
    start = time.monotonic()
    subprocess.run([demo, "--headless", "--frames", str(TICKS)], check=True)
    return TICKS / (time.monotonic() - start)


def spread(values, form="{:.0f}"):
    return " / ".join(form.format(value) for value in
                      (min(values), statistics.median(values), max(values)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pages", required=True)
    parser.add_argument("--demo", required=True)
    parser.add_argument("--chromium", default=find_chromium())
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    shutil.copy(os.path.join(os.path.dirname(os.path.abspath(__file__)), "plain_canvas.html"),
                args.pages)
    firsts, page_rates, native_rates, demo_cpus, plain_cpus = [], [], [], [], []
    server = PageServer(args.pages)
    try:
        for _ in range(args.runs):
            first, rate = first_frame_and_rate(args.chromium, server.url)
            firsts.append(first)
            page_rates.append(rate)
            native_rates.append(native_rate(args.demo))
            demo_cpus.append(page_cpu(args.chromium, server.url + "biosrt-demo.html"))
            plain_cpus.append(page_cpu(args.chromium, server.url + "plain_canvas.html"))
    finally:
        server.close()
    wasm = gzipped(os.path.join(args.pages, "biosrt-demo.wasm"))
    js = gzipped(os.path.join(args.pages, "biosrt-demo.js"))
    html = gzipped(os.path.join(args.pages, "biosrt-demo.html"))
    ratios = [page / native for page, native in zip(page_rates, native_rates)]
    cpu_ratios = [demo / plain for demo, plain in zip(demo_cpus, plain_cpus)]
    print(f"min / median / max of {args.runs} runs")
    print(f"first frame:            {spread(firsts)} ms after the page began loading")
    print(f"gzipped:                wasm {wasm:,} + js {js:,} = {wasm + js:,} bytes "
          f"({(wasm + js) / 1024:.1f} KiB; html {html:,})")
    print(f"ticks/s, fast-forward:  page {spread(page_rates)}, native headless "
          f"{spread(native_rates)} ({spread(ratios, '{:.2f}')} of native)")
    print(f"CPU at 70 Hz:           page {spread([c * 100 for c in demo_cpus])} %, plain "
          f"canvas page {spread([c * 100 for c in plain_cpus])} % of a core "
          f"({spread(cpu_ratios, '{:.2f}')}x)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
