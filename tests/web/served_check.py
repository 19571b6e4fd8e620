#!/usr/bin/python3
"""The web edition served by the world table, end to end in a real browser: the service started
with --web (SQLite, its verifier on the desktop game), the table page's "Play" followed, the
game's page opened in headless Chromium, "click to start" clicked, the main menu reached, a game
started and given up by keys (Esc, "Да"), a name typed, the send question answered with Enter;
the result stored by the service with no online.ini in the browser (the page's own origin), its
replay uploaded and verified by the desktop runner with the same score, the table showing it,
and the page opened again getting 304 for the game's files. Prints what the page downloaded before the main menu (compressed) and how long it took. A
screenshot of each step goes to OUT_DIR.
Usage: served_check.py WEB_DIR GAME OUT_DIR"""
import os
import re
import subprocess
import sys
import tempfile
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser  # noqa: E402

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
START_TEXTS = ("Нажмите, чтобы начать", "Click to start")
MAIN_MENU, QUIT_PANEL, PLAYING, NAME_ENTRY = 3, 0, 12, 13
NAME = "WEBPILOT"
KEYS = {"Left": ("ArrowLeft", "ArrowLeft", 37), "Right": ("ArrowRight", "ArrowRight", 39),
        "Down": ("ArrowDown", "ArrowDown", 40), "Return": ("Enter", "Enter", 13),
        "Escape": ("Escape", "Escape", 27), "Backspace": ("Backspace", "Backspace", 8),
        "Space": ("Space", " ", 32)}


