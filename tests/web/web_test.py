#!/usr/bin/python3
"""Plays the browser build in headless Chromium against a server on loopback.

    web_test.py [--web build-web] [--desktop build/mindloom] [--out build/web-test]

Wins level 1 and level 2 with the desktop's scenarios, opens the page again in a new browser on
the same profile and checks the progress was kept, compares a frame with the desktop's picture
of it (in portrait, and in landscape after the page was turned), wins level 1 by a real drag of
the mouse and of a finger, and prints the download size and the first frame's time. Exit 0 when
all of it holds.

    web_test.py --levels all|N,M,...  [--jobs J]

plays instead every scenario of those levels under tests/scenarios/levels (won and lost), each on
fresh data, as the desktop suite does, J browsers at a time. Too long for ./check; run it after
changes to the browser back ends.
"""

import argparse
import gzip
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

# No __pycache__ in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, BrowserError  # noqa: E402
from compare_images import compare, region_differs  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
PAGE_FILES = ["index.html", "mindloom.js", "mindloom.wasm", "mindloom.data"]
MAX_DOWNLOAD = 5 * 1000 * 1000
MAX_FIRST_FRAME_MS = 2000
WIDTH, HEIGHT = 540, 960
SEED = "7"
REPORT = "/tmp/mindloom-report.json"
# Level 1 at 540x960, where the desktop's frame of it shows them: the loose window piece, the
# gap in the house it fills, and the boxes of the question and the piece.
PIECE, SLOT = (387, 729), (295, 403)
QUESTION_BOX, PIECE_BOX = (100, 150, 440, 195), (350, 695, 425, 765)


class Failure(Exception):
    pass


def test_environment():
    """The suite's loopback settings for the game, from the one list the desktop tests use."""
    text = open(os.path.join(ROOT, "cmake", "Mindloom.cmake"), encoding="utf-8").read()
    block = re.search(r"set\(MINDLOOM_TEST_ENV(.*?)\)", text, re.S)
    if not block:
        raise Failure("cmake/Mindloom.cmake has no MINDLOOM_TEST_ENV")
    env = dict(re.findall(r'"([A-Z0-9_]+)=([^"]*)"', block.group(1)))
    if not env:
        raise Failure("MINDLOOM_TEST_ENV is empty")
    return env


def download_size(web):
    sizes = {}
    for name in PAGE_FILES:
        with open(os.path.join(web, name), "rb") as f:
            # The server's level: what the browser is sent.
            sizes[name] = len(gzip.compress(f.read(), compresslevel=6))
    return sizes


class Server:
    def __init__(self, web, log_path):
        self.log = open(log_path, "w")
        self.proc = subprocess.Popen(
            [sys.executable, os.path.join(ROOT, "tools", "web", "serve.py"), "--root", web, "--port", "0",
             "--mount", "/scenarios=" + os.path.join(ROOT, "tests", "scenarios"),
             "--mount", "/web-scenarios=" + os.path.join(ROOT, "tests", "web", "scenarios")],
            stdout=subprocess.PIPE, stderr=self.log, text=True)
        line = []
        reader = threading.Thread(target=lambda: line.append(self.proc.stdout.readline()), daemon=True)
        reader.start()
        reader.join(10)
        found = re.search(r"http://127\.0\.0\.1:\d+/", line[0]) if line else None
        if not found:
            self.close()
            raise Failure("the page server did not start (see " + log_path + ")")
        self.url = found.group(0)

    def close(self):
        self.proc.terminate()
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        self.log.close()


