#!/usr/bin/python3
"""The browser build, played in Debian's headless Chromium as a player would on a phone.

    tests/web/browser_test.py [BUILD_DIR] [--out DIR] [--chromium PATH] [--landscape]

Serves BUILD_DIR (default build-web) on 127.0.0.1 with busybox httpd, opens the page at a
phone's size (412x915 CSS pixels at pixel ratio 2.625, or turned with --landscape) with
software WebGL 2, and plays:
start-up to the menu (through the consent gate and the splash where the game has them), in
Russian (the browser's first language), the sound switch with the mouse, the new-game
screen and its skin switch with fingers, the first level (a free pair removed, the board
turned by a swipe), the leave dialog by the back key; then a reload, which must find every
choice stored; then the largest layout (the most blocks), whose frame times go to the report; then the way
out (the level's leave dialog, the browser's back gesture on the new-game screen, the
menu's quit dialog) and a new start from the page. Screenshots of each step go to DIR
(default BUILD_DIR/browser-test) and must show a picture; any console error fails the test.
Exits 77 (skipped) when BUILD_DIR holds no page."""

import argparse
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

SKIP = 77
WIDTH, HEIGHT, SCALE = 412, 915, 2.625
FRAMES_MEASURED = 20  # frames of the largest layout that the report averages


class Failure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Server:
    """busybox httpd on a free loopback port, sending the .gz copies to gzip clients."""

    def __init__(self, root):
        self.conf = tempfile.NamedTemporaryFile("w", suffix=".conf", delete=False)
        self.conf.write(".wasm:application/wasm\n.data:application/octet-stream\n.js:text/javascript\n"
                        ".webmanifest:application/manifest+json\n")
        self.conf.close()
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            self.port = s.getsockname()[1]
        self.process = subprocess.Popen(
            ["busybox", "httpd", "-f", "-p", "127.0.0.1:%d" % self.port, "-h", root, "-c", self.conf.name])
        self.url = "http://127.0.0.1:%d/" % self.port
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            try:
                urllib.request.urlopen(self.url, timeout=1).close()
                return
            except OSError:
                time.sleep(0.1)
        raise Failure("busybox httpd did not answer on " + self.url)

    def headers(self, path):
        request = urllib.request.Request(self.url + path, headers={"Accept-Encoding": "gzip"}, method="HEAD")
        with urllib.request.urlopen(request, timeout=5) as reply:
            return reply.headers

    def close(self):
        self.process.terminate()
        self.process.wait(10)
        os.unlink(self.conf.name)


class Game:
    """The page as the test plays it: the game's dump, object locations and input."""

    def __init__(self, browser, out):
        self.b = browser
        self.out = out
        self.shots = []
        self.log = []
        self.started = time.monotonic()

    def wait(self, what, predicate, timeout=30.0, step=0.1):
        deadline = time.monotonic() + timeout
        while True:
            value = predicate()
            if value:
                return value
            if time.monotonic() > deadline:
                raise Failure("timed out waiting for " + what)
            self.b.pump(step)

    def dump(self):
        d = self.b.evaluate("typeof quintaroDump === 'function' && Module.calledRun ? quintaroDump() : null")
        if d:
            self.log.extend(d.get("log", []))
        return d

    def stats(self):
        return self.b.evaluate("quintaroStats()")

    def scene(self):
        d = self.dump()
        return d["scene"] if d else None

    def wait_scene(self, name, timeout=60.0):
        self.wait("scene " + name, lambda: self.scene() == name, timeout)
        self.frames(2)  # its first frames settle

    def open(self, action, timeout=120.0):
        """Loads the page by `action` (a navigation, a reload, a button) and waits for the
        new page's first frame; the old page, marked first, does not count."""
        self.b.evaluate("window.quintaroOldPage = true")
        action()

        def new_page_drew():
            try:
                return self.b.evaluate(
                    "!window.quintaroOldPage && typeof quintaroStats === 'function' && Module.calledRun &&"
                    " quintaroStats().frames > 0")
            except cdp.ProtocolError as e:
                # Asked while the old page goes and the new one comes: not there yet.
                if "navigated or closed" in str(e) or "context" in str(e).lower():
                    return False
                raise

        self.wait("the first frame", new_page_drew, timeout)

    def objects(self, d=None):
        d = d or self.dump()
        return d["objects"]

    def find(self, name, d=None):
        for o in self.objects(d):
            if o["name"] == name:
                return o
        return None

    def text(self, name):
        o = self.find(name)
        return o.get("text") if o else None

    def locate(self, name):
        p = self.b.evaluate("quintaroLocate(%s)" % json.dumps(name))
        check(p is not None, "no object %r on screen in scene %r" % (name, self.scene()))
        check(0 <= p["x"] <= WIDTH and 0 <= p["y"] <= HEIGHT, "%r is off the page at %r" % (name, p))
        return p["x"], p["y"]

    def frame_count(self):
        return self.b.evaluate("quintaroStats().frames")

    def frames(self, n):
        """Waits until the game has run n more frames: software WebGL at a phone's pixel
        count draws only a few frames a second, so waits count frames, not seconds."""
        target = self.frame_count() + n
        self.wait("%d frames" % n, lambda: self.frame_count() >= target, 30 + 5 * n, 0.02)

    def tap(self, name, settle=True):
        """A finger down and up on the named object; with `settle`, waits for the frames
        that read it (not when the tap ends the game, whose frames then stop)."""
        x, y = self.locate(name)
        self.b.touch("touchStart", [(x, y)])
        self.b.touch("touchEnd", [])
        if settle:
            self.frames(3)

    def click(self, name):
        """The mouse plays as one finger."""
        x, y = self.locate(name)
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.b.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left",
                                                     "clickCount": 1})
        self.frames(3)

    def swipe(self, x1, y1, x2, y2, steps=4):
        self.b.touch("touchStart", [(x1, y1)])
        for i in range(1, steps + 1):
            self.frames(1)
            self.b.touch("touchMove", [(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps)])
        self.frames(1)
        self.b.touch("touchEnd", [])
        self.frames(3)

    def wait_game_time(self, seconds):
        """Waits until the game's clock has gone on by `seconds` (a slow frame counts at most
        0.1 s there, so this is the game's own idea of a wait)."""
        start = self.dump()["time"]
        self.wait("%.1f s of game time" % seconds, lambda: self.dump()["time"] >= start + seconds, 60, 0.05)

    def back_key(self):
        self.b.key("Escape", "Escape", 27)
        self.frames(3)

    def stored(self):
        """Waits until the page has written every store to IndexedDB."""
        self.wait("the stores to reach IndexedDB", lambda: not self.b.evaluate("Module.quintaroStoring()"), 10)

    def screenshot(self, name):
        check(self.b.evaluate("document.getElementById('loading').hidden"),
              "the loading panel is up at %r: %s" % (name, self.b.evaluate(
                  "document.getElementById('status').textContent")))
        path = self.b.screenshot(os.path.join(self.out, name + ".png"))
        print("%6.1f s  %s" % (time.monotonic() - self.started, name), flush=True)
        check_picture(path)
        self.shots.append(path)
        return path


