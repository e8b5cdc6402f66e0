"""The programs as pages in headless Chromium against their native headless runs: the canvas
at the end of a run holds the same 64,000 pixels as --screen-raw of the native run of the same
keys, whether they come from the address's key script, as key events typed on the page, from
a gamepad or from touches on a phone's screen (recorded by the page at the ticks they reached
the program). The window's keys work on a page, a key script's end and clock act as in a
headless run, a saved file survives reloads and a second tab of the program, a page once
opened plays offline and a new build replaces it, and a page refuses what it cannot do."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser, find_chromium  # noqa: E402
from page_server import PageServer  # noqa: E402

ARGS = None
PORTRAIT = (390, 844)  # a phone's screen in CSS pixels, held upright and on its side
LANDSCAPE = (844, 390)
OFFLINE_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "backends",
                              "web", "page_offline.py")


def widen(value):
    value &= 0x3F
    return (value << 2) | (value >> 4)


def raw_as_rgba(raw):
    """--screen-raw's indexes through its colour table, as the canvas holds them."""
    screen, table = raw[:64000], raw[64000:64000 + 768]
    colours = [bytes((widen(table[3 * i]), widen(table[3 * i + 1]), widen(table[3 * i + 2]),
                      255)) for i in range(256)]
    return b"".join(colours[index] for index in screen)


def differing_pixels(a, b):
    return sum(1 for i in range(0, len(a), 4) if a[i:i + 4] != b[i:i + 4])


def at(box, across, down):
    """The point the fractions across and down a box (x, y, width, height)."""
    x, y, width, height = box
    return (x + across * width, y + down * height)