class Run:
    def __init__(self, args):
        self.args = args
        self.env = test_environment()
        # The page plays its sound through the browser, muted; the rest is the suite's.
        self.env.pop("SDL_AUDIODRIVER", None)
        self.failures = []

    def page(self, scenario, args=()):
        query = [("arg", a) for a in ["--seed", SEED, *args, "--scenario", scenario, "--report", REPORT]]
        query += [("env." + k, v) for k, v in self.env.items()]
        return self.server.url + "index.html?" + urllib.parse.urlencode(query)

    def play(self, browser, scenario, what, hands=None, args=()):
        """Opens the page with `scenario` (and more game `args`), lets `hands(browser)` play along,
        and returns the page's result once the program has ended."""
        started = time.monotonic()
        browser.navigate(self.page(scenario, args))
        if hands:
            hands(browser)
        text = browser.wait_for(
            "(function () { var e = document.getElementById('mindloom-result'); return e && e.textContent; })()",
            self.args.timeout)
        seconds = time.monotonic() - started
        if not text:
            self.dump_console(browser)
            raise Failure(f"{what}: the page gave no result within {self.args.timeout} s")
        try:
            result = json.loads(text)
        except ValueError:
            raise Failure(f"{what}: the page's result is not JSON: {text[:200]}")
        status = result.get("status")
        print(f"  {what}: status {status} after {seconds:.1f} s")
        if status != 0:
            self.dump_console(browser)
            self.failures.append(f"{what}: the program ended with status {status}")
        return result

    def dump_console(self, browser):
        lines = browser.console_lines()
        print("    last console lines:")
        for line in lines[-25:]:
            print("      " + line[:300])

    def browser(self, profile, name, size=(WIDTH, HEIGHT)):
        return Browser(self.args.chromium, profile, *size, os.path.join(self.args.out, f"chromium-{name}.log"))

    def desktop_frame(self, scenario, png, size, args=()):
        data = tempfile.mkdtemp(prefix="mindloom-web-desktop.")
        try:
            env = dict(os.environ, **test_environment(), SDL_VIDEODRIVER="dummy")
            done = subprocess.run(
                [self.args.desktop, "--headless", "--size", f"{size[0]}x{size[1]}", "--seed", SEED, "--data-dir", data,
                 *args, "--scenario", scenario, "--screenshot", png],
                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, timeout=120)
        finally:
            shutil.rmtree(data, ignore_errors=True)
        if done.returncode != 0 or not os.path.isfile(png):
            raise Failure(f"the desktop build could not draw the frame: {done.stderr[-500:]}")

    def frame(self, name, size, resized_from=None, lang=None, level=1):
        """Compares the page's last frame of level_N_frame.json at `size` (in `lang`) with the
        desktop's; returns the desktop's picture."""
        args = ["--lang", lang] if lang else []
        scenario = f"level_{level}_frame.json"
        out = self.args.out
        desktop_png, web_png = os.path.join(out, f"desktop-{name}.png"), os.path.join(out, f"web-{name}.png")
        self.desktop_frame(os.path.join(ROOT, "tests", "web", "scenarios", scenario), desktop_png, size, args)
        profile = tempfile.mkdtemp(prefix="mindloom-web-frame.")
        what = f"level {level} at {size[0]}x{size[1]}" + (f" after starting at {resized_from[0]}x{resized_from[1]}"
                                                    if resized_from else "") + (f" in {lang}" if lang else "")

        def resize(browser):
            if browser.wait_for("window.mindloomFirstFrame", self.args.timeout) is None:
                raise Failure(f"{what}: no first frame")
            browser.resize(*size)

        browser = self.browser(profile, name, resized_from or size)
        try:
            self.play(browser, "web-scenarios/" + scenario, what, resize if resized_from else None, args)
            browser.screenshot(web_png)
        finally:
            browser.close()
            shutil.rmtree(profile, ignore_errors=True)
        diff = os.path.join(out, f"difference-{name}.png")
        ok, message = compare(desktop_png, web_png, diff)
        print(f"    against the desktop's frame: {message}")
        if not ok:
            self.failures.append(f"{what}: the page's frame differs from the desktop's (see {diff})")
        return desktop_png

    def by_hand(self, level_frame, touch):
        """Level 1 won by a real drag through the browser's input, the mouse's or a finger's."""
        how = "a finger" if touch else "the mouse"
        profile = tempfile.mkdtemp(prefix="mindloom-web-hand.")
        shot = os.path.join(self.args.out, "by-hand.png")

        def hands(browser):
            # Drag once the level shows, as a player does: its question and the loose piece are
            # where the desktop's frame has them.
            deadline = time.monotonic() + self.args.timeout
            while time.monotonic() < deadline:
                try:
                    browser.screenshot(shot)
                except BrowserError:
                    time.sleep(0.2)  # between documents
                    continue
                if all(region_differs(level_frame, shot, box) < 0.02 for box in (QUESTION_BOX, PIECE_BOX)):
                    break
                time.sleep(0.2)
            else:
                raise Failure(f"level 1 by {how}: the level never showed")
            browser.drag(PIECE, SLOT, 0.5, touch=touch)

        browser = self.browser(profile, "touch" if touch else "mouse")
        try:
            if touch:
                browser.use_touch()
            self.play(browser, "web-scenarios/level_1_by_hand.json", f"level 1 won by {how}", hands)
        finally:
            browser.close()
            shutil.rmtree(profile, ignore_errors=True)

    def levels(self):
        """Every scenario of the chosen levels, each in a data folder of its own."""
        folder = os.path.join(ROOT, "tests", "scenarios", "levels")
        wanted = None if self.args.levels == "all" else {int(n) for n in self.args.levels.split(",")}
        names = sorted((f for f in os.listdir(folder) if f.endswith(".json")),
                       key=lambda f: (int(re.search(r"level-(\d+)", f).group(1)), f))
        names = [f for f in names if wanted is None or int(re.search(r"level-(\d+)", f).group(1)) in wanted]
        os.makedirs(self.args.out, exist_ok=True)
        self.server = Server(self.args.web, os.path.join(self.args.out, "server.log"))
        # As the desktop suite runs them: adverts load at once and a rewarded one lasts 1 s.
        self.env.update(MINDLOOM_AD_LOAD_SECONDS="0", MINDLOOM_AD_SECONDS="1")
        queue = list(names)
        lock = threading.Lock()

        def worker(index):
            profile = tempfile.mkdtemp(prefix="mindloom-web-levels.")
            browser = self.browser(profile, f"levels-{index}")
            try:
                while True:
                    with lock:
                        if not queue:
                            return
                        name = queue.pop(0)
                    data = "/tmp/" + name[:-5]
                    try:
                        self.play(browser, "scenarios/levels/" + name, name[:-5], args=("--online", "--data-dir", data))
                    except (Failure, BrowserError) as e:
                        self.failures.append(str(e))
            finally:
                browser.close()
                shutil.rmtree(profile, ignore_errors=True)

        try:
            threads = [threading.Thread(target=worker, args=(i,)) for i in range(max(1, self.args.jobs))]
            for t in threads:
                t.start()
            for t in threads:
                t.join()
        finally:
            self.server.close()
        print(f"{len(names) - len(self.failures)} of {len(names)} level scenarios passed in the browser")

    def main(self):
        web, out = self.args.web, self.args.out
        for name in PAGE_FILES:
            if not os.path.isfile(os.path.join(web, name)):
                raise Failure(f"{web} has no {name}: build it with tools/web/build.sh")
        os.makedirs(out, exist_ok=True)

        sizes = download_size(web)
        total = sum(sizes.values())
        parts = ", ".join(f"{n} {s / 1e6:.2f}" for n, s in sizes.items())
        print(f"download: {total / 1e6:.2f} MB gzipped ({parts})")
        if total >= MAX_DOWNLOAD:
            self.failures.append(f"the download is {total / 1e6:.2f} MB gzipped, over {MAX_DOWNLOAD / 1e6:.0f} MB")

        self.server = Server(web, os.path.join(out, "server.log"))
        profile = tempfile.mkdtemp(prefix="mindloom-web-profile.")
        first_frame = None
        try:
            print(f"page: {self.server.url}")
            browser = self.browser(profile, "levels")
            try:
                self.play(browser, "scenarios/levels/level-1-win.json", "level 1 won")
                first_frame = browser.evaluate("window.mindloomFirstFrame")
                self.play(browser, "scenarios/levels/level-2-win.json", "level 2 won")
            finally:
                browser.close()

            # A new browser on the same profile: what the first one stored must be there.
            browser = self.browser(profile, "reload")
            try:
                result = self.play(browser, "web-scenarios/progress_kept.json", "progress kept after a reload")
                level = ((result.get("report") or {}).get("record") or {}).get("currentLevel")
                if level != 3:
                    self.failures.append(f"after the reload the record's level is {level}, expected 3")
            finally:
                browser.close()

            portrait = self.frame("frame", (WIDTH, HEIGHT))
            # The window turned to landscape while the game starts: it must follow, letterboxed.
            self.frame("frame-resized", (HEIGHT, WIDTH), resized_from=(WIDTH, HEIGHT))
            # The cut-down fonts: Cyrillic from Noto Sans, and the CJK collection's faces by index.
            for lang in ("ru", "ja", "ko", "zh"):
                self.frame(f"frame-{lang}", (WIDTH, HEIGHT), lang=lang)
            # Its polar bear is one emoji made of three characters joined: the text shaper's work.
            self.frame("frame-77", (WIDTH, HEIGHT), level=77)
            for touch in (False, True):
                self.by_hand(portrait, touch)
        finally:
            self.server.close()
            shutil.rmtree(profile, ignore_errors=True)

        if isinstance(first_frame, (int, float)):
            print(f"first frame: {first_frame:.0f} ms after the page was opened")
            if first_frame >= MAX_FIRST_FRAME_MS:
                self.failures.append(f"the first frame came after {first_frame:.0f} ms, limit {MAX_FIRST_FRAME_MS} ms")
        else:
            self.failures.append("the page never reported its first frame")