def check_picture(path):
    """A real picture: the phone's full size in pixels, many colours, no colour covering
    nearly all of it."""
    from PIL import Image
    with Image.open(path) as image:
        rgb = image.convert("RGB")
        check(rgb.size == (round(WIDTH * SCALE), round(HEIGHT * SCALE)),
              "%s is %dx%d, not the phone's pixels" % ((path,) + rgb.size))
        small = rgb.resize((103, 229))
        colours = small.getcolors(maxcolors=small.size[0] * small.size[1])
        top = max((n for n, _ in colours), default=0)
        total = small.size[0] * small.size[1]
        check(len(colours) > 200, "%s has only %d colours: not a drawn scene" % (path, len(colours)))
        check(top < 0.6 * total, "%s is mostly one colour" % path)


def pass_start_up(game, shots):
    """From the start scene to the menu: the consent gate's button "ppB" pressed where the
    gate shows it, the splash waited out (2 s of game time), as far as the game has them.
    Returns whether the gate asked for consent."""
    deadline = time.monotonic() + 180
    pressed = False
    while True:
        d = game.dump()
        if d and d["scene"] == "mainmenu":
            game.frames(2)
            dismiss_rate_prompt(game)
            return pressed
        check(time.monotonic() < deadline, "start-up did not reach the menu (scene %r)" % (d and d["scene"]))
        button = game.find("ppB", d) if d else None
        if button and button["active"] and not pressed:
            if shots:
                game.screenshot("gate")
            game.tap("ppB")
            pressed = True
        game.b.pump(0.2)


def dismiss_rate_prompt(game):
    """The menu asks for a rating at fixed counts of its starts; "no" closes the prompt."""
    prompt = game.find("gameRateMessage")
    if prompt and prompt["active"]:
        game.tap("messageNoButton")
        game.wait("the rate prompt to close", lambda: not game.find("gameRateMessage"), 30)


def remove_free_pair(game):
    """Removes a pair of free blocks with the same face from the side facing the player and
    returns the names of the two. Free blocks carry a child "mark" (free from either side of
    a double-sided board), so the blocks of a face with two marks are tapped in turn until
    the block count drops by two."""
    d = game.dump()
    on_board = blocks(d)
    count = int(game.find("blockCountText", d)["text"])
    check(count == len(on_board), "the block counter reads %d for %d blocks" % (count, len(on_board)))
    marks = [o["position"] for o in d["objects"] if o["name"] == "mark" and o["active"]]

    def marked(position):
        return any(all(abs(a - b) < 1e-3 for a, b in zip(position, m)) for m in marks)

    camera = game.find("Main Camera", d)["position"]

    def distance(name):
        return sum((a - b) ** 2 for a, b in zip(on_board[name], camera))

    faces = {}
    for name, position in on_board.items():
        if marked(position):
            faces.setdefault(name.split("_")[6], []).append(name)  # y_L_z_R_x_C_FACE_INDEX
    # Blocks nearest the camera are the likeliest to be free on the side facing it.
    groups = sorted((sorted(names, key=distance) for names in faces.values() if len(names) >= 2),
                    key=lambda names: distance(names[0]) + distance(names[1]))
    for candidates in groups:
        for name in candidates:
            game.tap(name)
            if game.text("blockCountText") == str(count - 2):
                game.wait_game_time(0.6)  # removed blocks leave after 0.5 s
                gone = sorted(set(on_board) - set(blocks(game.dump())))
                check(len(gone) == 2 and gone[0].split("_")[6] == gone[1].split("_")[6],
                      "the pair removed was not two blocks of one face: %r" % gone)
                return gone
    raise Failure("no free pair could be removed (%d blocks)" % count)


def layout_blocks(path):
    """The blocks of a layout file: line 1 is the layer count; each layer is its row count,
    column count and shift, then its rows, where every "1" is a block."""
    lines = open(path).read().split("\n")
    at, total = 2, 0
    for _ in range(int(lines[1])):
        rows = int(lines[at])
        total += sum(row.count("1") for row in lines[at + 3:at + 3 + rows])
        at += 3 + rows
    return total


def largest_layouts(levels):
    """The catalogue numbers of the double-sided layouts with the most blocks, and that
    count."""
    sizes = {}
    for name in os.listdir(levels):
        m = re.fullmatch(r"d(\d+)\.txt", name)
        if m:
            sizes[int(m.group(1))] = layout_blocks(os.path.join(levels, name))
    check(sizes, "no double-sided layouts in " + levels)
    best = max(sizes.values())
    return [n for n, b in sizes.items() if b == best], best


