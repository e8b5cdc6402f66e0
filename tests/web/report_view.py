"""The report of a failed expect opened from disk in headless Chromium: its expected, actual and
difference pictures load from the page itself, show side by side at twice their size with
their pixels kept square, the difference marks pixels in its two colours, and the page runs no
script and fetches nothing. Exit status 77 where no Chromium is installed.
Usage: report_view.py REPORT.html"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser, find_chromium  # noqa: E402

PICTURES = """(() => {
    const section = document.querySelector('section');
    return ['expected', 'actual', 'diff'].map(kind => {
        const img = section.querySelector('.pictures img.' + kind);
        if (!img) {
            return {kind: kind, missing: true};
        }
        const box = img.getBoundingClientRect();
        return {kind: kind, complete: img.complete, width: img.naturalWidth,
                height: img.naturalHeight, shownWidth: img.clientWidth,
                shownHeight: img.clientHeight, left: box.left, top: box.top,
                rendering: getComputedStyle(img).imageRendering};
    });
})()"""

# How many pixels of the difference picture are in its magenta and green.
MARKED = """(() => {
    const img = document.querySelector('section .pictures img.diff');
    const canvas = document.createElement('canvas');
    canvas.width = img.naturalWidth;
    canvas.height = img.naturalHeight;
    const context = canvas.getContext('2d');
    context.drawImage(img, 0, 0);
    const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
    let marked = 0;
    for (let i = 0; i < data.length; i += 4) {
        const [r, g, b] = [data[i], data[i + 1], data[i + 2]];
        if ((r === 255 && g === 0 && b === 255) || (r === 0 && g === 255 && b === 0)) {
            ++marked;
        }
    }
    return marked;
})()"""


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    report = os.path.abspath(sys.argv[1])
    chromium = find_chromium()
    if chromium is None:
        print("no chromium found (set CHROMIUM): the report is not opened")
        return 77
    browser = Browser(chromium)
    problems = []
    try:
        page = browser.open_page("file://" + report)
        page.wait_for("document.readyState === 'complete' && "
                      "Array.from(document.images).every(img => img.complete)")
        pictures = page.evaluate(PICTURES)
        for picture in pictures:
            kind = picture["kind"]
            if picture.get("missing"):
                problems.append(f"no {kind} picture")
                continue
            if not picture["complete"] or picture["width"] == 0:
                problems.append(f"the {kind} picture did not load")
            if (picture["shownWidth"], picture["shownHeight"]) != (2 * picture["width"],
                                                                   2 * picture["height"]):
                problems.append(f"the {kind} picture shows at {picture['shownWidth']} x "
                                f"{picture['shownHeight']}, not twice {picture['width']} x "
                                f"{picture['height']}")
            if picture["rendering"] != "pixelated":
                problems.append(f"the {kind} picture is drawn {picture['rendering']}")
        shown = [p for p in pictures if not p.get("missing")]
        if len(shown) == 3 and not (shown[0]["top"] == shown[1]["top"] == shown[2]["top"] and
                                    shown[0]["left"] < shown[1]["left"] < shown[2]["left"]):
            problems.append(f"the pictures are not side by side: {shown}")
        if not problems and page.evaluate(MARKED) == 0:
            problems.append("the difference picture marks no pixel")
        if page.evaluate("document.scripts.length") != 0:
            problems.append("the report holds a script")
        fetched = page.evaluate("performance.getEntriesByType('resource').map(e => e.name)")
        if fetched:
            problems.append(f"the report fetched {fetched}")
        problems += [f"the page said: {line}" for line in page.console_messages()]
    finally:
        browser.close()
    if problems:
        print("\n".join([report] + problems))
        return 1
    print(f"{report}: expected, actual and difference side by side at 2x, from the page alone")
    return 0


if __name__ == "__main__":
    sys.exit(main())
