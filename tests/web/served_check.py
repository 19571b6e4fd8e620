#!/usr/bin/python3
"""The web edition served by the world table, end to end in a real browser: the service started
with --web (SQLite, its verifier on the desktop game), the table page's "Play" followed, the
game's page opened in headless Chromium with the browser's own rule for sound (none before a
gesture), the game started by a key and its sound then running (AudioContext 'running', the level
read through an AnalyserNode); in the settings the full-screen switch turned on and applied
(document.fullscreenElement, Config.cfg's first line); a game started with a gamepad (the Gamepad
API's navigator.getGamepads answered by a scripted pad: no DevTools command plugs a real one) and
played until the ship has lost every life; a name typed, the send question answered with Enter;
the result stored by the service with no online.ini in the browser (the page's own origin), its
replay uploaded and verified by the desktop runner with the same score, the table showing it;
the page opened again getting 304 for the game's files, its Config.cfg (IndexedDB) still holding
the result in the local table, which the high-score screen shows. Prints what the page
downloaded before the main menu (compressed), how long it took, and each step's findings. A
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
from browser import Browser, press  # noqa: E402

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
START_TEXTS = ("Нажмите, чтобы начать", "Click to start")
MAIN_MENU, OPTIONS, HI_SCORES, PLAYING, NAME_ENTRY = 3, 6, 7, 12, 13
SAVES = "/home/web_user/.local/share/zvezdolom"
SETTINGS_BUTTON = (575, 272)
FULL_SCREEN_SWITCH = (504, 249)
APPLY_BUTTON = (204, 531)
# The ship left alone on level 1 loses its lives in two to four minutes of play.
GAME_OVER_SECONDS = 420
# A scripted pad behind the Gamepad API, there from the page's start: SDL finds it when it opens
# its controllers. press(button, down) changes its state and its timestamp, as a real pad does.
SCRIPTED_PAD = """(() => {
  const buttons = () => Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
  const pad = { id: 'Scripted pad', index: 0, connected: true, mapping: 'standard', timestamp: 1,
                axes: [0, 0, 0, 0], buttons: buttons() };
  Object.defineProperty(Navigator.prototype, 'getGamepads', { value: () => [pad] });
  window.scriptedPad = { press(button, down) {
    pad.buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 };
    pad.timestamp += 1; } };
})();"""
PAD_A, PAD_DOWN = 0, 13
# The output of SDL's audio node, tapped: the root mean square of what it played meanwhile.
AUDIO_TAP = """(() => {
  const sdl = Module.SDL2, node = sdl && sdl.audio && sdl.audio.scriptProcessorNode;
  if (!node) return null;
  const analyser = sdl.audioContext.createAnalyser();
  analyser.fftSize = 2048;
  node.connect(analyser);
  window.audioLevel = () => { const samples = new Float32Array(analyser.fftSize);
    analyser.getFloatTimeDomainData(samples);
    return Math.sqrt(samples.reduce((sum, v) => sum + v * v, 0) / samples.length); };
  return sdl.audioContext.state;
})()"""
ALPHABET = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789"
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


def pad(browser, button):
    for down in (True, False):
        browser.evaluate(f"window.scriptedPad.press({button}, {str(down).lower()})")
        browser.pump(0.15)


def decode(line):
    """One line of Config.cfg in the game's 5-bit text code, its padding taken off."""
    bits = "".join(f"{ALPHABET.index(c):05b}" for c in line if c in ALPHABET)
    bits = bits[len(bits) % 8:]  # the code's own padding: zero bits in front
    data = bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))
    return data.decode("cp1251").rstrip("%")


def saved_config(browser):
    """Config.cfg as the page keeps it: the full-screen flag and the local table's rows."""
    text = browser.evaluate(f"""(() => {{ try {{
        return FS.readFile('{SAVES}/Config.cfg', {{ encoding: 'utf8' }}); }}
        catch (e) {{ return null; }} }})()""")
    if not text:
        return None, []
    lines = [decode(line) for line in text.splitlines()]
    table = [(lines[i], lines[i + 1]) for i in range(5, min(len(lines) - 1, 25), 2)]
    return lines[0], table