MAX_FIRST_PICTURE_BYTES = 3_000_000  # over the wire before the first picture, on a first visit


class CannotMeasure(Failure):
    pass


def first_picture_download(browser, timeout=300.0):
    """After a navigation with the Network domain on: waits for the game's first frame and
    returns {"bytes", "firstPictureMs", "requests": [{"url", "bytes"}]}: the bytes over the
    wire (headers and compressed bodies) of every request that started before that frame,
    each counted whole, and the page's time to it."""
    deadline = time.monotonic() + timeout
    first_ms = None
    while first_ms is None:
        check(time.monotonic() < deadline, "no first frame within %d s" % timeout)
        browser.pump(0.25)
        try:
            first_ms = browser.evaluate(
                "typeof quintaroStats === 'function' && Module.calledRun && quintaroStats().frames > 0"
                " ? quintaroStats().firstFrameMs : null")
        except cdp.ProtocolError:
            first_ms = None

    def network(method):
        return [e["params"] for e in browser.events if e["method"] == method]

    sent = {p["requestId"]: p for p in network("Network.requestWillBeSent")
            if p["request"]["url"].startswith("http")}
    if not any(p.get("type") == "Document" for p in sent.values()):
        raise CannotMeasure("no document request among the network events (is the Network domain on?)")
    # Both on the wall clock: when each request was sent, and when the first frame ended.
    first_wall_ms = browser.evaluate("performance.timeOrigin") + first_ms
    early = {rid for rid, p in sent.items() if p["wallTime"] * 1000 < first_wall_ms}
    finished = {}
    while True:
        for p in network("Network.loadingFinished"):
            finished[p["requestId"]] = p["encodedDataLength"]
        failed = [p for p in network("Network.loadingFailed") if p["requestId"] in early]
        if failed:
            raise CannotMeasure("requests failed: %r" % failed)
        if early <= set(finished):
            break
        if time.monotonic() > deadline:
            raise CannotMeasure("requests never finished: %r" % [sent[r]["request"]["url"] for r in
                                                                  early - set(finished)])
        browser.pump(0.25)
    requests = sorted(({"url": sent[r]["request"]["url"].rsplit("/", 1)[-1] or "/", "bytes": finished[r]}
                       for r in early), key=lambda r: -r["bytes"])
    total = sum(r["bytes"] for r in requests)
    if total <= 0 or not any(r["url"].endswith(".wasm") for r in requests):
        raise CannotMeasure("the counted requests hold no WebAssembly: %r" % requests)
    return {"bytes": total, "firstPictureMs": round(first_ms), "requests": requests}


def wait_offline_ready(game):
    """Waits until the page has mounted its later assets and its service worker has every
    file of the page in its cache; returns the cache's name."""
    game.wait("the later assets", lambda: game.b.evaluate("!!Module.quintaroLaterMounted"), 120)

    def cached():
        return game.b.evaluate("""(async () => {
            const worker = await navigator.serviceWorker.getRegistration();
            if (!worker || !worker.active || !navigator.serviceWorker.controller) return null;
            const names = (await caches.keys()).filter((n) => n.startsWith('quintaro-'));
            if (names.length !== 1) return null;
            const keys = await (await caches.open(names[0])).keys();
            const files = keys.map((r) => new URL(r.url).pathname.replace(/^.*\//, ''));
            const wanted = ['', 'index.html', 'quintaro.js', 'quintaro.wasm', 'quintaro.data',
                            'quintaro-later.js', 'quintaro-later.data', 'manifest.webmanifest'];
            return wanted.every((f) => files.includes(f)) ? names[0] : null;
        })()""")

    return game.wait("the service worker's cache", cached, 120)


def check_first_visit_offline(args, report):
    """A first visit on a fresh profile: at most 3 MB over the wire before the first picture;
    a scene that needs the later package, asked for while that is held back, waits for it
    and then comes; an installable page (no installability errors); and after that one
    visit a reload without any network (DevTools offline and the server gone) that reaches
    the menu and a scene whose files come in the later package."""
    server = Server(args.build)
    browser = cdp.Browser(args.chromium, WIDTH, HEIGHT, SCALE)
    served = True
    try:
        game = Game(browser, args.out)
        browser.send("Network.enable")
        browser.send("Network.setCacheDisabled", {"cacheDisabled": True})
        # The later package is held back until the menu has asked for a scene that needs it.
        browser.send("Fetch.enable", {"patterns": [{"urlPattern": "*quintaro-later.data*"}]})
        browser.navigate(server.url + "?seed=1")
        first = first_picture_download(browser)
        report["firstPicture"] = first
        check(first["bytes"] <= MAX_FIRST_PICTURE_BYTES, "%d bytes came before the first picture (at most %d): %r" % (
            first["bytes"], MAX_FIRST_PICTURE_BYTES, first["requests"]))
        browser.send("Network.setCacheDisabled", {"cacheDisabled": False})
        pass_start_up(game, shots=False)
        def paused(n):
            ids = [e["params"]["requestId"] for e in browser.events if e["method"] == "Fetch.requestPaused"]
            return ids[n] if len(ids) > n else None

        # Its first download fails as on a phone between networks; the page tries again.
        browser.send("Fetch.failRequest", {"requestId": game.wait("the later package's request", lambda: paused(0),
                                                                  60), "errorReason": "InternetDisconnected"})
        held = game.wait("the later package's second request", lambda: paused(1), 60)
        game.tap("mainmenu_playbutton2")
        game.frames(10)
        check(game.scene() == "mainmenu" and not browser.evaluate("!!Module.quintaroLaterMounted"),
              "the new-game screen did not wait for the later package (scene %r)" % game.scene())
        check((game.find("Loading") or {}).get("active"), "the menu shows no loading sign while it waits")
        game.screenshot("waiting-for-later-assets")
        browser.send("Fetch.continueRequest", {"requestId": held})
        game.wait_scene("newGame")
        browser.send("Fetch.disable")
        # The browser reports the failed download itself; the page logs no error of its own.
        browser.console_errors = [e for e in browser.console_errors if not (
            "ERR_INTERNET_DISCONNECTED" in e and "quintaro-later.data" in e)]
        cache = wait_offline_ready(game)
        errors = browser.send("Page.getInstallabilityErrors").get("installabilityErrors")
        check(errors == [], "the page is not installable: %r" % errors)
        game.stored()

        browser.send("Network.emulateNetworkConditions", {"offline": True, "latency": 0, "downloadThroughput": -1,
                                                          "uploadThroughput": -1})
        server.close()
        served = False
        game.open(browser.reload)
        pass_start_up(game, shots=False)
        game.screenshot("offline-menu")
        game.wait("the later assets offline", lambda: browser.evaluate("!!Module.quintaroLaterMounted"), 60)
        game.tap("mainmenu_playbutton2")
        game.wait_scene("newGame")
        game.screenshot("offline-newgame")
        check(browser.evaluate("caches.keys()") == [cache], "the offline start changed the caches")
        check(not browser.console_errors, "errors in the browser console of the first visit or the offline start:\n  " +
              "\n  ".join(browser.console_errors))
        report["offline"] = {"cache": cache}
    finally:
        browser.close()
        if served:
            server.close()


