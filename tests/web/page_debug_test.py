"""The page as a place to debug, in headless Chromium: its console keeps what the program said
beside the picture, through text mode and past the end; the state viewer shows the native
dump's pictures beside the game and names what lies under the pointer; F8 downloads the files
--dump-state writes, F6 a WebM recording; a page that ended plays again; and README's one
command for a screenshot of a page at its end gives the native run's picture."""

import argparse
import glob
import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser, find_chromium  # noqa: E402
from page_server import PageServer  # noqa: E402
from page_test import at, differing_pixels, raw_as_rgba  # noqa: E402
from png_pixels import png_rgb  # noqa: E402

ARGS = None
CLOCK = ("2024-05-01+12:00:00", "2024-05-01 12:00:00")  # in an address, on a command line
CLOCK_TICKS = 12 << 24  # the TickCount that clock starts with
VIEW_FILES = ["tiles.png", "layer1.png", "layer2.png", "sprites.png", "palettes.png"]


def rgba_rows(rgba, width):
    """Canvas pixels as png_rgb's rows of (red, green, blue)."""
    pixels = [tuple(rgba[i:i + 3]) for i in range(0, len(rgba), 4)]
    return [pixels[y:y + width] for y in range(0, len(pixels), width)]


class PageDebugging(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = PageServer(ARGS.pages)
        cls.browser = Browser(ARGS.chromium)
        cls.scratch = tempfile.mkdtemp(prefix="biosrt-page-debug-")
        cls.downloads = os.path.join(cls.scratch, "downloads")
        os.mkdir(cls.downloads)
        cls.browser.allow_downloads(cls.downloads)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def open(self, name, query):
        page = self.browser.open_page(self.server.url + name + ".html?" + query)
        self.addCleanup(page.close)
        page.wait_for("Module.calledRun && document.body.dataset.exitStatus === undefined")
        return page

    def type_key(self, page, code):
        page.key(code, True)
        page.key(code, False)

    def text_of(self, page, element):
        return page.evaluate(f"document.getElementById('{element}').textContent")

    def downloaded(self, pattern, timeout=20):
        """The path of the one file the pages downloaded under the name pattern, once whole."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = glob.glob(os.path.join(self.downloads, pattern))
            if len(found) == 1 and not glob.glob(os.path.join(self.downloads, "*.crdownload")):
                return found[0]
            time.sleep(0.1)
        self.fail(f"no download {pattern} in time: {os.listdir(self.downloads)}")

    def native_dump(self, frames):
        folder = tempfile.mkdtemp(prefix="dump-", dir=self.scratch)
        subprocess.run([ARGS.demo, "--headless", "--frames", str(frames), "--clock", CLOCK[1],
                        "--dump-state", folder], check=True, stdout=subprocess.DEVNULL, timeout=60)
        return folder

    def test_the_console_keeps_what_the_program_said_beside_the_picture(self):
        # The client's call past sprite 127 warns, then it stops, which shows in text mode and
        # waits for a key; its page has a title and words of its own.
        page = self.open("warned-stop", "warn")
        warning = ("warned-stop: warning: tick 0: DISP_SET_SPRITE_TILE sprite(BX)=0080h "
                   "tile_word(CX)=0001h: sprite 128 is past sprite 127; biosrt changed no sprite")
        page.wait_for("document.body.classList.contains('text-mode')")
        self.assertEqual(page.wait_for("document.getElementById('text').textContent"),
                         "THE CLIENT STOPPED")
        self.assertEqual(page.wait_for("document.getElementById('console').textContent"),
                         warning + "\n")
        self.type_key(page, "KeyQ")
        self.assertEqual(page.wait_for("document.body.dataset.exitStatus"), "0")
        self.assertEqual(self.text_of(page, "text"), "THE CLIENT STOPPED")
        self.assertEqual(self.text_of(page, "console"),
                         warning + "\nwarned-stop ended, exit status 0\n")
        self.assertEqual(page.evaluate("document.title"), "A client <warned>")
        self.assertIn("<em>warned of</em>",
                      page.evaluate("document.getElementById('intro').innerHTML"))
        # Words above the picture, the text screen and the console below it, none over it.
        boxes = [page.box(selector) for selector in ("#intro", "#screen", "#text", "#console")]
        for upper, lower in zip(boxes, boxes[1:]):
            self.assertGreater(upper[3], 0)
            self.assertLessEqual(upper[1] + upper[3], lower[1] + 0.5)

        cases = [
            # warn=error ends the run at the first warning, which the console keeps.
            ("warned-stop", "warn=error", 1, [warning]),
            ("biosrt-demo", "frames=3&trace=-", 0,
             ["0 DISP_SET_SPRITE_RANGE first(BX)=0000h count(CX)=0004h", "--- tick 2"]),
        ]
        for name, query, status, lines in cases:
            with self.subTest(query=query):
                page = self.browser.open_page(self.server.url + name + ".html?" + query)
                self.addCleanup(page.close)
                self.assertEqual(page.wait_for("document.body.dataset.exitStatus"), str(status))
                said = self.text_of(page, "console").splitlines()
                for line in lines:
                    self.assertIn(line, said)
                self.assertEqual(said[-1], f"{name} ended, exit status {status}")

    def test_the_state_viewer_shows_the_native_dump_beside_the_game(self):
        page = self.open("biosrt-demo", "clock=" + CLOCK[0])
        self.type_key(page, "F7")
        page.wait_for("document.body.classList.contains('viewer')")
        screen, viewer = page.box("#screen"), page.box("#viewer")
        self.assertLessEqual(screen[0] + screen[2], viewer[0] + 0.5, "beside the picture")
        # Redrawn as the ticks go, at most ten times a second.
        start = (time.monotonic(), int(page.evaluate("document.getElementById('viewer')"
                                                     ".dataset.redraws")))
        time.sleep(2)
        redraws = int(page.evaluate("document.getElementById('viewer').dataset.redraws"))
        self.assertGreater(redraws - start[1], 2)
        self.assertLessEqual(redraws - start[1], 10 * (time.monotonic() - start[0]) + 1)

        # Paused, the views and F8's dump hold the state the native run dumps after as many
        # ticks: the paused tick has counted itself and the program has done its part of it.
        self.type_key(page, "F9")
        page.wait_for("document.title.endsWith(' (PAUSED)')")
        time.sleep(0.3)
        self.type_key(page, "F8")
        dump = zipfile.ZipFile(self.downloaded("biosrt-state-*.zip"))
        self.assertEqual(dump.namelist(), VIEW_FILES + ["state.json"])
        self.assertIsNone(dump.testzip())
        ticks = json.loads(dump.read("state.json"))["tick_count"] - CLOCK_TICKS
        native = self.native_dump(ticks)
        with open(os.path.join(native, "state.json"), "rb") as file:
            self.assertEqual(dump.read("state.json"), file.read())
        for view, name in enumerate(VIEW_FILES):
            with self.subTest(view=name):
                with open(os.path.join(native, name), "rb") as file:
                    expected = png_rgb(file.read())
                self.assertEqual(png_rgb(dump.read(name)), expected)
                shown = page.canvas_rgba(f"#views canvas[data-view='{view}']")
                self.assertEqual(rgba_rows(shown, expected[0]), expected[2])
        self.assertIn(f"biosrt-demo: state downloaded as {os.path.basename(dump.filename)}",
                      self.text_of(page, "console"))

        # What lies under the pointer, in the line over the views.
        for view, said in [(0, "tile "), (1, "layer 1 cell "), (3, "sprite "),
                           (4, "host colour ")]:
            with self.subTest(pointer_over=view):
                box = page.box(f"#views canvas[data-view='{view}']")
                page.mouse("mouseMoved", *at(box, 0.5 if view != 4 else 0.9, 0.95))
                page.wait_for(f"""document.getElementById('viewer-line').textContent
                    .startsWith('biosrt state viewer: {said}')""", timeout=10)

        # Keys 1-4 typed into the viewer toggle its picture view and reach no program; typed
        # into the game, they do.
        picture = "#views canvas[data-view='5']"
        whole = page.canvas_rgba(picture)
        page.click(*at(page.box("#viewer-line"), 0.5, 0.5))
        self.type_key(page, "Digit1")
        self.wait_until(lambda: page.canvas_rgba(picture) != whole, "layer 1 hidden")
        self.type_key(page, "Digit1")
        self.wait_until(lambda: page.canvas_rgba(picture) == whole, "layer 1 shown again")
        page.click(*at(page.box("#screen"), 0.5, 0.5))
        self.type_key(page, "Digit2")
        self.type_key(page, "F9")
        self.type_key(page, "F7")
        page.wait_for("!document.body.classList.contains('viewer')")
        self.type_key(page, "Escape")
        self.assertEqual(page.wait_for("document.body.dataset.exitStatus"), "0")
        typed = [line.split(" ", 1)[1] for line in page.evaluate("Module.recording").splitlines()
                 if " press " in line or " release " in line]
        self.assertEqual(typed[:2], ["press 2", "release 2"])

    def wait_until(self, condition, what, timeout=10):
        deadline = time.monotonic() + timeout
        while not condition():
            self.assertLess(time.monotonic(), deadline, what)
            time.sleep(0.05)

    def test_f6_records_the_canvas_as_webm(self):
        page = self.open("biosrt-demo", "frames=420")
        self.type_key(page, "F6")
        page.wait_for("document.body.classList.contains('recording')")
        self.assertTrue(page.evaluate("document.title.endsWith(' (RECORDING)')"))
        # The mark in the picture's top right corner, a margin inside it.
        mark, screen = page.box("#rec"), page.box("#screen")
        self.assertGreater(mark[2], 0)
        self.assertAlmostEqual(mark[0] + mark[2] + 6, screen[0] + screen[2], delta=1)
        self.assertAlmostEqual(mark[1] - 6, screen[1], delta=1)
        time.sleep(1)
        self.type_key(page, "F6")
        first = self.downloaded("biosrt-*.webm")
        self.assertFalse(page.evaluate("document.body.classList.contains('recording')"))
        # One still running when the program ends is downloaded then.
        self.type_key(page, "F6")
        self.assertEqual(page.wait_for("document.body.dataset.exitStatus"), "0")
        deadline = time.monotonic() + 20
        while len(glob.glob(os.path.join(self.downloads, "biosrt-*.webm"))) < 2:
            self.assertLess(time.monotonic(), deadline, "the recording at the end")
            time.sleep(0.1)
        for path in glob.glob(os.path.join(self.downloads, "biosrt-*.webm")):
            with open(path, "rb") as file:
                video = file.read()
            self.assertEqual(video[:4], b"\x1a\x45\xdf\xa3", "a WebM (Matroska) file")
            self.assertGreater(len(video), 1000)
            name = os.path.basename(path)
            page.wait_for(f"document.getElementById('console').textContent"
                          f".includes('biosrt-demo: WebM downloaded as {name}')")
        self.assertIn(f"biosrt-demo: recording {os.path.basename(first)}",
                      self.text_of(page, "console"))

    def test_a_page_that_ended_plays_again_with_its_files_read_in_again(self):
        # Space saves hello.bmp in the first run; the second, a fresh instance of the module,
        # finds it read in from the browser's storage, and plays the address's options again.
        frames = 150
        page = self.open("hello", f"frames={frames}")
        self.type_key(page, "Space")
        page.wait_for("FS.analyzePath('hello.bmp').exists && document.body.dataset.stores > 0")
        saved = page.evaluate("Array.from(FS.readFile('hello.bmp'))")
        self.assertEqual(page.wait_for("document.body.dataset.exitStatus"), "0")
        self.assertIn("hello: 1 screenshots saved", self.text_of(page, "console"))
        page.evaluate("window.firstModule = Module; true")
        page.click(*at(page.box("#again"), 0.5, 0.5))
        page.wait_for("Module !== window.firstModule && Module.calledRun")
        self.assertEqual(page.evaluate("Array.from(FS.readFile('hello.bmp'))"), saved)
        self.assertEqual(page.wait_for("document.body.dataset.exitStatus"), "0")
        # The console holds the second run's lines only: hello counts its screenshots.
        said = self.text_of(page, "console")
        self.assertTrue(said.endswith("hello: 0 screenshots saved\nhello ended, exit status 0\n"))
        self.assertNotIn("hello: 1 screenshots saved", said)
        self.assertEqual(page.evaluate("Module.recording || ''").count("press"), 0)
        raw = os.path.join(self.scratch, "hello.raw")
        subprocess.run([ARGS.hello, "--headless", "--frames", str(frames), "--screen-raw", raw],
                       check=True, stdout=subprocess.DEVNULL, cwd=self.scratch, timeout=60)
        with open(raw, "rb") as file:
            self.assertEqual(differing_pixels(page.canvas_rgba(), raw_as_rgba(file.read())), 0)

        # A file written just before Play again, its store still waiting, is read in by the
        # next instance; a second click in the same moment starts no second one.
        page.evaluate("window.secondModule = Module; FS.writeFile('late.sav', 'late'); "
                      "const again = document.getElementById('again'); "
                      "again.click(); again.click(); true")
        page.wait_for("Module !== window.secondModule && Module.calledRun")
        self.assertEqual(page.evaluate("FS.readFile('late.sav', {encoding: 'utf8'})"), "late")
        self.assertEqual(page.wait_for("document.body.dataset.exitStatus"), "0")
        time.sleep(1)
        said = self.text_of(page, "console")
        self.assertEqual(said.count("hello ended, exit status"), 1, said)

    def test_readmes_screenshot_command_gives_the_native_picture(self):
        command = self.readme_screenshot_command()
        folder = tempfile.mkdtemp(prefix="shot-", dir=self.scratch)
        url = next(arg for arg in command if arg.startswith("http"))
        command = [self.server.url + url.split("/", 3)[3] if arg == url else arg
                   for arg in command]
        if os.geteuid() == 0:
            command.insert(1, "--no-sandbox")  # as the driver does, for root only
        subprocess.run([ARGS.chromium] + command[1:], check=True, cwd=folder, timeout=120,
                       env=dict(os.environ, HOME=folder), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        shot = next(arg.split("=", 1)[1] for arg in command if arg.startswith("--screenshot="))
        with open(os.path.join(folder, shot), "rb") as file:
            width, height, rows = png_rgb(file.read())
        # Where the page puts its picture in a window of that size, once it ended.
        size = next(arg.split("=", 1)[1] for arg in command if arg.startswith("--window-size="))
        page = self.browser.open_page("about:blank")
        self.addCleanup(page.close)
        w, h = (int(n) for n in size.split(","))
        self.assertEqual((width, height), (w, h))
        page.command("Emulation.setDeviceMetricsOverride",
                     {"width": w, "height": h, "deviceScaleFactor": 1, "mobile": False})
        page.command("Page.navigate", {"url": self.server.url + url.split("/", 3)[3]})
        page.wait_for("document.body.dataset.exitStatus", timeout=60)
        x, y, box_w, box_h = page.box("#screen")
        shown = b"".join(bytes(rows[int(y + (row + 0.5) * box_h / 200)]
                               [int(x + (column + 0.5) * box_w / 320)]) + b"\xff"
                         for row in range(200) for column in range(320))
        frames = int(url.split("frames=")[1].split("&")[0])
        raw = os.path.join(folder, "screen.raw")
        subprocess.run([ARGS.demo, "--headless", "--frames", str(frames), "--screen-raw", raw],
                       check=True, stdout=subprocess.DEVNULL, timeout=60)
        with open(raw, "rb") as file:
            self.assertEqual(differing_pixels(shown, raw_as_rgba(file.read())), 0)

    def readme_screenshot_command(self):
        """The one command README gives for a screenshot, its continued lines joined."""
        with open(ARGS.readme) as file:
            lines = file.read().splitlines()
        first = next(i for i, line in enumerate(lines)
                     if line.strip().startswith("chromium --headless --screenshot"))
        text = ""
        for line in lines[first:]:
            text += line.strip().rstrip("\\")
            if not line.endswith("\\"):
                break
        return shlex.split(text)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--pages", required=True, help="the folder of the built pages")
    parser.add_argument("--demo", required=True, help="the native biosrt-demo")
    parser.add_argument("--hello", required=True, help="the native hello")
    parser.add_argument("--readme", required=True, help="README.md, with the screenshot command")
    parser.add_argument("--chromium", default=find_chromium())
    ARGS, rest = parser.parse_known_args()
    if ARGS.chromium is None:
        print("no chromium found (set CHROMIUM)", file=sys.stderr)
        return 1
    program = unittest.main(argv=[sys.argv[0]] + rest, exit=False)
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
