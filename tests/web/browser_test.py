"""The web build in headless Chromium, as a player meets it: the page loads with no console error, the first
frame appears, the start control starts a run, a drag steers the squad (mouse and finger), the menu and a
run look like the desktop pictures, the canvas follows resizes and the pixel ratio, the stored level
survives a reload and a browser restart, the autoplay of three levels ends exactly as the native headless
run of the same seed does, and the single-file build reaches the menu on its own.

Usage: browser_test.py --web-dir DIR --game GAME --png-check CHECK [unittest arguments, e.g. a class name]
  DIR    the built page (build/web: index.html, game.js, game.wasm, game.data; squad-run.html for the
         class SingleFile)
  GAME   the native game, for the headless run the autoplay is compared with
  CHECK  window_png_check, which reads the screenshots as it reads the desktop ones

A missing page, browser or driver is a failure, never a skip. Software WebGL is slow, so the waits are long
and nothing here is timed.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webdriver_support as wd  # noqa: E402

ARGS = None
SERVER = None
AUTOPLAY_LEVELS, AUTOPLAY_SEED = 3, 1


def setUpModule():
    global SERVER
    index = os.path.join(ARGS.web_dir, "index.html")
    if not os.path.isfile(index):
        raise wd.PageError("%s is missing: build the page first (scripts/web --build-only)" % index)
    SERVER = wd.StaticServer(ARGS.web_dir)


def tearDownModule():
    if SERVER:
        SERVER.stop()


class BrowserCase(unittest.TestCase):
    """A browser with a profile of its own for the whole class; the steps of a class run in order and a
    step after a failed one fails at once instead of timing out on a page in the wrong state."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="web-test-")
        cls.profile = os.path.join(cls.tmp.name, "profile")
        cls.broken = None
        cls.driver = wd.start_browser(cls.profile)

    @classmethod
    def tearDownClass(cls):
        if cls.driver:
            cls.driver.quit()
        cls.tmp.cleanup()

    def setUp(self):
        if type(self).broken:
            self.fail("an earlier step failed: %s" % type(self).broken)

    def run(self, result=None):
        # Console errors fail their step but leave the page usable for the next ones.
        self.console_only = False
        before = len(result.failures) + len(result.errors) if result else 0
        out = super().run(result)
        if result and len(result.failures) + len(result.errors) > before and not type(self).broken \
                and not self.console_only:
            type(self).broken = self.id().rsplit(".", 1)[-1]
        return out

    def assertNoConsoleErrors(self):
        errors = wd.console_errors(self.driver)
        if errors:
            self.console_only = True
            self.fail("console errors:\n" + "\n".join(e.get("message", "") for e in errors))

    def open(self, query="", page=""):
        self.driver.get(SERVER.url + page + query)
        return wd.wait_ready(self.driver)

    def screenshot(self, name):
        """The canvas as a PNG in the class's folder, checked as the desktop pictures are: the size of the
        canvas's drawing buffer, and the thousands of colours of a shaded scene (a blank or broken frame has
        a handful)."""
        canvas = self.driver.find_element("id", "canvas")
        size = self.driver.execute_script(
            "const c = document.getElementById('canvas'), r = c.getBoundingClientRect();"
            "return {w: c.width, h: c.height, cw: r.width, ch: r.height, dpr: window.devicePixelRatio};")
        # The drawing buffer follows the canvas's CSS size and the device pixel ratio.
        self.assertAlmostEqual(size["w"], size["cw"] * size["dpr"], delta=1.0, msg=repr(size))
        self.assertAlmostEqual(size["h"], size["ch"] * size["dpr"], delta=1.0, msg=repr(size))
        path = os.path.join(self.tmp.name, name + ".png")
        with open(path, "wb") as f:
            f.write(wd.restore_png(canvas.screenshot_as_png))
        if os.environ.get("KEEP_SHOTS"):
            with open(os.path.join(os.environ["KEEP_SHOTS"], "web-" + name + ".png"), "wb") as f, open(path, "rb") as g:
                f.write(g.read())
        figures = self.png_check("stats", path)
        self.assertEqual((int(figures["width"]), int(figures["height"])), (size["w"], size["h"]),
                         "%s: the picture is not the canvas's size: %r" % (name, figures))
        self.assertGreaterEqual(int(figures["distinct"]), 1000, "%s looks blank: %r" % (name, figures))
        return path

    def png_check(self, *args):
        out = subprocess.run([ARGS.png_check, *args], capture_output=True, text=True)
        self.assertEqual(out.returncode, 0, "window_png_check %s: %s" % (" ".join(args), out.stderr.strip()))
        return dict(kv.split("=", 1) for kv in out.stdout.split())