PAGE_FILES = ["index.html", "manifest.webmanifest", "service-worker.js", "quintaro.js", "quintaro.wasm",
              "quintaro.data", "quintaro-later.js", "quintaro-later.data"]
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def check_update_replaces_cache(args, report):
    """A visit, then a new build on the server (another page, so another service worker):
    the next visit runs the new page at once, and the new build's cache replaces the old."""
    site = tempfile.mkdtemp(prefix="quintaro-site-")
    for name in PAGE_FILES:
        for f in (name, name + ".gz"):
            if os.path.exists(os.path.join(args.build, f)):
                shutil.copyfile(os.path.join(args.build, f), os.path.join(site, f))
    shutil.copytree(os.path.join(args.build, "icons"), os.path.join(site, "icons"))
    server = Server(site)
    browser = cdp.Browser(args.chromium, WIDTH, HEIGHT, SCALE)
    try:
        game = Game(browser, args.out)
        game.open(lambda: browser.navigate(server.url))
        pass_start_up(game, shots=False)
        old = wait_offline_ready(game)
        game.stored()

        page = os.path.join(site, "index.html")
        with open(page) as f:
            text = f.read()
        with open(page, "w") as f:
            f.write(text.replace("<head>", '<head>\n<meta name="quintaro-build" content="update">', 1))
        subprocess.run(["/usr/bin/python3", os.path.join(SOURCE, "web", "service-worker.py"),
                        os.path.join(SOURCE, "web", "service-worker.js"), site], check=True)
        subprocess.run(["gzip", "-9", "-n", "-k", "-f", "index.html", "service-worker.js"], cwd=site, check=True)

        game.open(browser.reload)
        check(browser.evaluate("!!document.querySelector('meta[name=quintaro-build]')"),
              "the first visit after an update ran the old page")
        pass_start_up(game, shots=False)
        new = game.wait("the new build's cache alone", lambda: (lambda names: names[0] if len(names) == 1 and names[0] != old
                                                                else None)(browser.evaluate("caches.keys()")), 120)
        check(new.startswith("quintaro-"), "the new cache is named %r" % new)
        check(not browser.console_errors, "errors in the browser console of the update:\n  " + "\n  ".join(
            browser.console_errors))
        report["update"] = {"old": old, "new": new}
    finally:
        browser.close()
        server.close()
        shutil.rmtree(site, ignore_errors=True)


def start_up_times(stats):
    """Milliseconds from the start of the page to its first frame and to the menu's."""
    return {"firstFrameMs": round(stats["firstFrameMs"]), "menuFrameMs": round(stats["sceneFirstFrameMs"]["mainmenu"])}


def blocks(d):
    return {o["name"]: o["position"] for o in d["objects"] if o["tag"] == "block"}


# ---- The page as a phone app: sound, kept games, hidden pages, links, storage, graphics ----

IDB_GRACE_SECONDS = 3  # Chromium may keep an origin's IndexedDB open a moment after its last connection
AUDIO_STATE = "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : null"


def audio_waits_for_a_tap(game):
    """Without the autoplay switch the page's sound may not start before the player's
    first tap."""
    state = game.b.evaluate(AUDIO_STATE)
    check(state == "suspended", "the audio context is %r before any tap" % state)


def audio_runs_after_first_tap(game):
    """The first tap (touch events only: the gate's button) starts the sound: Chromium
    grants the page its user activation at the end of the touch. The menu's music plays
    then (the sound switch is on at first)."""
    check(game.dump()["prefs"].get("Sound", 1) == 1, "the sound switch is off at the first start")
    game.wait("the audio context to run after the first tap", lambda: game.b.evaluate(AUDIO_STATE) == "running", 10)


def audio_rests_when_silent(game):
    """With the sound switched off nothing plays, and the page stops mixing silence."""
    game.wait("the audio context to rest", lambda: game.b.evaluate(AUDIO_STATE) == "suspended", 10)


def start_first_level(game):
    game.tap("mainmenu_playbutton2")
    game.wait_scene("newGame")
    game.tap("gui_pushGameButton")
    game.wait_scene("dualSideGame")
    game.wait("the board", lambda: len(blocks(game.dump())) > 0, 30)
    gestures = game.find("Gestures")
    if gestures and gestures["active"]:
        game.tap("Gestures")


