#!/usr/bin/python3
"""Writes the page's service worker: web/service-worker.js with the page's files and a
version made of their contents, so that every build with other files gets a cache of its own.

    web/service-worker.py TEMPLATE BUILD_DIR"""

import hashlib
import json
import os
import sys

# The page and every file it loads; the icons folder as the build wrote it.
FILES = ["index.html", "manifest.webmanifest", "quintaro.js", "quintaro.wasm", "quintaro.data",
         "quintaro-later.js", "quintaro-later.data"]


def main():
    if len(sys.argv) != 3:
        raise SystemExit("usage: web/service-worker.py TEMPLATE BUILD_DIR")
    template, build = sys.argv[1], sys.argv[2]
    files = FILES + sorted("icons/" + name for name in os.listdir(os.path.join(build, "icons")))
    digest = hashlib.sha256()
    for name in files:
        with open(os.path.join(build, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    with open(template) as f:
        text = f.read()
    for key, value in (("@VERSION@", digest.hexdigest()[:16]), ("@FILES@", json.dumps(["./"] + files))):
        if key not in text:
            raise SystemExit("service-worker.py: %s lacks %s" % (template, key))
        text = text.replace(key, value)
    with open(os.path.join(build, "service-worker.js"), "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
