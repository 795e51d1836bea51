"""A small client of the Chrome DevTools protocol over Debian's python3-websocket: enough
to start Debian's headless Chromium, drive one page and watch its console."""

import base64
import copy
import json
import os
import shutil
import subprocess
import tempfile
import time
import urllib.request

import websocket


class ProtocolError(RuntimeError):
    pass


class Browser:
    """Headless Chromium with software WebGL 2 (SwiftShader) and one page to drive."""

    def __init__(self, chromium="chromium", width=412, height=915, scale=2.625, languages="en-US,en", log=None):
        self.profile = tempfile.mkdtemp(prefix="quintaro-chromium-")
        self.log = log or (lambda text: None)
        args = [
            chromium, "--headless", "--no-sandbox", "--no-first-run", "--no-default-browser-check",
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
            "--remote-debugging-port=0",
            "--user-data-dir=" + self.profile, "--accept-lang=" + languages, "--window-size=%d,%d" % (width, height), "about:blank",
        ]
        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE)
        self.port = self._wait_for_port()
        self.width, self.height, self.scale = width, height, scale
        self.next_id = 0
        self.events = []
        self.console_errors = []
        self._attach(self._page_socket(self.port))

    def _attach(self, page):
        self.socket = websocket.create_connection(page, suppress_origin=True, timeout=120)
        self.send("Page.enable")
        self.send("Runtime.enable")
        self.send("Log.enable")
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": self.width, "height": self.height, "deviceScaleFactor": self.scale, "mobile": True})
        self.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def targets(self, kind="page"):
        with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % self.port) as reply:
            return [t for t in json.load(reply) if t.get("type") == kind]

    def new_tab(self, url, pause=0.0, prepare=None):
        """Closes the page's tab and drives a new one opened at `url` (the same profile);
        with `pause`, the new tab waits that long on a blank page after the old one closed,
        after `prepare()` set up its session (DevTools overrides last as long as it)."""
        old = self.send("Target.getTargetInfo")["targetInfo"]["targetId"]
        request = urllib.request.Request("http://127.0.0.1:%d/json/new?%s" % (
            self.port, "about:blank" if pause else url), method="PUT")
        with urllib.request.urlopen(request) as reply:
            target = json.load(reply)
        self.socket.close()
        urllib.request.urlopen("http://127.0.0.1:%d/json/close/%s" % (self.port, old)).close()
        self._attach(target["webSocketDebuggerUrl"])
        if pause:
            if prepare:
                prepare()
            self.pump(pause)
            self.navigate(url)

    def other_tab(self, url, prepare=None):
        """Opens `url` in a second tab of the same profile, in a window of its own (so both
        pages are shown), and returns a handle that drives it; this one keeps driving its
        own page. Console errors of both go to the same list. `prepare(tab)` sets up the new
        tab's session before it loads the page."""
        target = self.send("Target.createTarget", {"url": "about:blank", "newWindow": True})["targetId"]
        with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % self.port) as reply:
            page = next(t for t in json.load(reply) if t.get("id") == target)
        tab = copy.copy(self)
        tab.next_id = 0
        tab.events = []
        tab.target_id = target
        tab._attach(page["webSocketDebuggerUrl"])
        if prepare:
            prepare(tab)
        tab.navigate(url)
        return tab

    def close_other_tab(self):
        """Closes a tab that other_tab() opened."""
        self.socket.close()
        self.close_tab(self.target_id)

    def close_tab(self, target_id):
        urllib.request.urlopen("http://127.0.0.1:%d/json/close/%s" % (self.port, target_id)).close()

    def set_minimised(self, minimised):
        """Minimises the browser's window (the page is hidden then) or brings it back."""
        window = self.send("Browser.getWindowForTarget")["windowId"]
        self.send("Browser.setWindowBounds", {"windowId": window, "bounds": {
            "windowState": "minimized" if minimised else "normal"}})

    def _wait_for_port(self):
        marker = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise ProtocolError("chromium exited: " + self.process.stderr.read().decode(errors="replace"))
            try:
                with open(marker) as f:
                    return int(f.readline())
            except (OSError, ValueError):
                time.sleep(0.1)
        raise ProtocolError("chromium opened no DevTools port within 30 s")

    @staticmethod
    def _page_socket(port):
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port) as reply:
                for target in json.load(reply):
                    if target.get("type") == "page":
                        return target["webSocketDebuggerUrl"]
            time.sleep(0.1)
        raise ProtocolError("chromium has no page target")

    def close(self):
        try:
            self.socket.close()
        except Exception:
            pass
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    # Protocol.

    def send(self, method, params=None):
        self.next_id += 1
        ident = self.next_id
        self.socket.send(json.dumps({"id": ident, "method": method, "params": params or {}}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == ident:
                if "error" in message:
                    raise ProtocolError("%s: %s" % (method, message["error"].get("message")))
                return message.get("result", {})
            if "method" in message:
                self._event(message)

    def _event(self, message):
        method, params = message["method"], message.get("params", {})
        self.events.append(message)
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
            self.log("console.%s: %s" % (params.get("type"), text))
            if params.get("type") in ("error", "assert"):
                self.console_errors.append(text)
        elif method == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            text = details.get("exception", {}).get("description") or details.get("text", "")
            self.log("exception: " + text)
            self.console_errors.append("uncaught: " + text)
        elif method == "Log.entryAdded":
            entry = params.get("entry", {})
            self.log("log.%s: %s %s" % (entry.get("level"), entry.get("text"), entry.get("url", "")))
            if entry.get("level") == "error":
                self.console_errors.append("%s %s" % (entry.get("text"), entry.get("url", "")))

    def pump(self, seconds):
        """Lets the page run for a while, collecting its events."""
        deadline = time.monotonic() + seconds
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return
            self.socket.settimeout(left)
            try:
                message = json.loads(self.socket.recv())
            except websocket.WebSocketTimeoutException:
                return
            finally:
                self.socket.settimeout(120)
            if "method" in message:
                self._event(message)

    # Page.

    def navigate(self, url):
        self.send("Page.navigate", {"url": url})

    def reload(self):
        self.send("Page.reload", {"ignoreCache": False})

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True})
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise ProtocolError("evaluate %r: %s" % (expression, details.get("exception", {}).get(
                "description", details.get("text"))))
        return result.get("result", {}).get("value")

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        return path

    def touch(self, kind, points):
        """kind: touchStart, touchMove, touchEnd; points: [(x, y)] in CSS pixels."""
        self.send("Input.dispatchTouchEvent", {
            "type": kind,
            "touchPoints": [{"x": x, "y": y, "id": i} for i, (x, y) in enumerate(points)],
        })

    def key(self, name, code, key_code):
        for kind in ("rawKeyDown", "keyUp"):
            self.send("Input.dispatchKeyEvent", {"type": kind, "key": name, "code": code,
                                                 "windowsVirtualKeyCode": key_code,
                                                 "nativeVirtualKeyCode": key_code})
