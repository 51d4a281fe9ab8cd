"""Figures of the web build, one "kind name value" line each ("kind name missing" when one cannot be
measured), for bench/web_bench.sh:

  count web_wasm_kb            game.wasm, KiB
  count web_transfer_gzip_kb   everything the page loads up to its first frame (the page, its script, the
                               wasm, the packaged data, whatever else it fetches), each file gzipped at
                               level 9, KiB
  count web_single_file_kb     squad-run.html, the single-file build, KiB
  ms web_first_frame           navigation start to the first presented frame (squadRun.firstFrameMs),
                               median of 5 cold loads, each in a new headless Chromium with an empty
                               profile (no HTTP cache, no compiled wasm kept)
  us web_level_frame_busiest   the mean frame of the busiest of five levels that the bot plays in the
                               page, from the page's own frame times (squadRun.frameTimes(), when the
                               page has it); the mean, since performance.now() ticks in 0.1 ms steps in
                               a page that is not cross-origin isolated, and a median would only show
                               the step. The page runs the bot's frames back to back (?pace=0), as the
                               native benchmark runs its frames: paced at one frame per animation frame,
                               the processor idles between frames and each starts cold, which costs
                               several times the frame's work natively too. WEB_BENCH_PACED=1 also
                               notes the paced figure (one frame per animation frame, a few minutes).

Usage: web_bench.py WEB_DIR
"""
import gzip
import os
import statistics
import sys
import tempfile
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webdriver_support as wd  # noqa: E402
from selenium.common.exceptions import WebDriverException  # noqa: E402

COLD_LOADS = 5
BUSIEST_LEVELS = 5


def kib(n):
    return "%.0f" % (n / 1024.0)


def figure(kind, name, value):
    print("%s %s %s" % (kind, name, value if value is not None else "missing"), flush=True)


def note(text):
    print("web_bench: " + text, file=sys.stderr, flush=True)


def loaded_files(driver, root):
    """The files of the page's folder that the page fetched (the document and every resource)."""
    urls = driver.execute_script(
        "return performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))"
        ".map(e => e.name);")
    files, other = [], []
    for url in urls:
        u = urllib.parse.urlparse(url)
        if u.scheme not in ("http", "https"):
            continue  # data: and blob: URLs travel inside what was already counted
        path = urllib.parse.unquote(u.path).lstrip("/") or "index.html"
        full = os.path.join(root, path)
        if os.path.isfile(full):
            files.append(full)
        else:
            other.append(url)
    return sorted(set(files)), other


def first_frame(server, tmp, i):
    driver = wd.start_browser(os.path.join(tmp, "cold%d" % i))
    try:
        driver.get(server.url)
        wd.wait_ready(driver)
        ms = driver.execute_script("return window.squadRun.firstFrameMs;")
        files = loaded_files(driver, server.root) if i == 0 else None
        return ms, files
    finally:
        driver.quit()


def level_frame_busiest(server, paced=False):
    """The bot plays BUSIEST_LEVELS levels (the fifth with its boss); per level the mean time of a frame
    in a run, and the busiest level's mean, in microseconds. Needs the page to hand out its frame
    times: squadRun.frameTimes() returning, and forgetting, [level, microseconds] for each frame run in
    the state GAME since the last call (the engine's frame, timed around it)."""
    with tempfile.TemporaryDirectory(prefix="web-bench-") as tmp:
        driver = wd.start_browser(os.path.join(tmp, "frames"))
        try:
            pace = "" if paced else "&pace=0"
            driver.get(server.url + "?autoplay=1&levels=%d&seed=1&draw=0%s" % (BUSIEST_LEVELS, pace))
            wd.wait_ready(driver)
            if not paced:
                note("page clock: crossOriginIsolated %s" % driver.execute_script("return self.crossOriginIsolated;"))
            if not driver.execute_script("return typeof window.squadRun.frameTimes === 'function';"):
                note("web_level_frame_busiest needs squadRun.frameTimes() on the page (see web_bench.py)")
                return None
            per_level = {}
            deadline = time.time() + 1800
            while time.time() < deadline:
                for level, us in driver.execute_script("return window.squadRun.frameTimes();") or []:
                    per_level.setdefault(level, []).append(us)
                if driver.execute_script("return window.squadRun.report;"):
                    break
                time.sleep(1)
            else:
                note("the autoplay for the frame times did not end")
                return None
            for level, us in driver.execute_script("return window.squadRun.frameTimes();") or []:
                per_level.setdefault(level, []).append(us)
        except (wd.PageError, WebDriverException) as e:
            note("frame times: %s" % e)
            return None
        finally:
            driver.quit()
    if not per_level:
        return None
    means = {level: statistics.mean(v) for level, v in per_level.items()}
    note("mean frame per level (us%s): " % (", paced" if paced else "") +
         ", ".join("%s: %.0f" % kv for kv in sorted(means.items())))
    return "%.1f" % max(means.values())


def main():
    root = os.path.abspath(sys.argv[1])
    wasm = os.path.join(root, "game.wasm")
    figure("count", "web_wasm_kb", kib(os.path.getsize(wasm)) if os.path.isfile(wasm) else None)
    if not os.path.isfile(os.path.join(root, "index.html")):
        note("%s/index.html is missing" % root)
        for f in ("count web_transfer_gzip_kb", "ms web_first_frame", "us web_level_frame_busiest"):
            print(f + " missing")
    else:
        server = wd.StaticServer(root)
        try:
            with tempfile.TemporaryDirectory(prefix="web-bench-") as tmp:
                times, files = [], None
                for i in range(COLD_LOADS):
                    try:
                        ms, got = first_frame(server, tmp, i)
                    except (wd.PageError, WebDriverException) as e:
                        note("cold load %d: %s" % (i + 1, e))
                        continue
                    files = files or got
                    if isinstance(ms, (int, float)):
                        times.append(ms)
                if files:
                    found, other = files
                    total = sum(len(gzip.compress(open(f, "rb").read(), 9)) for f in found)
                    note("loaded: " + ", ".join(os.path.relpath(f, root) for f in found))
                    if other:
                        note("also fetched, not in the page's folder: " + ", ".join(other))
                    figure("count", "web_transfer_gzip_kb", kib(total) if not other else None)
                else:
                    figure("count", "web_transfer_gzip_kb", None)
                note("first frames (ms): " + ", ".join("%.0f" % t for t in times))
                figure("ms", "web_first_frame", "%.0f" % statistics.median(times) if len(times) == COLD_LOADS else None)
            figure("us", "web_level_frame_busiest", level_frame_busiest(server))
            if os.environ.get("WEB_BENCH_PACED") == "1":
                note("paced busiest level (us): %s" % level_frame_busiest(server, paced=True))
        finally:
            server.stop()
    single = os.path.join(root, "squad-run.html")
    figure("count", "web_single_file_kb", kib(os.path.getsize(single)) if os.path.isfile(single) else None)
    return 0


if __name__ == "__main__":
    sys.exit(main())
