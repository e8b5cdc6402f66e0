"""Headless Chromium driven through its DevTools protocol on a pipe: with
--remote-debugging-pipe the browser reads NUL-terminated JSON commands on fd 3 and writes its
answers and events on fd 4, so no websocket is needed."""

import base64
import fcntl
import json
import os
import shutil
import subprocess
import tempfile
import time


def find_chromium():
    """Chromium from $CHROMIUM, else the first of its usual names on PATH; None if none."""
    named = os.environ.get("CHROMIUM")
    if named:
        return named
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


class DevToolsError(RuntimeError):
    pass


class Browser:
    def __init__(self, chromium, user_data_dir=None):
        self._own_profile = user_data_dir is None
        self.user_data_dir = user_data_dir or tempfile.mkdtemp(prefix="biosrt-chromium-")
        to_browser_read, self._to_browser = os.pipe()
        self._from_browser, from_browser_write = os.pipe()

        def give_pipes():
            # Each end first above 4, so that neither lands where the other lies, then onto 3
            # and 4: a dup2 of a pipe onto its own number would leave it closed at exec.
            reading = fcntl.fcntl(to_browser_read, fcntl.F_DUPFD, 5)
            writing = fcntl.fcntl(from_browser_write, fcntl.F_DUPFD, 5)
            os.dup2(reading, 3)
            os.dup2(writing, 4)
            os.close(reading)
            os.close(writing)

        args = [chromium, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--mute-audio", "--disable-dev-shm-usage",
                "--remote-debugging-pipe",
                "--window-size=1024,768", "--user-data-dir=" + self.user_data_dir,
                "about:blank"]
        # Chromium's sandbox refuses to start as root; only then is it turned off.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        self._process = subprocess.Popen(args, preexec_fn=give_pipes, close_fds=False,
                                         stdin=subprocess.DEVNULL,
                                         stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self._buffer = b""
        self._next_id = 0
        self.events = []

    def close(self):
        try:
            self.command("Browser.close", timeout=10)
        except (DevToolsError, OSError):
            pass
        try:
            self._process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self._process.kill()
            self._process.wait()
        os.close(self._to_browser)
        os.close(self._from_browser)
        if self._own_profile:
            shutil.rmtree(self.user_data_dir, ignore_errors=True)

    def _read_message(self, deadline):
        while b"\0" not in self._buffer:
            if time.monotonic() > deadline:
                raise DevToolsError("no answer from Chromium in time")
            chunk = os.read(self._from_browser, 1 << 20)
            if not chunk:
                raise DevToolsError("Chromium closed its pipe")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def command(self, method, params=None, session=None, timeout=30):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            answer = self._read_message(deadline)
            if answer.get("id") == self._next_id:
                if "error" in answer:
                    raise DevToolsError(f"{method}: {answer['error']}")
                return answer.get("result", {})
            self.events.append(answer)

    def allow_downloads(self, folder):
        """What the pages download goes into the folder, under the names they give."""
        self.command("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": folder})

    def open_page(self, url, phone=None):
        """A new tab at the url; phone=(width, height) makes it a phone's screen first."""
        target = self.command("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.command("Target.attachToTarget",
                               {"targetId": target, "flatten": True})["sessionId"]
        page = Page(self, session, target)
        page.command("Page.enable")
        page.command("Runtime.enable")
        if phone:
            page.emulate_phone(*phone)
        page.command("Page.navigate", {"url": url})
        return page


class Page:
    def __init__(self, browser, session, target):
        self.browser = browser
        self.session = session
        self.target = target

    def close(self):
        self.browser.command("Target.closeTarget", {"targetId": self.target})

    def command(self, method, params=None, timeout=30):
        return self.browser.command(method, params, self.session, timeout)

    def evaluate(self, expression, timeout=30):
        result = self.command("Runtime.evaluate",
                              {"expression": expression, "returnByValue": True,
                               "awaitPromise": True}, timeout)
        if "exceptionDetails" in result:
            raise DevToolsError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_for(self, expression, timeout=60):
        """The expression's value once it is neither null nor undefined nor false; while the
        page is still loading, an expression that throws counts as not yet."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                value = self.evaluate(expression)
            except DevToolsError:
                value = None
            if value not in (None, False):
                return value
            time.sleep(0.05)
        raise DevToolsError(f"timed out waiting for {expression}")

    def console_messages(self):
        """What the page wrote on the browser's console and the exceptions it threw so far."""
        lines = []
        for event in self.browser.events:
            if event.get("sessionId") != self.session:
                continue
            params = event.get("params", {})
            if event.get("method") == "Runtime.consoleAPICalled":
                lines.append(" ".join(str(a.get("value", a.get("description", "")))
                                      for a in params.get("args", [])))
            elif event.get("method") == "Runtime.exceptionThrown":
                details = params.get("exceptionDetails", {})
                lines.append(details.get("exception", {}).get("description", str(details)))
        return lines

    def emulate_phone(self, width, height, scale=1):
        """A phone's touch screen of width x height CSS pixels, held the way up its shape says."""
        upright = height > width
        self.command("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": scale, "mobile": True,
            "screenOrientation": {"type": "portraitPrimary" if upright else "landscapePrimary",
                                  "angle": 0 if upright else 90}})
        self.command("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def touch(self, kind, fingers=None):
        """kind touchStart or touchMove with every finger on the screen now, {id: (x, y)} in CSS
        pixels (a finger left out is lifted), or touchEnd, which lifts them all."""
        points = [{"x": x, "y": y, "id": finger} for finger, (x, y) in (fingers or {}).items()]
        self.command("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def box(self, selector):
        """The box of the first element the CSS selector names: x, y, width and height in CSS
        pixels."""
        return self.evaluate(f"""(() => {{
            const r = document.querySelector({json.dumps(selector)}).getBoundingClientRect();
            return [r.x, r.y, r.width, r.height];
        }})()""")

    def mouse(self, kind, x, y):
        """kind mouseMoved, mousePressed or mouseReleased, with the left button, at x, y in CSS
        pixels."""
        self.command("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y,
                                                  "button": "left", "clickCount": 1})

    def click(self, x, y):
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.mouse(kind, x, y)

    def key(self, code, down):
        self.command("Input.dispatchKeyEvent",
                     {"type": "keyDown" if down else "keyUp", "code": code})

    def canvas_rgba(self, selector="#screen"):
        """The pixels of the canvas the CSS selector names (the 320 x 200 screen unless told),
        RGBA row by row."""
        encoded = self.evaluate(f"""(() => {{
            const canvas = document.querySelector({json.dumps(selector)});
            const data = canvas.getContext('2d')
                .getImageData(0, 0, canvas.width, canvas.height).data;
            let text = '';
            for (let i = 0; i < data.length; i += 0x8000) {{
                text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
            }}
            return btoa(text);
        }})()""")
        return base64.b64decode(encoded)

    def screenshot_png(self):
        return base64.b64decode(self.command("Page.captureScreenshot", {"format": "png"})["data"])