def main():
    parser = argparse.ArgumentParser(description="Plays the browser build in headless Chromium.")
    parser.add_argument("--web", default=os.path.join(ROOT, "build-web"), help="the browser build's folder")
    parser.add_argument("--desktop", default=os.path.join(ROOT, "build", "mindloom"), help="the desktop game")
    parser.add_argument("--out", default=os.path.join(ROOT, "build", "web-test"), help="pictures and logs")
    parser.add_argument("--chromium", default="/usr/bin/chromium")
    parser.add_argument("--timeout", type=float, help="seconds each page may take (120; 300 with --levels)")
    parser.add_argument("--levels", help="play these levels' scenarios instead: all, or numbers like 3,17")
    parser.add_argument("--jobs", type=int, default=4, help="browsers at a time with --levels")
    args = parser.parse_args()
    # The page plays in real time: the longest catch level takes two and a half minutes.
    if args.timeout is None:
        args.timeout = 300 if args.levels else 120
    started = time.monotonic()
    run = Run(args)
    print("browser test: headless Chromium against a page server on 127.0.0.1")
    try:
        run.levels() if args.levels else run.main()
    except (Failure, BrowserError, OSError, subprocess.SubprocessError) as e:
        run.failures.append(str(e))
    print(f"browser test: {time.monotonic() - started:.0f} s")
    for f in run.failures:
        print(f"FAILED: {f}")
    sys.exit(1 if run.failures else 0)


if __name__ == "__main__":
    main()