class PageRuns(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = PageServer(ARGS.pages)
        cls.browser = Browser(ARGS.chromium)
        cls.scratch = tempfile.mkdtemp(prefix="biosrt-page-test-")

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()

    def open(self, name, query):
        page = self.browser.open_page(self.server.url + name + ".html?" + query)
        self.addCleanup(page.close)
        return page

    def finish(self, page):
        status = page.wait_for("document.body.dataset.exitStatus", timeout=60)
        return int(status)

    def native_raw(self, program, frames, script):
        keys = os.path.join(self.scratch, "keys.txt")
        with open(keys, "w") as file:
            file.write(script)
        raw = os.path.join(self.scratch, "screen.raw")
        subprocess.run([program, "--keys", keys, "--frames", str(frames), "--screen-raw", raw],
                       check=True, stdout=subprocess.DEVNULL, timeout=60)
        with open(raw, "rb") as file:
            return file.read()

    def assert_same_picture(self, page, program, frames, script):
        canvas = page.canvas_rgba()
        native = raw_as_rgba(self.native_raw(program, frames, script))
        self.assertEqual(differing_pixels(canvas, native), 0,
                         f"pixels differ from the native run of:\n{script}")

    def test_address_key_script_gives_the_native_picture(self):
        cases = [
            ("biosrt-demo", ARGS.demo, 160, "1 press d\n101 release d\n120 press x\n"),
            ("biosrt-demo", ARGS.demo, 400, "1 press d;101 release d;101 press space\n"),
            ("hello", ARGS.hello, 90, "5 press d\n40 press x\n60 release d\n"),
            ("picture", ARGS.picture, 10, "5 press d\n"),
        ]
        for name, program, frames, script in cases:
            with self.subTest(page=name, frames=frames):
                query = f"frames={frames}&keys=" + urllib.parse.quote(script)
                page = self.open(name, query)
                self.assertEqual(self.finish(page), 0, page.console_messages())
                self.assert_same_picture(page, program, frames, script.replace(";", "\n"))

    def test_a_page_plays_the_script_s_end_and_clock(self):
        # An end ends the run as a headless one does, at the first of it and frames=; the
        # page's recording names the run's last tick and starts with the clock it ran with.
        cases = [
            ("1 press d;40 end", "", 40, None),
            ("1 press d;200 end", "&frames=30", 30, None),
            ('1 clock "2024-06-01 12:00";1 press x;25 end', "", 25, "2024-06-01 12:00:00.00"),
            ('1 clock "2024-06-01 12:00";1 press x;25 end', "&clock=2030-01-02+03:04:05.06", 25,
             "2030-01-02 03:04:05.06"),
        ]
        for script, more, ticks, clock in cases:
            with self.subTest(script=script, more=more):
                page = self.open("biosrt-demo", "keys=" + urllib.parse.quote(script) + more)
                self.assertEqual(self.finish(page), 0, page.console_messages())
                recording = page.evaluate("Module.recording || ''").splitlines()
                self.assertTrue(recording[-1].startswith(f"{ticks + 1} end"), recording)
                if clock is None:
                    self.assertFalse(recording[0].startswith("1 clock"), recording)
                else:
                    self.assertEqual(recording[0], f'1 clock "{clock}"')
                self.assert_same_picture(page, ARGS.demo, ticks, script.replace(";", "\n"))

    def test_typed_keys_replayed_natively_give_the_same_picture(self):
        frames = 280
        page = self.open("biosrt-demo", f"frames={frames}")
        page.wait_for("document.body.dataset.exitStatus === undefined && Module.calledRun")
        for code, down, pause in [("KeyD", True, 0.8), ("KeyX", True, 0.5), ("KeyD", False, 0.4),
                                  ("KeyX", False, 0.1), ("KeyS", True, 0.3), ("KeyS", False, 0)]:
            page.key(code, down)
            time.sleep(pause)
        self.assertEqual(self.finish(page), 0)
        recording = page.evaluate("Module.recording || ''")
        self.assertIn("press d", recording)
        self.assertIn("release s", recording)
        self.assert_same_picture(page, ARGS.demo, frames, recording)

    def test_a_gamepad_presses_the_key_map_keys_and_replays_natively(self):
        # The page reads pads through navigator.getGamepads(); this one is the test's own.
        frames = 220
        page = self.open("biosrt-demo", f"frames={frames}")
        page.wait_for("Module.calledRun && document.body.dataset.exitStatus === undefined")
        page.evaluate("""window.testPad = {connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
            buttons: Array.from({length: 17}, () => ({pressed: false}))};
            navigator.getGamepads = () => [window.testPad]; true""")
        for change, pause in [("buttons[15].pressed = true", 0.7),  # d-pad right
                              ("axes[1] = 0.9", 0.4),                # left stick down
                              ("buttons[15].pressed = false", 0.2),
                              ("axes[1] = 0", 0)]:
            page.evaluate(f"window.testPad.{change}; true")
            time.sleep(pause)
        self.assertEqual(self.finish(page), 0)
        recording = page.evaluate("Module.recording || ''")
        for line in ("press d", "press x", "release d", "release x"):
            self.assertIn(line, recording)
        self.assert_same_picture(page, ARGS.demo, frames, recording)

    def test_touches_play_the_demo_upright_and_turned_and_replay_natively(self):
        # Turned, the d-pad's right and down press the buttons that point that way on the
        # turned picture, which the vertical key map puts on the right and down arrows.
        cases = [
            ("biosrt-demo", ARGS.demo, PORTRAIT, "screen", ("press d", "press x", "release d")),
            ("biosrt-demo", ARGS.demo, LANDSCAPE, "screen", ("press d", "press x", "release d")),
            ("demo-layout-1", ARGS.demo_in_layout + "1", PORTRAIT, "turned",
             ("press 0x4D", "press 0x50", "release 0xCD")),
            ("demo-layout-2", ARGS.demo_in_layout + "2", PORTRAIT, "turned",
             ("press 0x4D", "press 0x50", "release 0xCD")),
        ]
        for name, program, phone, canvas, lines in cases:
            with self.subTest(page=name, phone=phone):
                page = self.browser.open_page(self.server.url + name + ".html?frames=3000",
                                              phone=phone)
                self.addCleanup(page.close)
                page.wait_for("Module.calledRun && document.body.dataset.exitStatus === undefined")
                self.assertTrue(page.evaluate("document.body.classList.contains('touch')"),
                                "a touch screen shows the controls from the start")
                # The picture as large as the controls leave room for: the whole width upright,
                # on its side the height but for a margin.
                page.wait_for(f"document.getElementById('{canvas}').offsetWidth > 0")
                shown = page.box("#" + canvas)
                self.assertGreater(shown[2] if phone == PORTRAIT else shown[3], 0.88 * min(phone))
                self.play_touches(page)
                self.assertEqual(self.finish(page), 0, page.console_messages())
                page.touch("touchEnd")
                recording = page.evaluate("Module.recording || ''")
                for line in lines + ("press enter", "release enter", "press esc"):
                    self.assertIn(line, recording)
                self.assert_same_picture(page, program, 3000, recording)

    def play_touches(self, page):
        """Two fingers spread on the picture, which zooms nothing; the d-pad's right held and
        slid round to down without lifting, button 2 pressed beside it with a second finger,
        which slides off it, all lifted; the fullscreen button tapped twice, in and out; a key
        typed, which hides the controls until the next touch; the quit button tapped, which
        does not quit, then held until the program ends."""
        dpad = page.box("#a")
        two = at(page.box(".key[data-bit='8']"), 0.5, 0.5)
        quit_button = at(page.box("#quit"), 0.5, 0.5)
        fullscreen = at(page.box("#full"), 0.5, 0.5)
        room = page.box("#room")
        for step in range(6):
            page.touch("touchMove" if step else "touchStart",
                       {0: at(room, 0.4 - step / 20, 0.5), 1: at(room, 0.6 + step / 20, 0.5)})
        page.touch("touchEnd")
        self.assertEqual(page.evaluate("[visualViewport.scale, scrollX, scrollY]"), [1, 0, 0])
        page.touch("touchStart", {0: at(dpad, 0.9, 0.5)})
        time.sleep(0.5)
        self.assertTrue(page.evaluate("document.querySelector('#a i:nth-child(3)').classList"
                                      ".contains('on')"), "the arm held shows it")
        page.touch("touchMove", {0: at(dpad, 0.85, 0.85)})
        time.sleep(0.1)
        page.touch("touchMove", {0: at(dpad, 0.5, 0.9)})
        time.sleep(0.4)
        page.touch("touchStart", {0: at(dpad, 0.5, 0.9), 1: two})
        time.sleep(0.3)
        page.touch("touchMove", {0: at(dpad, 0.5, 0.9), 1: at(room, 0.5, 0.5)})
        time.sleep(0.2)
        page.touch("touchEnd")
        # Headless Chromium moves no finger after fullscreen, so the taps come after the slides.
        for shown in ("document.documentElement", "null"):
            page.touch("touchStart", {0: fullscreen})
            page.touch("touchEnd")
            page.wait_for(f"document.fullscreenElement === {shown}")
        page.key("KeyQ", True)
        page.key("KeyQ", False)
        self.assertFalse(page.evaluate("document.body.classList.contains('touch')"))
        page.touch("touchStart", {0: quit_button})
        time.sleep(0.3)
        page.touch("touchEnd")
        self.assertTrue(page.evaluate("document.body.classList.contains('touch')"))
        time.sleep(0.3)
        self.assertIsNone(page.evaluate("document.body.dataset.exitStatus"))
        page.touch("touchStart", {0: quit_button})

    def test_window_keys_pause_step_and_fast_forward_and_never_reach_the_program(self):
        # 60 ticks take under a second at 70 Hz; paused, none completes.
        page = self.open("biosrt-demo", "frames=60")
        page.wait_for("Module.calledRun && document.body.dataset.exitStatus === undefined")
        page.key("F9", True)
        page.key("F9", False)
        time.sleep(1.5)
        self.assertIsNone(page.evaluate("document.body.dataset.exitStatus"))
        self.assertTrue(page.evaluate("document.title.endsWith(' (PAUSED)')"))
        for _ in range(3):
            page.key("F10", True)
            page.key("F10", False)
        page.key("F9", True)
        page.key("F9", False)
        self.assertEqual(self.finish(page), 0)
        self.assertFalse(page.evaluate("document.title.endsWith(' (PAUSED)')"))
        recording = page.evaluate("Module.recording || ''")
        self.assertNotEqual(recording, "", "the recording ends with the run")
        self.assertEqual([line for line in recording.splitlines()
                          if " press " in line or " release " in line], [])

        # Held Tab runs 3,000 ticks, which take 43 s at 70 Hz, in a small part of that.
        page = self.open("biosrt-demo", "frames=3000")
        page.wait_for("Module.calledRun && document.body.dataset.exitStatus === undefined")
        start = time.monotonic()
        page.key("Tab", True)
        self.assertEqual(self.finish(page), 0)
        self.assertLess(time.monotonic() - start, 20)

    def wait_running(self, page):
        page.wait_for("window.reloading === undefined && typeof Module === 'object' && "
                      "Module.calledRun && document.body.dataset.exitStatus === undefined")

    def reload(self, page, then=None):
        """Reloads the page; `then` seconds later, or once the new page's program runs."""
        page.evaluate("window.reloading = true")
        page.command("Page.reload")
        if then is None:
            self.wait_running(page)
        else:
            time.sleep(then)

    def wait_stored(self, page):
        page.wait_for("document.body.dataset.stores > 0 && !document.body.dataset.storing")

    def read_stored(self, page, name):
        return page.evaluate(f"FS.analyzePath('{name}').exists ? "
                             f"FS.readFile('{name}', {{encoding: 'utf8'}}) : null")

    def test_a_saved_file_survives_a_reload(self):
        # Space makes hello save its screenshot, hello.bmp, in the program's folder.
        page = self.open("hello", "")
        self.wait_running(page)
        page.key("Space", True)
        page.key("Space", False)
        page.wait_for("FS.analyzePath('hello.bmp').exists && document.body.dataset.stores > 0")
        self.wait_stored(page)
        saved = page.evaluate("Array.from(FS.readFile('hello.bmp'))")
        self.assertEqual(len(saved), 54 + 224 * 144 * 3)
        self.reload(page)
        self.assertEqual(page.evaluate("Array.from(FS.readFile('hello.bmp'))"), saved)

    def test_reloads_keep_every_stored_file_and_a_removed_one_stays_removed(self):
        # Reloads at once, while the files are read in, and after the program started.
        page = self.open("hello", "")
        self.wait_running(page)
        page.evaluate("""for (let i = 0; i < 10; i++) {
                FS.writeFile('reload' + i + '.sav', 'file ' + i);
            }
            FS.writeFile('removed.sav', 'gone');
            FS.writeFile('renaming.tmp', 'renamed');
            FS.rename('renaming.tmp', 'renamed.sav');
            FS.mkdir('saves');
            FS.writeFile('saves/deep.sav', 'deep');
            true""")
        self.wait_stored(page)
        page.evaluate("FS.unlink('removed.sav'); true")
        self.wait_stored(page)
        for then in (0, 0.05, 0.3, None, 2):
            self.reload(page, then)
        self.wait_running(page)
        for i in range(10):
            self.assertEqual(self.read_stored(page, f"reload{i}.sav"), f"file {i}")
        self.assertEqual(self.read_stored(page, "renamed.sav"), "renamed")
        self.assertEqual(self.read_stored(page, "saves/deep.sav"), "deep")
        self.assertIsNone(self.read_stored(page, "renaming.tmp"))
        self.assertIsNone(self.read_stored(page, "removed.sav"))
        text = page.evaluate("document.getElementById('console').textContent")
        self.assertNotIn("in flight", text)

    def test_two_tabs_of_a_program_keep_each_others_files(self):
        first = self.open("hello", "")
        second = self.open("hello", "")
        self.wait_running(first)
        self.wait_running(second)
        for page, name in ((first, "first.sav"), (second, "second.sav"), (first, "third.sav")):
            page.evaluate(f"FS.writeFile('{name}', '{name}'); true")
            self.wait_stored(page)
        third = self.open("hello", "")
        self.wait_running(third)
        for name in ("first.sav", "second.sav", "third.sav"):
            self.assertEqual(self.read_stored(third, name), name)

    def test_the_driver_starts_chromium_where_fd_3_is_free(self):
        # A child with no descriptor beyond the standard three, as a shell starts one.
        driver = os.path.dirname(os.path.abspath(__file__))
        script = ("import sys; sys.path.insert(0, sys.argv[1]); from devtools import Browser; "
                  "browser = Browser(sys.argv[2]); "
                  "print(browser.command('Browser.getVersion', timeout=20)['product']); "
                  "browser.close()")
        result = subprocess.run([sys.executable, "-c", script, driver, ARGS.chromium],
                                close_fds=True, capture_output=True, text=True, timeout=90)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("Chrom", result.stdout)

    def test_what_a_page_cannot_do_is_refused_on_the_page(self):
        cases = [
            ("screen-png=out.png", "biosrt-demo: ?screen-png: a page has no files"),
            ("headless", "biosrt-demo: ?headless: a page always shows its picture"),
            # An escaped '=' parts a name from its value as a plain one does.
            ("frames=10&screen-raw%3Dhello.bmp", "biosrt-demo: ?screen-raw: a page has no files"),
            ("frames=10&trace%3Dt.txt", "biosrt-demo: ?trace: a page has no files to write"),
            ("keys=1+press+nokey", "biosrt-demo: ?keys: line 1:"),
            ("keys=1+press+d;5+snap+a.png;9+end",
             "biosrt-demo: ?keys: 5 snap a.png: a page writes no files"),
            ("keys=101+expect+walked.png+picture;102+end",
             "biosrt-demo: ?keys: 101 expect walked.png: a page has no pictures to compare"),
            ("keys=10+gif+a.gif;20+end", "biosrt-demo: ?keys: 10 gif a.gif: a page records no"),
            ("frames=0", "biosrt-demo: "),
            ("no-such-option", "biosrt-demo: "),
        ]
        for query, said in cases:
            with self.subTest(query=query):
                page = self.open("biosrt-demo", query)
                self.assertEqual(self.finish(page), 2)
                text = page.evaluate("document.getElementById('console').textContent")
                self.assertIn(said, text)
                # One line, and the end's: the program never started.
                self.assertEqual(len(text.splitlines()), 2, text)


class OfflinePage(unittest.TestCase):
    """A copy of the pages on an address of its own, so that its service workers keep no page
    the other tests open, and so that it can be built anew."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="biosrt-offline-pages-")
        for name in os.listdir(ARGS.pages):
            shutil.copy(os.path.join(ARGS.pages, name), cls.folder)
        cls.server = PageServer(cls.folder)
        cls.browser = Browser(ARGS.chromium)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def kept(self, page):
        """The names of the caches the page's worker keeps, once it has kept the page."""
        return page.wait_for("""navigator.serviceWorker.ready
            .then(() => caches.keys())
            .then(names => Promise.all(names.map(name => caches.open(name)
                .then(cache => cache.keys()).then(files => files.length === 6 && name))))
            .then(names => names.length > 0 && names.every(name => name) && names)""")

    def test_a_page_once_opened_plays_offline_and_a_new_build_replaces_it(self):
        url = self.server.url + "biosrt-demo.html?frames=30"
        page = self.browser.open_page(url)
        self.addCleanup(page.close)
        self.assertEqual(page.wait_for("document.body.dataset.exitStatus"), "0")
        first = self.kept(page)
        self.assertEqual(len(first), 1)
        manifest = page.command("Page.getAppManifest")
        self.assertEqual(manifest.get("errors"), [], manifest)
        self.assertIn('"name": "biosrt-demo"', manifest["data"])

        page.command("Network.enable")
        page.command("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        page.command("Page.reload")
        self.assertEqual(page.wait_for("document.body.dataset.exitStatus"), "0",
                         page.console_messages())
        self.assertEqual(page.evaluate("document.getElementById('console').textContent"),
                         "biosrt-demo ended, exit status 0\n")

        # A new build: the page changed, and its worker names the new files' hash.
        page.command("Network.emulateNetworkConditions", {
            "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        html = os.path.join(self.folder, "biosrt-demo.html")
        with open(html) as file:
            text = file.read()
        with open(html, "w") as file:
            file.write(text.replace("<title>", '<meta name="build" content="2"><title>'))
        subprocess.run([sys.executable, OFFLINE_SCRIPT, self.folder, "biosrt-demo"], check=True)
        page.command("Page.reload")
        page.wait_for(f"""caches.keys().then(names => names.length === 1 &&
            names[0] !== {first[0]!r} && names[0].startsWith('biosrt biosrt-demo '))""")
        self.kept(page)
        page.command("Page.reload")
        self.assertEqual(page.wait_for("document.body.dataset.exitStatus"), "0")
        self.assertTrue(page.evaluate("document.querySelector('meta[name=build]') !== null"))


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--pages", required=True, help="the folder of the built pages")
    parser.add_argument("--demo", required=True, help="the native biosrt-demo")
    parser.add_argument("--hello", required=True, help="the native hello")
    parser.add_argument("--demo-in-layout", required=True,
                        help="the native demo in a turned layout, but for the layout's number")
    parser.add_argument("--picture", required=True, help="the native picture")
    parser.add_argument("--chromium", default=find_chromium())
    ARGS, rest = parser.parse_known_args()
    if ARGS.chromium is None:
        print("no chromium found (set CHROMIUM)", file=sys.stderr)
        return 1
    program = unittest.main(argv=[sys.argv[0]] + rest, exit=False)
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