def continue_kept_game(game, count, how):
    """The menu offers the kept game, and Continue brings back its `count` blocks."""
    pass_start_up(game, shots=False)
    check((game.find("mainmenu_continuebutton") or {}).get("active"), "no Continue in the menu after " + how)
    game.tap("mainmenu_continuebutton")
    game.wait_scene("dualSideGame")
    game.wait("the kept board", lambda: len(blocks(game.dump())) > 0, 30)
    check(len(blocks(game.dump())) == count, "Continue after %s brought %d blocks back, not %d" % (
        how, len(blocks(game.dump())), count))


def kept_game_outlives_reload_and_closed_tab(game, browser, url):
    """Every move is kept at once: a reload in the middle of a game, or its tab closed and
    a new one opened, finds it there to Continue."""
    start_first_level(game)
    remove_free_pair(game)
    game.stored()
    count = len(blocks(game.dump()))
    game.open(browser.reload)
    continue_kept_game(game, count, "a reload")
    remove_free_pair(game)
    game.stored()
    count = len(blocks(game.dump()))
    game.open(lambda: browser.new_tab(url))
    continue_kept_game(game, count, "the tab was closed and a new one opened")


def hidden_page_rests(game, browser):
    """A hidden page runs no frames and plays no sound; shown again, the game goes on."""
    d = game.dump()
    before, clock = blocks(d), d["time"]
    browser.set_minimised(True)
    game.wait("the page to be hidden", lambda: browser.evaluate("document.visibilityState") == "hidden", 10)
    frames = game.frame_count()
    browser.pump(5)
    check(game.frame_count() == frames, "a hidden page ran %d frames" % (game.frame_count() - frames))
    check(browser.evaluate(AUDIO_STATE) != "running", "a hidden page plays sound")
    check(not browser.evaluate("Module.quintaroScreenKeptOn()"), "a hidden page holds the screen on")
    browser.set_minimised(False)
    game.wait("the page to be shown", lambda: browser.evaluate("document.visibilityState") == "visible", 10)
    game.frames(3)
    check(browser.evaluate(AUDIO_STATE) == "running" or not browser.evaluate("Module.quintaroAudioWanted()"),
          "the sound did not come back with the page")
    d = game.dump()
    check(blocks(d) == before, "the board changed over a trip to the background")
    check(d["time"] - clock < 2.0, "the game's clock ran on while the page was hidden (%.1f s)" % (d["time"] - clock))
    game.wait_game_time(0.5)  # and goes on now


def lost_context_comes_back(game, browser):
    """A lost WebGL context given back: the game goes on with the same board and draws it."""
    before = blocks(game.dump())
    browser.evaluate("window.quintaroLose = Module.canvas.getContext('webgl2').getExtension('WEBGL_lose_context');"
                     " quintaroLose.loseContext(); true")
    game.wait("the context to be lost", lambda: browser.evaluate("Module.canvas.getContext('webgl2').isContextLost()"),
              10)
    browser.pump(0.5)
    browser.evaluate("quintaroLose.restoreContext(); true")
    game.wait("the context to come back", lambda: not browser.evaluate(
        "Module.canvas.getContext('webgl2').isContextLost()"), 10)
    game.frames(3)
    check(blocks(game.dump()) == before, "the board changed over a lost context")
    check(browser.evaluate("document.getElementById('lost').hidden"), "the page offers a reload after a restore")
    game.screenshot("restored")


def tapped_link_opens(game, browser):
    """A link tapped with a finger opens a new tab, and only then does the log say so."""
    pages = {t["id"] for t in browser.targets()}
    game.tap("mainmenu_moregames", settle=False)
    opened = game.wait("a new tab", lambda: [t for t in browser.targets() if t["id"] not in pages], 10)
    check(any("play.google.com" in t["url"] for t in opened), "the new tab is not the store's page: %r" % opened)
    # The new tab came to the front; the game's comes back.
    for t in opened:
        browser.close_tab(t["id"])
    browser.send("Page.bringToFront")
    game.wait("the page to be shown", lambda: browser.evaluate("document.visibilityState") == "visible", 10)
    game.wait("the log to say the link opened", lambda: any("open URL: market://" in line for line in
                                                            game.dump()["log"] + game.log), 10)


def file_in_indexeddb(browser, name):
    """A file of the data folder as IndexedDB holds it (what a new page would read back),
    parsed as JSON; None when it holds none."""
    return browser.evaluate("""new Promise(function (done, fail) {
        var open = indexedDB.open('/data');
        open.onerror = function () { fail(String(open.error)); };
        open.onsuccess = function () {
          var get = open.result.transaction(['FILE_DATA']).objectStore('FILE_DATA').get('/data/%s');
          get.onsuccess = function () {
            open.result.close();
            done(get.result ? JSON.parse(new TextDecoder().decode(get.result.contents)) : null);
          };
          get.onerror = function () { fail(String(get.error)); };
        };
      })""" % name)


