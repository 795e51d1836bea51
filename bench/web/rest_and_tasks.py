#!/usr/bin/python3
"""The browser build's work at rest and its longest tasks in play, measured in Debian's
headless Chromium at a phone's size (no autoplay or throttling switches):

    bench/web/rest_and_tasks.py [BUILD_DIR] [--rest-seconds N] [--play-seconds N]

- renderer CPU at rest: the page's renderer process, on the main menu with nothing
  moving and the sound switched off, over N seconds (default 20), as a share of one core
  (target: at most 1 %); printed too with the menu's music playing (no target: mixing
  the music is work the page has to do);
- longest main-thread task in play: the largest layout (the most blocks) dealt and
  played (pairs removed, the board turned), every task the renderer's main thread ran
  traced (target: none over 50 ms).

Prints one JSON object and exits 0 when both targets are met, 1 when one is missed, 2 when
it cannot measure (no build, no renderer process, no trace)."""

import argparse
import json
import os
import sys
import time
import urllib.request

import websocket

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "web"))
import browser_test as bt  # noqa: E402
import cdp  # noqa: E402

REST_TARGET = 0.01  # of one core
TASK_TARGET_MS = 50.0


def renderer_cpu(browser):
    """CPU seconds of each renderer process so far, as the browser counts them (renderers
    come from Chromium's zygote, so their command lines do not tell them apart)."""
    with urllib.request.urlopen("http://127.0.0.1:%d/json/version" % browser.port) as reply:
        endpoint = json.load(reply)["webSocketDebuggerUrl"]
    ws = websocket.create_connection(endpoint, suppress_origin=True, timeout=60)
    try:
        ws.send(json.dumps({"id": 1, "method": "SystemInfo.getProcessInfo"}))
        while True:
            message = json.loads(ws.recv())
            if message.get("id") == 1:
                break
    finally:
        ws.close()
    if "error" in message:
        return None
    return {p["id"]: p["cpuTime"] for p in message["result"]["processInfo"] if p["type"] == "renderer"}


def rest_share(game, seconds):
    """CPU share of the busiest renderer while the page rests on the menu."""
    game.frames(3)
    game.b.pump(2)  # whatever moved after the last input settles
    start = renderer_cpu(game.b)
    if not start:
        return None
    began = time.monotonic()
    game.b.pump(seconds)
    elapsed = time.monotonic() - began
    end = renderer_cpu(game.b) or {}
    shares = [(end[p] - start[p]) / elapsed for p in start if p in end]
    return max(shares) if shares else None


def longest_tasks(browser, game, seconds):
    """Plays for `seconds` under a trace of the renderer's main thread; its tasks' lengths
    in milliseconds, longest first."""
    browser.send("Tracing.start", {"traceConfig": {"includedCategories": ["toplevel", "__metadata"]},
                                   "transferMode": "ReportEvents"})
    began = time.monotonic()
    while time.monotonic() - began < seconds:
        try:
            bt.remove_free_pair(game)
        except bt.Failure:
            break
        game.swipe(bt.WIDTH * 0.15, bt.HEIGHT * 0.5, bt.WIDTH * 0.85, bt.HEIGHT * 0.47)
    browser.send("Tracing.end")
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        browser.pump(0.5)
        if any(m.get("method") == "Tracing.tracingComplete" for m in browser.events):
            break
    events = []
    for m in browser.events:
        if m.get("method") == "Tracing.dataCollected":
            events.extend(m["params"]["value"])
    main_threads = {(e["pid"], e["tid"]) for e in events
                    if e.get("name") == "thread_name" and e.get("args", {}).get("name") == "CrRendererMain"}
    tasks = [e.get("dur", 0) / 1000.0 for e in events
             if e.get("ph") == "X" and e.get("name") in ("ThreadControllerImpl::RunTask", "RunTask")
             and (e["pid"], e["tid"]) in main_threads]
    return sorted(tasks, reverse=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default="build-web")
    parser.add_argument("--chromium", default="chromium")
    parser.add_argument("--rest-seconds", type=float, default=20.0)
    parser.add_argument("--play-seconds", type=float, default=30.0)
    args = parser.parse_args()
    if not os.path.exists(os.path.join(args.build, "index.html")):
        print("no web build in %s (scripts/web.sh --no-serve builds it)" % args.build, file=sys.stderr)
        return 2
    levels = os.path.join(here, "..", "..", "assets", "Levels")
    server = bt.Server(os.path.abspath(args.build))
    browser = cdp.Browser(args.chromium, bt.WIDTH, bt.HEIGHT, bt.SCALE)
    result = {}
    try:
        game = bt.Game(browser, "/tmp")
        game.open(lambda: browser.navigate(server.url + "?seed=1"))
        bt.pass_start_up(game, shots=False)
        # The menu plays its music at first (the sound switch is on): mixing it is work the
        # page must do. Then the switch off: nothing moves and nothing sounds, the rest.
        with_music = rest_share(game, args.rest_seconds)
        game.tap("mainmenu_soundbutton")
        game.wait("the sound switch off", lambda: game.dump()["prefs"].get("Sound") == 0, 30)
        share = rest_share(game, args.rest_seconds)
        if share is None or with_music is None:
            print("no renderer process to measure", file=sys.stderr)
            return 2
        result["restCpuShareOfCore"] = round(share, 4)
        result["restWithMusicCpuShareOfCore"] = round(with_music, 4)
        result["restSeconds"] = args.rest_seconds

        largest, size = bt.largest_layouts(levels)
        game.tap("mainmenu_playbutton2")
        game.wait_scene("newGame")
        count = int(game.text("CurrentLevelNumberMesh").split("/")[1])
        target = min(largest, key=lambda n: min((n - 1) % count, count - (n - 1) % count))
        forward = (target - 1) % count
        arrow, steps = ("gui_arrow_right", forward) if forward <= count - forward else ("gui_arrow_left",
                                                                                       count - forward)
        for _ in range(steps):
            shown = game.text("CurrentLevelNumberMesh")
            game.tap(arrow)
            game.wait("the carousel to move", lambda: game.text("CurrentLevelNumberMesh") != shown, 30)
        game.tap("gui_pushGameButton")
        game.wait_scene("dualSideGame")
        game.wait("the board", lambda: len(bt.blocks(game.dump())) > 0, 60)
        gestures = game.find("Gestures")
        if gestures and gestures["active"]:
            game.tap("Gestures")
        tasks = longest_tasks(browser, game, args.play_seconds)
        if not tasks:
            print("the trace holds no main-thread task", file=sys.stderr)
            return 2
        result["layout"] = {"level": "d%d" % target, "blocks": size}
        result["longestTasksMs"] = [round(t, 1) for t in tasks[:5]]
        result["tasksOver50Ms"] = sum(1 for t in tasks if t > TASK_TARGET_MS)
    finally:
        browser.close()
        server.close()
    result["restTargetMet"] = result["restCpuShareOfCore"] <= REST_TARGET
    result["taskTargetMet"] = result["tasksOver50Ms"] == 0
    print(json.dumps(result, indent=2))
    return 0 if result["restTargetMet"] and result["taskTargetMet"] else 1


if __name__ == "__main__":
    sys.exit(main())
