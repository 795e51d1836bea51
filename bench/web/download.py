#!/usr/bin/python3
"""What a first visit to the browser build downloads before its first picture, and how long
that takes on a slow phone link and on an unthrottled one.

    bench/web/download.py [BUILD_DIR] [--chromium PATH] [--json FILE]

Serves BUILD_DIR (default build-web) with busybox httpd as tests/web does (gzip copies to
gzip clients), opens the page in a fresh headless Chromium profile at a phone's size and
counts, from the DevTools network events, the bytes over the wire (headers and compressed
bodies) of every request that started before the game's first frame, and the time from the
page's start to that frame. Two profiles: 1.6 Mbit/s down with 150 ms latency, and no
throttling. Targets: at most 3 MB before the first picture, at most 15 s on the throttled
profile. Exits 1 when a target is missed, 2 when it cannot measure."""

import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "web"))
import cdp  # noqa: E402
from browser_test import (HEIGHT, MAX_FIRST_PICTURE_BYTES, SCALE, WIDTH, CannotMeasure, Failure,  # noqa: E402
                          Server, first_picture_download)

MAX_BYTES = MAX_FIRST_PICTURE_BYTES
MAX_THROTTLED_MS = 15_000
PROFILES = [
    # name, latency ms, download bytes/s (-1: no limit)
    ("throttled 1.6 Mbit/s, 150 ms", 150, 1_600_000 / 8),
    ("no throttling", 0, -1),
]


def first_visit(chromium, url, latency, throughput):
    """One first visit on a fresh profile with the link limited as given."""
    browser = cdp.Browser(chromium, WIDTH, HEIGHT, SCALE)
    try:
        browser.send("Network.enable")
        browser.send("Network.setCacheDisabled", {"cacheDisabled": True})
        browser.send("Network.emulateNetworkConditions", {
            "offline": False, "latency": latency, "downloadThroughput": throughput,
            "uploadThroughput": throughput})
        browser.navigate(url)
        result = first_picture_download(browser)
        if browser.console_errors:
            raise CannotMeasure("the page logged errors: " + "; ".join(browser.console_errors))
        return result
    finally:
        browser.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default="build-web")
    parser.add_argument("--chromium", default="chromium")
    parser.add_argument("--json", help="also write the figures to this file")
    args = parser.parse_args()
    if not os.path.exists(os.path.join(args.build, "index.html")):
        print("download benchmark: no web build in %s (scripts/web.sh --no-serve builds it)" % args.build,
              file=sys.stderr)
        return 2
    server = Server(os.path.abspath(args.build))
    results = {}
    try:
        for name, latency, throughput in PROFILES:
            results[name] = first_visit(args.chromium, server.url, latency, throughput)
    except (Failure, cdp.ProtocolError) as e:
        print("download benchmark cannot measure: %s" % e, file=sys.stderr)
        return 2
    finally:
        server.close()

    missed = []
    for name, r in results.items():
        print("%-30s %9d bytes before the first picture, first picture at %6.1f s" % (
            name, r["bytes"], r["firstPictureMs"] / 1000))
        for request in r["requests"]:
            print("    %-28s %9d" % (request["url"], request["bytes"]))
        if r["bytes"] > MAX_BYTES:
            missed.append("%s: %d bytes before the first picture (target %d)" % (name, r["bytes"], MAX_BYTES))
    throttled = results[PROFILES[0][0]]
    if throttled["firstPictureMs"] > MAX_THROTTLED_MS:
        missed.append("first picture at %.1f s on the throttled link (target %.0f s)" % (
            throttled["firstPictureMs"] / 1000, MAX_THROTTLED_MS / 1000))
    if args.json:
        with open(args.json, "w") as f:
            json.dump(results, f, indent=2)
    for m in missed:
        print("MISSED: " + m, file=sys.stderr)
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