def storage_failure_is_told(game, browser, origin):
    """A store that meets a full storage is logged and told on screen; a store after the
    quota is lifted lands in IndexedDB and takes the notice away. Chromium reads the
    quota when it opens the origin's database files, and lets a write through that does
    not grow the origin's data: so the game starts anew under the small quota, and the
    store that fails is the kept game of a new level (a file IndexedDB lacks)."""
    check(file_in_indexeddb(browser, "game.resume") is None, "a kept game is left from before")
    def small_quota():
        browser.send("Storage.overrideQuotaForOrigin", {"origin": origin, "quotaSize": 1})

    try:
        # The quota is read again only once the origin has had no database connection for
        # a moment: the tab is closed (a page left for another may wait in the back-forward
        # cache with its connection open) and the game started anew in another, whose
        # DevTools session holds the override.
        game.open(lambda: browser.new_tab(origin + "/?seed=1", IDB_GRACE_SECONDS, small_quota))
        pass_start_up(game, shots=False)
        start_first_level(game)
        remove_free_pair(game)
        game.wait("the failed store to be told", lambda: (game.find("storageNotice") or {}).get("active"), 30)
        check(any("storage: cannot save the data folder: QuotaExceededError" in line for line in game.log),
              "the failed store is not in the log")
        check(browser.evaluate("Module.quintaroStoring()") is False, "the page waits for ever on a failed store")
        check(file_in_indexeddb(browser, "game.resume") is None, "a store against a full storage landed")
        game.screenshot("storage-full")
    finally:
        browser.send("Storage.overrideQuotaForOrigin", {"origin": origin})
    # The page let go of its connection at the failure; the next store opens a new one.
    browser.pump(IDB_GRACE_SECONDS)
    remove_free_pair(game)
    game.wait("the notice to go", lambda: not (game.find("storageNotice") or {}).get("active"), 30)
    game.stored()
    kept = file_in_indexeddb(browser, "game.resume")
    on_board = len(blocks(game.dump()))
    check(kept and len(kept.get("blocks", [])) == on_board, "IndexedDB keeps %r, not the game of %d blocks" % (
        kept and len(kept.get("blocks", [])), on_board))
    check(any("storage: the data folder is kept again" in line for line in game.log), "the recovery is not logged")
    # The failures were meant: their lines are no console errors of the page.
    browser.console_errors[:] = [e for e in browser.console_errors if "storage: cannot save" not in e]


def kept_files(browser):
    """What IndexedDB holds of the files a second tab could overwrite."""
    return {name: file_in_indexeddb(browser, name) for name in ("prefs.json", "stats.json", "game.resume")}


def notice_up(game):
    return bool((game.find("otherTabNotice") or {}).get("active"))


# A browser without Web Locks and BroadcastChannel: the page falls back on a heartbeat in
# localStorage and its storage events.
NO_WEB_LOCKS = """Object.defineProperty(Navigator.prototype, 'locks', {get: function () { return undefined; }});
delete window.BroadcastChannel;"""


def second_tab_keeps_out(game, browser, url, web_locks=True):
    """Two tabs of the page on one origin: the second is refused (its notice up, named
    objects from the string tables), nothing it does reaches IndexedDB, taking over makes
    the first write back and stop (its last move survives in the second), and once the
    holding tab is closed the first may take over again with a tap. The first tab plays a
    level. Without `web_locks`, both pages run as in a browser that lacks them."""
    how = "" if web_locks else " without Web Locks"
    scripts = []

    def no_locks(tab):
        return tab.send("Page.addScriptToEvaluateOnNewDocument", {"source": NO_WEB_LOCKS})["identifier"]

    if not web_locks:
        scripts.append(no_locks(browser))
        count = len(blocks(game.dump()))
        game.open(browser.reload)
        check(browser.evaluate("!navigator.locks && !window.BroadcastChannel"), "the page still has Web Locks")
        # Its own reload finds the folder free: the page let go of it on the way out.
        check(not browser.evaluate("Module.quintaroDataElsewhere()"), "the reloaded page is refused" + how)
        continue_kept_game(game, count, "a reload" + how)
    remove_free_pair(game)
    game.stored()
    count = len(blocks(game.dump()))
    kept = file_in_indexeddb(browser, "game.resume")
    check(kept and len(kept.get("blocks", [])) == count, "IndexedDB lacks the first tab's game of %d blocks" % count)

    tab = browser.other_tab(url, None if web_locks else no_locks)
    second = Game(tab, game.out)
    second.wait("the second tab's first frame", lambda: tab.evaluate(
        "typeof quintaroStats === 'function' && Module.calledRun && quintaroStats().frames > 0"), 120)
    check(tab.evaluate("Module.quintaroDataElsewhere()"), "the second tab holds the data folder too" + how)
    second.wait("the second tab's notice", lambda: notice_up(second), 30)
    check(second.text("otherTabNoticeText") and second.text("otherTabTakeOverText"),
          "the notice or its button has no text")
    check("Unknown" not in second.text("otherTabNoticeText"), "the notice's text is no string of the tables")
    game.stored()  # a trip to the background as the other window came up, if any
    before = kept_files(browser)
    # The player taps around the second tab and its start-up stores what it would: the
    # menu-start count, the language, a trip to the background.
    second.tap("otherTabNoticeText")
    second.wait_game_time(2.5)
    tab.evaluate("Module.quintaroKeepNow(); true")
    second.frames(3)
    check(second.scene() in ("mainmenu", "splash", "gate"), "the second tab left the start-up behind its notice"
          " (scene %r)" % second.scene())
    check(tab.evaluate("Module.quintaroStoring()") is False, "the refused tab is writing" + how)
    check(kept_files(browser) == before, "the refused tab changed what IndexedDB keeps" + how)
    check(not notice_up(game), "the first tab shows the notice while it holds the folder")
    second.screenshot("second-tab-refused" + ("" if web_locks else "-no-locks"))

    # The first tab makes one more move, then the second takes over: the first writes
    # back, lets go and shows the notice; the second starts again on that move.
    remove_free_pair(game)
    count = len(blocks(game.dump()))
    second.open(lambda: second.tap("otherTabTakeOver", settle=False))
    check(not tab.evaluate("Module.quintaroDataElsewhere()"), "the second tab did not get the data folder" + how)
    check(browser.evaluate("Module.quintaroDataElsewhere()"), "the first tab still holds the data folder" + how)
    game.wait("the first tab's notice", lambda: notice_up(game), 30)
    game.screenshot("first-tab-handed-over" + ("" if web_locks else "-no-locks"))
    continue_kept_game(second, count, "the second tab took over")
    check(not notice_up(second), "the notice is up in the tab that took over")

    # The first tab keeps nothing now: its stores stay in the page.
    remove_free_pair(second)
    second.stored()
    count = len(blocks(second.dump()))
    browser.evaluate("Module.quintaroKeepNow(); true")
    game.frames(3)
    check(browser.evaluate("Module.quintaroStoring()") is False, "the tab that handed over is writing" + how)
    kept = file_in_indexeddb(browser, "game.resume")
    check(kept and len(kept.get("blocks", [])) == count, "IndexedDB keeps %r blocks, not the second tab's %d" % (
        kept and len(kept.get("blocks", [])), count))

    # The holding tab closed, the first takes over with a tap and goes on with its game.
    tab.close_other_tab()
    browser.send("Page.bringToFront")
    for ident in scripts:
        browser.send("Page.removeScriptToEvaluateOnNewDocument", {"identifier": ident})
    game.open(lambda: game.tap("otherTabTakeOver", settle=False))
    check(not browser.evaluate("Module.quintaroDataElsewhere()"), "the first tab did not get the folder back" + how)
    continue_kept_game(game, count, "the other tab was closed")
    check(not notice_up(game), "the notice is up after taking the folder back")


