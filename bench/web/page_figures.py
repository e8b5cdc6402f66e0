"""Figures of the pages, a benchmark and no test: the demo page's time to its first frame,
its wasm + js gzipped, its ticks per second with fast-forward held against the native
headless run's, and Chromium's CPU while the page runs at the refresh rate against a plain
page that draws a 320 x 200 canvas every animation frame.
Usage: page_figures.py --pages DIR --demo NATIVE_DEMO"""

import argparse
import gzip
import os
import shutil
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pages", required=True)
    parser.add_argument("--demo", required=True)
    parser.add_argument("--chromium", default=find_chromium())
    args = parser.parse_args()
    shutil.copy(os.path.join(os.path.dirname(os.path.abspath(__file__)), "plain_canvas.html"),
                args.pages)
    server = PageServer(args.pages)
    try:
        browser = Browser(args.chromium)
        try:
            page = browser.open_page(server.url + "biosrt-demo.html")
            first = page.wait_for("Module.firstFrameMs")
            page.close()
            page = browser.open_page(server.url + f"biosrt-demo.html?frames={TICKS}")
            page.wait_for("Module.firstFrameMs")
            start = time.monotonic()
            page.key("Tab", True)
            page.wait_for("document.body.dataset.exitStatus", timeout=600)
            page_rate = TICKS / (time.monotonic() - start)
        finally:
            browser.close()
        start = time.monotonic()
        subprocess.run([args.demo, "--headless", "--frames", str(TICKS)], check=True)
        native_rate = TICKS / (time.monotonic() - start)
        demo_cpu = page_cpu(args.chromium, server.url + "biosrt-demo.html")
        plain_cpu = page_cpu(args.chromium, server.url + "plain_canvas.html")
    finally:
        server.close()
    wasm = gzipped(os.path.join(args.pages, "biosrt-demo.wasm"))
    js = gzipped(os.path.join(args.pages, "biosrt-demo.js"))
    html = gzipped(os.path.join(args.pages, "biosrt-demo.html"))
    print(f"first frame:            {first:.0f} ms after the page began loading")
    print(f"gzipped:                wasm {wasm / 1024:.1f} KiB + js {js / 1024:.1f} KiB "
          f"= {(wasm + js) / 1024:.1f} KiB (html {html / 1024:.1f} KiB)")
    print(f"ticks/s, fast-forward:  page {page_rate:.0f}, native headless {native_rate:.0f} "
          f"({page_rate / native_rate:.2f} of native)")
    print(f"CPU at 70 Hz:           page {demo_cpu * 100:.0f} %, plain canvas page "
          f"{plain_cpu * 100:.0f} % of a core ({demo_cpu / plain_cpu:.2f}x)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