class Service:
    """The world table on a fresh SQLite file, the web edition at /play/, a verifier beside it."""

    def __init__(self, web, game, work):
        self.work = work
        self.db = os.path.join(work, "scores.sqlite")
        self.log_path = os.path.join(work, "service.log")
        self.env = dict(os.environ, PYTHONPATH=os.path.abspath(TOOLS))
        for name in ("http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY"):
            self.env.pop(name, None)
        self.process = subprocess.Popen(
            ["/usr/bin/python3", "-m", "leaderboard.server", "--port", "0", "--db", self.db,
             "--web", web, "--verify", game], env=self.env, stdout=subprocess.PIPE,
            stderr=open(self.log_path, "w"), text=True)
        started = time.time()
        line = self.process.stdout.readline()
        found = re.search(r"serving (http://127\.0\.0\.1:\d+)/", line)
        if not found:
            raise AssertionError(f"the service did not start: {line!r}\n{self.log()}")
        self.base = found.group(1)
        print(f"served: the service with the web edition up in {time.time() - started:.1f} s")

    def log(self):
        with open(self.log_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def results(self):
        """(score, verdict, flags) of each of NAME's results, from the admin command."""
        listing = subprocess.run(
            ["/usr/bin/python3", "-m", "leaderboard.admin", "--db", self.db, "list", "--name", NAME],
            env=self.env, capture_output=True, text=True, check=True).stdout
        rows = [line.split("\t") for line in listing.splitlines() if line.strip()]
        return [(int(row[2]), row[3], row[4]) for row in rows]

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def key(browser, name, kind=None):
    code, text, number = KEYS[name] if name in KEYS else (f"Key{name}", name, ord(name))
    for event in ([kind] if kind else ["keyDown", "keyUp"]):
        params = dict(type=event, code=code, key=text, windowsVirtualKeyCode=number)
        if event == "keyDown" and len(text) == 1:
            params["text"] = text
        browser.send("Input.dispatchKeyEvent", **params)
        # The game looks at the keys once a frame: a press and a release between two frames
        # would be one it never saw.
        browser.pump(0.1)


def settled(browser, state, times=1, seconds=60):
    browser.wait_for(lambda: browser.console.count(f"settled {state}") >= times, seconds,
                     f"settled {state} ({times})")


def main():
    web, game, out = sys.argv[1], sys.argv[2], sys.argv[3]
    os.makedirs(out, exist_ok=True)
    for old in os.listdir(out):
        if old.endswith(".png"):
            os.remove(os.path.join(out, old))
    work = tempfile.mkdtemp(prefix="zv-served-")
    service = Service(os.path.abspath(web), os.path.abspath(game), work)
    browser = Browser()
    step = iter(range(1, 100))

    def shot(what):
        browser.screenshot(os.path.join(out, f"{next(step)}_{what}.png"))

    try:
        # The table's own page leads to the game.
        browser.send("Page.navigate", url=f"{service.base}/cgi/version.pl?prg=Zarkovex&show&type=0")
        browser.wait_for(lambda: browser.evaluate("document.readyState") == "complete", 20,
                         "the table page")
        play = browser.evaluate("(document.querySelector('a.play') || {}).href")
        if play != f"{service.base}/play/":
            raise AssertionError(f"the table links {play!r}, not the game")
        shot("table_links_play")

        # What the page downloads until the main menu, as the network carries it.
        sizes = {}
        browser.send("Network.enable")
        original = browser._handle_event

        def watch(message):
            if message.get("method") == "Network.loadingFinished":
                params = message["params"]
                sizes[params["requestId"]] = params["encodedDataLength"]
            original(message)
        browser._handle_event = watch
        browser.console.clear()
        started = time.time()
        browser.send("Page.navigate", url=play + "?trace")
        browser.wait_for(lambda: browser.evaluate(
            "document.getElementById('start-text').textContent") in START_TEXTS,
            60, "the page's click to start")
        isolated = browser.evaluate("crossOriginIsolated")
        browser.click(400, 300)
        settled(browser, MAIN_MENU)
        seconds = time.time() - started
        print(f"served: main menu {seconds:.1f} s after navigation, {sum(sizes.values())} bytes "
              f"downloaded ({len(sizes)} files), cross-origin isolated: {isolated}")
        browser.send("Network.disable")
        browser._handle_event = original
        shot("main_menu")

        # A game by the keys: the first arrow shows the focus on "Новая игра".
        key(browser, "Down")
        key(browser, "Return")
        browser.wait_console(f"settled {PLAYING}", 30)
        key(browser, "Space", "keyDown")
        for _ in range(3):
            for side in ("Left", "Right"):
                key(browser, side, "keyDown")
                browser.pump(1.0)
                key(browser, side, "keyUp")
        shot("playing")
        key(browser, "Space", "keyUp")
        key(browser, "Escape")
        settled(browser, QUIT_PANEL)
        shot("quit_panel")
        key(browser, "Left")  # from "Нет" to "Да"
        key(browser, "Return")
        settled(browser, NAME_ENTRY)
        shot("game_over")
        for _ in range(20):
            key(browser, "Backspace")
        for letter in NAME:
            key(browser, letter)
        browser.pump(0.5)
        shot("name_typed")
        key(browser, "Return")
        browser.pump(1.5)
        shot("send_question")
        key(browser, "Return")  # the question stands on "Да"

        deadline = time.time() + 30
        while time.time() < deadline and "replay queued" not in service.log():
            browser.pump(0.2)
        shot("sent")
        log = service.log()
        stored = re.search(rf"stored '{NAME}' (\d+)", log)
        if not stored:
            raise AssertionError("the service stored no result from the page:\n" + log[-3000:])
        if "replay queued" not in log:
            raise AssertionError("no replay followed the result:\n" + log[-3000:])
        if not browser.evaluate("document.getElementById('box').hidden"):
            said = browser.evaluate("document.querySelector('#box .text').textContent")
            raise AssertionError(f"the page showed a message box: {said!r}")
        score = int(stored.group(1))
        print(f"served: the service stored {NAME!r} with {score} points and queued its replay")

        deadline = time.time() + 90
        rows = []
        while time.time() < deadline:
            rows = service.results()
            if rows and rows[0][1] not in ("none", "queued"):
                break
            browser.pump(0.5)
        if rows != [(score, "verified", "public")]:
            raise AssertionError(f"the result is {rows}, not verified with {score}:\n"
                                 + service.log()[-3000:])
        judged = re.search(r".*: verified \(.*", service.log())
        print(f"served: the verifier: {judged.group(0).strip() if judged else rows}")

        page = urllib.request.urlopen(
            f"{service.base}/cgi/version.pl?prg=Zarkovex&show&type=0&name={NAME}", timeout=10
        ).read().decode()
        if f"<td>{NAME}</td><td class=\"n\">{score} " not in page:
            raise AssertionError("the world table does not rank the result")
        browser.send("Page.navigate",
                     url=f"{service.base}/cgi/version.pl?prg=Zarkovex&show&type=0&name={NAME}")
        browser.wait_for(lambda: browser.evaluate("document.readyState") == "complete", 20,
                         "the table page")
        shot("table_ranks_it")

        # Opened again: the browser asks for the game's files with its validators and the
        # service answers 304 (the page itself a navigation may fetch anew).
        sizes.clear()
        browser._handle_event = watch
        browser.send("Network.enable")
        before = len(service.log())
        browser.send("Page.navigate", url=play)
        browser.wait_for(lambda: browser.evaluate(
            "document.getElementById('start-text').textContent") in START_TEXTS,
            60, "the page's click to start, again")
        browser.send("Network.disable")
        browser._handle_event = original
        answers = dict(re.findall(r'"GET /play/(\S*)" (\d+)', service.log()[before:]))
        print(f"served: opened again: {answers}, {sum(sizes.values())} bytes downloaded")
        if any(answers.get(name) != "304" for name in ("zvezdolom.js", "zvezdolom.wasm",
                                                         "zvezdolom.data", "zvezdolom.worker.js")):
            raise AssertionError(f"the files were not answered 304 when opened again: {answers}")
        if browser.exceptions:
            raise AssertionError("page exceptions: " + "\n".join(browser.exceptions))
        print(f"served: ok (screenshots in {out})")
    finally:
        browser.close()
        service.close()


if __name__ == "__main__":
    main()