def screen_kept_on(game, on, where):
    """The Screen Wake Lock is held during play only: not in menus, at a result dialog or
    while the page is hidden."""
    game.wait("the screen %s %s" % ("held on" if on else "let dim", where),
              lambda: game.b.evaluate("Module.quintaroScreenKeptOn()") == on, 10)


def phone_life(game, browser, server):
    """The page as a phone app over the life of a game."""
    kept_game_outlives_reload_and_closed_tab(game, browser, server.url + "?seed=1")
    second_tab_keeps_out(game, browser, server.url + "?seed=1")
    second_tab_keeps_out(game, browser, server.url + "?seed=1", web_locks=False)
    screen_kept_on(game, True, "in play")
    hidden_page_rests(game, browser)
    screen_kept_on(game, True, "back in play after the page was hidden")
    lost_context_comes_back(game, browser)
    game.back_key()
    game.wait("the leave dialog", lambda: (game.find("levelExitMessage") or {}).get("active"), 30)
    game.tap("messageOkButton")
    game.wait_scene("newGame")
    game.back_key()
    game.wait_scene("mainmenu")
    dismiss_rate_prompt(game)
    screen_kept_on(game, False, "in the menu")
    tapped_link_opens(game, browser)
    storage_failure_is_told(game, browser, server.url.rstrip("/"))