def open_game(browser, url):
    """Opens the page and waits for its "click to start"; returns the seconds it took."""
    started = time.time()
    browser.console.clear()
    browser.send("Page.navigate", url=url)
    browser.wait_for(lambda: browser.evaluate(
        "document.getElementById('start-text').textContent") in START_TEXTS,
        60, "the page's click to start")
    return started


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
        browser.send("Page.addScriptToEvaluateOnNewDocument", source=SCRIPTED_PAD)
        started = open_game(browser, play + "?trace")
        isolated = browser.evaluate("crossOriginIsolated")
        before = browser.evaluate("Module.SDL2 && Module.SDL2.audioContext ? "
                                  "Module.SDL2.audioContext.state : 'no audio yet'")
        shot("click_to_start")
        key(browser, "Space")  # the first key starts the game, and its sound
        settled(browser, MAIN_MENU)
        seconds = time.time() - started
        print(f"served: main menu {seconds:.1f} s after navigation, {sum(sizes.values())} bytes "
              f"downloaded ({len(sizes)} files), cross-origin isolated: {isolated}")
        browser.send("Network.disable")
        browser._handle_event = original
        state = browser.evaluate(AUDIO_TAP)
        level = 0
        for _ in range(10):
            browser.pump(0.2)
            level = max(level, browser.evaluate("window.audioLevel ? window.audioLevel() : 0"))
        print(f"served: sound before the first key: {before}; after it: AudioContext {state!r}, "
              f"output level (RMS) {level:.4f} in the main menu")
        if before == "running" or state != "running" or level < 1e-3:
            raise AssertionError("the sound did not start with the first key, or plays nothing")
        shot("main_menu")

        # An option changed and applied: full screen, through the browser's full-screen API.
        press(browser, SETTINGS_BUTTON, OPTIONS)
        press(browser, FULL_SCREEN_SWITCH, None)
        browser.pump(0.5)
        shot("settings_full_screen_on")
        press(browser, APPLY_BUTTON, MAIN_MENU)
        browser.pump(1.0)
        full = browser.evaluate("document.fullscreenElement ? document.fullscreenElement.id : null")
        flag, _ = saved_config(browser)
        print(f"served: full screen applied: document.fullscreenElement {full!r}, "
              f"Config.cfg's full-screen line {flag!r}")
        if full != "canvas" or flag != "true":
            raise AssertionError("the full-screen switch did not take the page to full screen")
        shot("main_menu_full_screen")

        # A game started with the pad (its D-pad shows the focus on "Новая игра", A presses it),
        # then left alone until the ship has lost its lives.
        browser.console.clear()
        pad(browser, PAD_DOWN)
        pad(browser, PAD_A)
        settled(browser, PLAYING, seconds=30)
        print("served: the pad's D-pad and A started a game")
        browser.pump(8)
        shot("playing")
        started = time.time()
        settled(browser, NAME_ENTRY, seconds=GAME_OVER_SECONDS)
        print(f"served: game over after {time.time() - started:.0f} s of play: the ship lost "
              f"its lives")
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
        browser.pump(2.0)
        _, table = saved_config(browser)
        if (NAME, str(score)) not in table:
            raise AssertionError(f"the local table does not hold the result: {table}")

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
        # service answers 304 (the page itself a navigation may fetch anew); the saves in
        # IndexedDB still hold the result, and the high-score screen shows it.
        sizes.clear()
        browser._handle_event = watch
        browser.send("Network.enable")
        before = len(service.log())
        open_game(browser, play + "?trace")
        browser.send("Network.disable")
        browser._handle_event = original
        answers = dict(re.findall(r'"GET /play/(\S*)" (\d+)', service.log()[before:]))
        print(f"served: opened again: {answers}, {sum(sizes.values())} bytes downloaded")
        if any(answers.get(name) != "304" for name in ("zvezdolom.js", "zvezdolom.wasm",
                                                         "zvezdolom.data", "zvezdolom.worker.js")):
            raise AssertionError(f"the files were not answered 304 when opened again: {answers}")
        key(browser, "Space")
        settled(browser, MAIN_MENU)
        _, table = saved_config(browser)
        print(f"served: after the reload the local table holds {table[:3]}...")
        if (NAME, str(score)) not in table:
            raise AssertionError(f"the local table lost the result after the reload: {table}")
        browser.console.clear()
        for _ in range(3):  # the first shows the focus on "Новая игра", then two down
            key(browser, "Down")
        key(browser, "Return")
        settled(browser, HI_SCORES, seconds=30)
        browser.pump(1.0)
        shot("reloaded_local_table")
        if browser.exceptions:
            raise AssertionError("page exceptions: " + "\n".join(browser.exceptions))
        print(f"served: ok (screenshots in {out})")
    finally:
        browser.close()
        service.close()


if __name__ == "__main__":
    main()