class MenuAndRun(BrowserCase):
    """One page load: the menu, the start control, the pictures, steering, and the canvas's layout."""

    def test_1_loads_to_the_menu_without_console_errors(self):
        first = self.open()
        self.assertTrue(first["ready"])
        self.assertIsNotNone(self.driver.execute_script("return window.squadRun.firstFrameMs;"),
                             "firstFrameMs is not set once the first frame was presented")
        # The loading screen loads the game scene by itself.
        wd.wait_state(self.driver, "MENU", timeout=180)
        self.assertNoConsoleErrors()

    def test_2_menu_picture(self):
        # The menu's controls settle and its pop-ins end within a second of game time.
        wd.wait_frames(self.driver, 60)
        type(self).menu_png = self.screenshot("menu")
        self.assertEqual(wd.status(self.driver)["state"], "MENU")

    def test_3_click_on_start_starts_a_run(self):
        rect = self.driver.execute_script("return window.squadRun.controlRect('StartButton');")
        self.assertIsNotNone(rect, "controlRect('StartButton') is null on the menu")
        self.assertIsNone(self.driver.execute_script("return window.squadRun.controlRect('NoSuchControl');"))
        vw, vh = self.driver.execute_script("return [window.innerWidth, window.innerHeight];")
        cx, cy = rect["x"] + rect["w"] / 2, rect["y"] + rect["h"] / 2
        self.assertTrue(0 <= cx < vw and 0 <= cy < vh, "the start control %r is off the page (%dx%d)" % (rect, vw, vh))
        wd.click_at(self.driver, cx, cy)
        s = wd.wait_state(self.driver, "GAME", timeout=60)
        self.assertIsNotNone(s["squadX"], "no squad x in a run: %r" % s)
        self.assertNoConsoleErrors()

    def test_4_run_picture(self):
        run_png = self.screenshot("run")
        self.assertEqual(wd.status(self.driver)["state"], "GAME", "the run ended before its picture")
        # The road and the squad instead of the menu (the desktop test's threshold).
        changed = float(self.png_check("diff", self.menu_png, run_png)["changed"])
        self.assertGreater(changed, 0.1, "the run looks like the menu (changed share %.3f)" % changed)
        self.assertNoConsoleErrors()

    def test_5_drag_steers_the_squad(self):
        rect = self.driver.execute_script(
            "const r = document.getElementById('canvas').getBoundingClientRect();"
            "return {x: r.left, y: r.top, w: r.width, h: r.height};")
        y = rect["y"] + rect["h"] * 0.6
        mid = rect["x"] + rect["w"] / 2
        reach = rect["w"] * 0.2

        def moved(more_than=None, less_than=None):
            what = "right of %.3f" % more_than if more_than is not None else "left of %.3f" % less_than

            def probe():
                s = wd.status(self.driver)
                x = s["squadX"]
                if s["state"] != "GAME":
                    raise AssertionError("the run ended while steering: %r" % s)
                ok = x is not None and (x > more_than + 0.05 if more_than is not None else x < less_than - 0.05)
                return s if ok else None
            return wd.wait_for("the squad to move " + what, probe, timeout=30)["squadX"]

        # The mouse and a finger go through the same pointer path: each steers both ways.
        for kind in ("mouse", "touch"):
            with self.subTest(pointer=kind):
                x0 = wd.status(self.driver)["squadX"]
                wd.drag(self.driver, mid, y, mid + reach, y, kind=kind)
                right = moved(more_than=x0)
                wd.drag(self.driver, mid, y, mid - 2 * reach, y, kind=kind)
                moved(less_than=right)
        self.assertNoConsoleErrors()


    def test_6_canvas_follows_resizes_and_the_pixel_ratio(self):
        # The game's portrait shape as large as the page allows, centred between bars; its pixels the CSS
        # size times the device pixel ratio. Cases: a landscape page (bars left and right), a narrow one
        # (bars above and below), then a pixel ratio of 2.
        geometry = ("const c = document.getElementById('canvas'), r = c.getBoundingClientRect();"
                    "return {x: r.left, y: r.top, w: r.width, h: r.height, bw: c.width, bh: c.height,"
                    " pw: window.innerWidth, ph: window.innerHeight, dpr: window.devicePixelRatio};")
        aspect = 540.0 / 960.0

        def fits(g):
            w = min(g["pw"], g["ph"] * aspect)
            return (abs(g["w"] - w) <= 1.5 and abs(g["h"] - w / aspect) <= 1.5
                    and abs(g["x"] - (g["pw"] - g["w"]) / 2) <= 1.5 and abs(g["y"] - (g["ph"] - g["h"]) / 2) <= 1.5
                    and abs(g["bw"] - round(g["w"] * g["dpr"])) <= 1 and abs(g["bh"] - round(g["h"] * g["dpr"])) <= 1)

        def settled(what):
            seen = []

            def probe():
                seen[:] = [self.driver.execute_script(geometry)]
                return seen[0] if fits(seen[0]) else None
            try:
                return wd.wait_for("the canvas to fit " + what, probe, timeout=30)
            except wd.PageError:
                raise AssertionError("the canvas does not fit %s: %r" % (what, seen[0])) from None

        try:
            for width, height, ratio in ((900, 600, 1), (400, 900, 1), (540, 960, 2)):
                with self.subTest(page="%dx%d" % (width, height), ratio=ratio):
                    self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                        "width": width, "height": height, "deviceScaleFactor": ratio, "mobile": False})
                    g = settled("a %dx%d page at pixel ratio %d" % (width, height, ratio))
                    self.assertEqual((g["pw"], g["ph"], g["dpr"]), (width, height, ratio))
        finally:
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        settled("the window again")
        self.assertNoConsoleErrors()