def play(args, report):
    page = os.path.join(args.build, "index.html")
    if not os.path.exists(page):
        print("browser test skipped: no web build in %s (scripts/web.sh --no-serve builds it)" % args.build)
        return SKIP
    os.makedirs(args.out, exist_ok=True)
    server = Server(args.build)
    lines = []
    browser = None
    try:
        wasm = server.headers("quintaro.wasm")
        check(wasm.get("Content-Type") == "application/wasm", "quintaro.wasm is served as %s" % wasm.get(
            "Content-Type"))
        check(wasm.get("Content-Encoding") == "gzip", "quintaro.wasm is not sent compressed")

        # The game takes its language from the browser's preferred languages.
        browser = cdp.Browser(args.chromium, WIDTH, HEIGHT, SCALE, languages="ru-RU,ru,en", log=lines.append)
        game = Game(browser, args.out)

        # First visit: a fresh profile, so nothing is stored yet.
        # A fixed seed deals the same board every run.
        game.open(lambda: browser.navigate(server.url + "?seed=1"))
        audio_waits_for_a_tap(game)
        pass_start_up(game, shots=True)
        audio_runs_after_first_tap(game)
        if args.life_only:
            phone_life(game, browser, server)
            check(not browser.console_errors, "errors in the browser console:\n  " + "\n  ".join(
                browser.console_errors))
            return 0
        report["firstVisit"] = start_up_times(game.stats())
        game.screenshot("menu")
        menu = game.dump()
        check(game.find("LogoRU", menu)["active"] and not game.find("LogoEN", menu)["active"],
              "the menu is not in Russian, the browser's first language")
        sound = menu["prefs"].get("Sound", 1)
        launches = menu["prefs"].get("GameLaunch", 0)

        game.click("mainmenu_soundbutton")
        game.wait("the sound switch to be stored", lambda: game.dump()["prefs"].get("Sound") == 1 - sound, 30)
        if sound == 1:
            audio_rests_when_silent(game)

        game.tap("mainmenu_playbutton2")
        game.wait_scene("newGame")
        skin = game.text("skinNameText")
        game.tap("gui_switcher1")
        game.wait("the skin switch", lambda: game.text("skinNameText") not in (None, skin), 30)
        new_skin = game.text("skinNameText")
        check(game.text("CurrentLevelNumberMesh").startswith("1 /"), "the carousel does not start at level 1")
        game.screenshot("newgame")

        game.tap("gui_pushGameButton")
        game.wait_scene("dualSideGame")
        game.wait("the board", lambda: len(blocks(game.dump())) > 0, 30)
        gestures = game.find("Gestures")
        if gestures and gestures["active"]:
            game.tap("Gestures")
        report["removedPair"] = remove_free_pair(game)

        before = blocks(game.dump())
        game.swipe(WIDTH * 0.15, HEIGHT * 0.5, WIDTH * 0.85, HEIGHT * 0.47)
        game.wait_game_time(1.0)  # the turn's clip
        after = blocks(game.dump())
        check(set(before) == set(after), "the swipe changed the blocks on the board")
        moved = sum(1 for n in before if max(abs(a - b) for a, b in zip(before[n], after[n])) > 0.1)
        check(moved > len(before) // 2, "the swipe did not turn the board (%d of %d blocks moved)" % (
            moved, len(before)))
        game.screenshot("game")

        game.back_key()
        game.wait("the leave dialog", lambda: (game.find("levelExitMessage") or {}).get("active"), 30)
        game.screenshot("dialog")
        game.stored()

        # Second visit: the same profile, so IndexedDB must give every choice back.
        game.open(browser.reload)
        check(not pass_start_up(game, shots=False), "the consent gate asked again after a reload")
        report["returnVisit"] = start_up_times(game.stats())
        again = game.dump()
        check(again["prefs"].get("Sound") == 1 - sound, "the sound switch was not kept: %r" % again["prefs"])
        check(again["prefs"].get("GameLaunch", 0) > launches, "the menu-start count was not kept: %r" % (
            again["prefs"],))
        game.tap("mainmenu_playbutton2")
        game.wait_scene("newGame")
        check(game.text("skinNameText") == new_skin, "the skin switch was not kept: %r" % game.text(
            "skinNameText"))

        # The largest layout, reached through the carousel's arrows the shorter way round.
        largest, size = largest_layouts(args.levels)
        count = int(game.text("CurrentLevelNumberMesh").split("/")[1])

        def way(number):
            forward = (number - 1) % count
            return ("gui_arrow_right", forward) if forward <= count - forward else ("gui_arrow_left", count - forward)

        target = min(largest, key=lambda n: way(n)[1])
        arrow, steps = way(target)
        for _ in range(steps):
            shown = game.text("CurrentLevelNumberMesh")
            game.tap(arrow)
            game.wait("the carousel to move", lambda: game.text("CurrentLevelNumberMesh") != shown, 30)
        check(game.text("CurrentLevelNumberMesh") == "%d / %d" % (target, count),
              "the carousel shows %r, not level %d" % (game.text("CurrentLevelNumberMesh"), target))
        game.tap("gui_pushGameButton")
        game.wait_scene("dualSideGame")
        game.frames(FRAMES_MEASURED)
        largest = game.stats()
        check(len(blocks(game.dump())) == size, "the largest layout shows %d blocks, not %d" % (
            len(blocks(game.dump())), size))
        report["largestLayout"] = {"level": "d%d" % target, "blocks": size, "frames": largest["recent"]["count"],
                                   "workMeanMs": round(largest["recent"]["workMeanMs"], 2),
                                   "workMaxMs": round(largest["recent"]["workMaxMs"], 2),
                                   "intervalMeanMs": round(largest["recent"]["intervalMeanMs"], 2)}
        game.screenshot("largest")

        # Leaving: the level by the back key and its dialog, the new-game screen by the
        # browser's back gesture, the game by the menu's quit dialog; the page then offers a
        # new start.
        game.back_key()
        game.wait("the leave dialog", lambda: (game.find("levelExitMessage") or {}).get("active"), 30)
        game.tap("messageOkButton")
        game.wait_scene("newGame")
        browser.evaluate("history.back()")
        game.wait_scene("mainmenu")
        dismiss_rate_prompt(game)
        game.back_key()
        game.wait("the quit dialog", lambda: (game.find("gameExitMessage") or {}).get("active"), 30)
        game.tap("messageOkButton", settle=False)
        game.wait("the page to offer a new start", lambda: browser.evaluate(
            "!document.getElementById('ended').hidden && document.getElementById('stage').hidden"), 10)
        game.open(lambda: browser.evaluate("document.getElementById('again').click()"))
        pass_start_up(game, shots=False)
        phone_life(game, browser, server)

        check(not browser.console_errors, "errors in the browser console:\n  " + "\n  ".join(
            browser.console_errors))
        report["screenshots"] = game.shots
        return 0
    except Failure:
        if browser:
            try:
                browser.screenshot(os.path.join(args.out, "failure.png"))
            except Exception:
                pass
        if lines:
            print("browser console (last lines):\n  " + "\n  ".join(lines[-40:]), file=sys.stderr)
        raise
    finally:
        if browser:
            browser.close()
        server.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default="build-web")
    parser.add_argument("--out")
    parser.add_argument("--chromium", default="chromium")
    parser.add_argument("--life-only", action="store_true",
                        help="only the first start and the page's life as a phone app (quicker)")
    parser.add_argument("--landscape", action="store_true",
                        help="the phone turned on its side (915x412 CSS pixels), where every scene lays out for it")
    parser.add_argument("--levels", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                                         "assets", "Levels"),
                        help="the layout files the build packaged (default: the source tree's)")
    args = parser.parse_args()
    if args.landscape:
        global WIDTH, HEIGHT
        WIDTH, HEIGHT = HEIGHT, WIDTH
    args.build = os.path.abspath(args.build)
    args.out = os.path.abspath(args.out or os.path.join(args.build, "browser-test"))
    report = {}
    try:
        status = play(args, report)
        if status == 0:
            check_first_visit_offline(args, report)
            check_update_replaces_cache(args, report)
    except (Failure, cdp.ProtocolError) as e:
        print("browser test FAILED: %s" % e, file=sys.stderr)
        return 1
    if status == 0:
        for f in ("quintaro.wasm", "quintaro.data", "quintaro.js", "index.html"):
            path = os.path.join(args.build, f)
            report.setdefault("bytes", {})[f] = {"plain": os.path.getsize(path),
                                                 "gzip": os.path.getsize(path + ".gz")}
        with open(os.path.join(args.out, "report.json"), "w") as f:
            json.dump(report, f, indent=2)
        print(json.dumps(report, indent=2))
        print("browser test passed")
    return status


if __name__ == "__main__":
    sys.exit(main())
