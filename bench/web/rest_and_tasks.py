#!/usr/bin/python3
"""The browser build's work at rest and its longest tasks in play, measured in Debian's
headless Chromium at a phone's size (no autoplay or throttling switches):

    bench/web/rest_and_tasks.py [BUILD_DIR] [--rest-seconds N] [--play-seconds N]

- renderer CPU at rest: the page's renderer process, on the main menu with nothing
  moving, over N seconds (default 20), as a share of one core (target: at most 1 %);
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

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "web"))
import browser_test as bt  # noqa: E402
import cdp  # noqa: E402

REST_TARGET = 0.01  # of one core
TASK_TARGET_MS = 50.0


def renderer_pids():
    """Chromium's renderer processes (their command line says --type=renderer)."""
    pids = []
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % name, "rb") as f:
                line = f.read().split(b"\0")
        except OSError:
            continue
        if line and b"chrom" in line[0] and b"--type=renderer" in line:
            pids.append(int(name))
    return pids


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def rest_share(game, seconds):
    """CPU share of the busiest renderer while the page rests on the menu."""
    game.frames(3)
    game.b.pump(2)  # whatever moved after the last input settles
    pids = renderer_pids()
    if not pids:
        return None
    start = {p: cpu_seconds(p) for p in pids}
    began = time.monotonic()
    game.b.pump(seconds)
    elapsed = time.monotonic() - began
    return max((cpu_seconds(p) - start[p]) / elapsed for p in pids if os.path.exists("/proc/%d" % p))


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
        share = rest_share(game, args.rest_seconds)
        if share is None:
            print("no renderer process to measure", file=sys.stderr)
            return 2
        result["restCpuShareOfCore"] = round(share, 4)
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