def native_report(game, tmp):
    data = os.path.join(tmp, "native")
    out = subprocess.run([game, "--headless", "--autoplay", "--levels", str(AUTOPLAY_LEVELS), "--seed",
                          str(AUTOPLAY_SEED), "--data-dir", data], capture_output=True, text=True, timeout=600)
    if out.returncode != 0:
        raise AssertionError("the native run failed (%d): %s" % (out.returncode, out.stderr[-2000:]))
    return json.loads(out.stdout.strip().splitlines()[-1])


def coin_events(report):
    # A count never made may be left out of a report; it reads 0.
    return {k: v for k, v in report.get("events", {}).items() if k.startswith("coins") and v}


class AutoplayAndSaves(BrowserCase):
    """The bot plays three levels in the page; then the stored level must survive a reload and a restart of
    the browser (same profile folder, same origin)."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.native = native_report(ARGS.game, cls.tmp.name)

    def test_1_autoplay_matches_the_native_run(self):
        # Without drawing: the simulation is what is compared (the other cases check the pictures), and
        # software WebGL on a small machine would otherwise set a pace of a few frames a second.
        self.open("?autoplay=1&levels=%d&seed=%d&draw=0" % (AUTOPLAY_LEVELS, AUTOPLAY_SEED))
        # About 95 s at 60 frames a second.
        web = wd.wait_for("the autoplay report", lambda: self.driver.execute_script("return window.squadRun.report;"),
                          timeout=1500, interval=1)
        type(self).web = web
        native = self.native
        print("\nframes: web %s, native %s, difference %s" % (web.get("frames"), native.get("frames"),
              (web.get("frames") or 0) - (native.get("frames") or 0)), file=sys.stderr)
        self.assertEqual(web.get("levels_completed"), native["levels_completed"])
        self.assertEqual(web.get("levels_lost"), native.get("levels_lost"))
        self.assertEqual(web.get("store"), native["store"])
        self.assertEqual(coin_events(web), coin_events(native))
        if "coins" in native:
            self.assertEqual(web.get("coins"), native["coins"])
        # The page's status reads the same store.
        s = wd.status(self.driver)
        self.assertEqual((s["level"], s["coins"]), (native["store"]["LEVEL"], native["store"]["COINS"]))
        self.assertNoConsoleErrors()

    def stored_level_after_load(self):
        s = wd.wait_ready(self.driver)
        # Saves are loaded before the first frame: the first status already shows them.
        self.assertEqual(s["level"], self.web["store"]["LEVEL"], "stored level lost: %r" % s)
        self.assertEqual(s["coins"], self.web["store"]["COINS"], "stored coins lost: %r" % s)

    def test_2_reload_keeps_the_level(self):
        self.assertGreater(self.web["store"]["LEVEL"], 0)
        # The last flush's sync to the browser's store is asynchronous; give it a moment as a player
        # reading the result screen would.
        time.sleep(2)
        self.driver.get(SERVER.url)  # the plain page: no autoplay now
        self.stored_level_after_load()
        self.driver.refresh()
        self.stored_level_after_load()
        self.assertNoConsoleErrors()

    def test_3_browser_restart_keeps_the_level(self):
        self.driver.quit()
        type(self).driver = None
        type(self).driver = wd.start_browser(self.profile)
        self.driver.get(SERVER.url)
        self.stored_level_after_load()
        self.assertNoConsoleErrors()


class SingleFile(BrowserCase):
    """The single-file build (squad-run.html, the shape of a playable advert): it fetches nothing besides
    itself and reaches the menu like the page of four files."""

    def test_1_plays_from_one_file(self):
        path = os.path.join(ARGS.web_dir, "squad-run.html")
        self.assertTrue(os.path.isfile(path), "%s is missing: build it with scripts/web --single-file" % path)
        self.open(page="squad-run.html")
        wd.wait_state(self.driver, "MENU", timeout=180)
        fetched = self.driver.execute_script("return performance.getEntriesByType('resource').map(e => e.name);")
        self.assertEqual([u for u in fetched if u.startswith("http")], [], "the single file fetches other files")
        wd.wait_frames(self.driver, 60)
        self.screenshot("single-file-menu")
        self.assertNoConsoleErrors()


def main():
    global ARGS
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--web-dir", required=True)
    p.add_argument("--game", required=True)
    p.add_argument("--png-check", required=True)
    ARGS, rest = p.parse_known_args()
    for path in (ARGS.game, ARGS.png_check):
        if not os.access(path, os.X_OK):
            print("FAIL: %s is missing or not executable" % path)
            return 1
    r = unittest.main(argv=[sys.argv[0], *rest], exit=False, verbosity=2).result
    return 0 if r.wasSuccessful() and not r.skipped else 1


if __name__ == "__main__":
    sys.exit(main())
