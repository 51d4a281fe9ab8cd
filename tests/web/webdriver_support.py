"""Headless Chromium driven through chromedriver, for the browser test and the web benchmark.

Serves a folder on a free localhost port, starts Chromium with software WebGL and a profile folder that a
second start can reuse (a browser restart keeps what the page stored), and reads the page's test interface
(`window.squadRun`). Needs python3-selenium, chromium and chromium-driver (scripts/deps.sh installs them).
"""
import functools
import http.server
import os
import shutil
import struct
import subprocess
import sys
import threading
import time
import zlib

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput
from selenium.webdriver.common.actions import interaction

WINDOW = (540, 960)
CHROMEDRIVER = "/usr/bin/chromedriver"
REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class PageError(AssertionError):
    """The page or the browser did not do what the test waited for."""


# ---------------------------------------------------------------------------------------------- serving


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}

    def log_message(self, fmt, *args):
        pass


class StaticServer:
    """Serves a folder on 127.0.0.1. With the project's own server (tools/web_serve.py) present, that one
    runs, so the test also covers what a player's `scripts/web` serves; before it exists a server of the
    standard library stands in. The port stays the same for the server's life: the page's saves live in
    the browser per origin, so a browser restart must find the page on the same port."""

    def __init__(self, root):
        self.root = os.path.abspath(root)
        self.proc = None
        self.httpd = None
        tool = os.path.join(REPO, "tools", "web_serve.py")
        if os.path.exists(tool) and not os.environ.get("WEB_TEST_PLAIN_SERVER"):
            self._start_tool(tool)
        else:
            handler = functools.partial(_QuietHandler, directory=self.root)
            self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
            self.port = self.httpd.server_address[1]
            threading.Thread(target=self.httpd.serve_forever, daemon=True).start()
        self.url = "http://127.0.0.1:%d/" % self.port

    def _start_tool(self, tool):
        # The server picks a free port itself and prints its address as its first line.
        self.proc = subprocess.Popen([sys.executable, tool, self.root, "--port", "0", "--quiet"],
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        first = self.proc.stdout.readline().strip()
        if not first.startswith("http://127.0.0.1:"):
            err = self.proc.stderr.read() if self.proc.poll() is not None else ""
            self.stop()
            raise PageError("tools/web_serve.py did not print its address: %r %s" % (first, err.strip()))
        self.port = int(first.rstrip("/").rsplit(":", 1)[1])

    def stop(self):
        if self.httpd:
            self.httpd.shutdown()
            self.httpd.server_close()
            self.httpd = None
        if self.proc:
            if self.proc.poll() is None:
                self.proc.terminate()
                try:
                    self.proc.wait(10)
                except subprocess.TimeoutExpired:
                    self.proc.kill()
                    self.proc.wait()
            self.proc.stdout.close()
            self.proc.stderr.close()
            self.proc = None


# ---------------------------------------------------------------------------------------------- browser


def chromium_binary():
    for name in ("chromium", "chromium-browser"):
        found = shutil.which(name)
        if found:
            return found
    raise PageError("no chromium on PATH (scripts/deps.sh installs chromium)")


def start_browser(profile_dir):
    """Headless Chromium with software WebGL 2, a 540 x 960 window and the given profile folder."""
    if not os.access(CHROMEDRIVER, os.X_OK):
        raise PageError("%s is missing (scripts/deps.sh installs chromium-driver)" % CHROMEDRIVER)
    opts = webdriver.ChromeOptions()
    opts.binary_location = chromium_binary()
    for arg in ("--headless=new", "--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
                "--window-size=%d,%d" % WINDOW, "--user-data-dir=" + profile_dir,
                "--disable-dev-shm-usage", "--no-first-run", "--no-default-browser-check",
                "--autoplay-policy=user-gesture-required"):
        opts.add_argument(arg)
    opts.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    service = Service(CHROMEDRIVER, log_path=os.devnull)
    try:
        driver = webdriver.Chrome(service=service, options=opts)
    except WebDriverException as e:
        raise PageError("Chromium did not start through chromedriver: %s" % e.msg) from e
    driver.set_page_load_timeout(120)
    driver.set_script_timeout(60)
    # --window-size is the outer window; the page itself gets a 540 x 960 viewport, as the desktop window.
    try:
        inner = driver.execute_script("return [window.innerWidth, window.innerHeight];")
        outer = driver.get_window_size()
        if inner != list(WINDOW):
            driver.set_window_size(outer["width"] + WINDOW[0] - inner[0], outer["height"] + WINDOW[1] - inner[1])
    except WebDriverException as e:
        driver.quit()
        raise PageError("cannot size the browser window: %s" % e.msg) from e
    return driver


def status(driver):
    """The page's squadRun.status(), or None while the interface is not set up yet."""
    return driver.execute_script("return window.squadRun ? window.squadRun.status() : null;")


def wait_for(what, probe, timeout, interval=0.25):
    """Polls probe() until it returns something true; returns it, or raises PageError naming `what` and the
    last value seen."""
    deadline = time.time() + timeout
    last = None
    while True:
        last = probe()
        if last:
            return last
        if time.time() > deadline:
            raise PageError("timed out after %d s waiting for %s (last seen: %r)" % (timeout, what, last))
        time.sleep(interval)


def wait_ready(driver, timeout=180):
    return wait_for("the first frame (squadRun.status().ready)",
                    lambda: (lambda s: s if s and s.get("ready") else None)(status(driver)), timeout)


def wait_state(driver, state, timeout=120):
    return wait_for("the state %s" % state,
                    lambda: (lambda s: s if s and s.get("state") == state else None)(status(driver)), timeout)


def wait_frames(driver, count, timeout=120):
    """Waits until the page has run `count` more frames than now."""
    start = status(driver)["frames"]
    return wait_for("%d more frames after frame %d" % (count, start),
                    lambda: (lambda s: s if s["frames"] >= start + count else None)(status(driver)), timeout)


def console_errors(driver):
    """The browser log's entries of level SEVERE since the last call (reading the log empties it)."""
    return [e for e in driver.get_log("browser") if e.get("level") == "SEVERE"]


# ---------------------------------------------------------------------------------------------- pointer


def _pointer(driver, kind="mouse"):
    """An action builder with one pointer: "mouse" or "touch" (a finger)."""
    builder = ActionBuilder(driver, mouse=PointerInput(
        interaction.POINTER_TOUCH if kind == "touch" else interaction.POINTER_MOUSE, kind))
    return builder, builder.pointer_action


def click_at(driver, x, y):
    """A mouse click at page coordinates (CSS pixels of the viewport)."""
    builder, p = _pointer(driver)
    p.move_to_location(int(round(x)), int(round(y)))
    p.pointer_down()
    p.pause(0.05)
    p.pointer_up()
    builder.perform()


def drag(driver, x0, y0, x1, y1, kind="mouse", steps=4, step_pause=0.0, hold=0.1):
    """Presses at (x0, y0), moves in steps to (x1, y1) and holds there a moment before releasing, as a
    player steering the squad would, with the mouse or a finger (kind "touch")."""
    builder, p = _pointer(driver, kind)
    p.move_to_location(int(round(x0)), int(round(y0)))
    p.pointer_down()
    for i in range(1, steps + 1):
        p.move_to_location(int(round(x0 + (x1 - x0) * i / steps)), int(round(y0 + (y1 - y0) * i / steps)))
        p.pause(step_pause)
    p.pause(hold)
    p.pointer_up()
    builder.perform()


# ---------------------------------------------------------------------------------------------- pictures


def restore_png(png):
    """Rewrites a PNG with its image data in stored deflate blocks (window_png_check reads only those, the
    form the game's own screenshots take). The row filters and pixels stay as they are."""
    if png[:8] != b"\x89PNG\r\n\x1a\n":
        raise PageError("the screenshot is not a PNG")
    chunks, at, idat = [], 8, b""
    while at < len(png):
        (length,) = struct.unpack(">I", png[at:at + 4])
        kind, data = png[at + 4:at + 8], png[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IDAT":
            idat += data
        elif kind in (b"IHDR", b"IEND"):
            chunks.append((kind, data))
    raw = zlib.decompress(idat)
    out = [png[:8]]

    def chunk(kind, data):
        out.append(struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data)))

    chunk(*chunks[0])
    chunk(b"IDAT", zlib.compress(raw, 0))
    chunk(b"IEND", b"")
    return b"".join(out)
