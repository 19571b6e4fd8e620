#!/usr/bin/python3
"""The web edition as a player gets it from the world table (--web): the bytes the page downloads
before the game's first screen (the logo) as the network carries them (compressed) beside the
files' own size, the seconds from navigation to the main menu (the start cover clicked at once),
and the game's ticks a second in the main menu and in play (level 1, fire held, moving), in
headless Chromium with SwiftShader WebGL. Usage: web.py WEB_DIR"""
import os
import re
import subprocess
import sys
import tempfile
import time

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
from browser import Browser  # noqa: E402

START_TEXTS = ("Нажмите, чтобы начать", "Click to start")


def ticks_per_second(browser, seconds=3):
    t0, s0 = time.time(), browser.evaluate("Module._ZvWebSteps()")
    browser.pump(seconds)
    return (browser.evaluate("Module._ZvWebSteps()") - s0) / (time.time() - t0)


def main():
    web = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="zv-webbench-")
    env = dict(os.environ, PYTHONPATH=os.path.join(ROOT, "tools"))
    service = subprocess.Popen(
        ["/usr/bin/python3", "-m", "leaderboard.server", "--port", "0", "--db",
         os.path.join(work, "s.sqlite"), "--web", web, "--no-access-log"],
        env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    base = re.search(r"serving (http://127\.0\.0\.1:\d+)/", service.stdout.readline()).group(1)
    browser = Browser()
    try:
        sizes = {}
        handle = browser._handle_event

        def watch(message):
            if message.get("method") == "Network.loadingFinished":
                sizes[message["params"]["requestId"]] = message["params"]["encodedDataLength"]
            handle(message)
        browser._handle_event = watch
        browser.send("Network.enable")
        browser.send("Network.setCacheDisabled", cacheDisabled=True)
        started = time.time()
        browser.send("Page.navigate", url=f"{base}/play/?trace")
        browser.wait_for(lambda: browser.evaluate(
            "document.getElementById('start-text').textContent") in START_TEXTS, 60, "the start")
        browser.click(400, 300)
        browser.wait_for(lambda: any(line.startswith("state ") for line in browser.console), 60,
                         "the first screen")
        before_logo = sum(sizes.values())
        browser.wait_console("settled 3", 60)
        menu_seconds = time.time() - started
        browser.send("Network.disable")
        files = sum(os.path.getsize(os.path.join(web, name)) for name in os.listdir(web))
        print(f"web_downloaded_before_logo_mb: {before_logo / 1e6:.2f}")
        print(f"web_files_mb: {files / 1e6:.2f}")
        print(f"web_seconds_to_main_menu: {menu_seconds:.2f}")
        print(f"web_ticks_per_second_menu: {ticks_per_second(browser):.0f}")
        browser.console.clear()
        browser.move(575, 212)
        browser.pump(0.2)
        browser.click(575, 212)
        browser.wait_console("settled 12", 60)
        browser.send("Input.dispatchKeyEvent", type="keyDown", code="Space", key=" ",
                     windowsVirtualKeyCode=32)
        browser.send("Input.dispatchKeyEvent", type="keyDown", code="ArrowLeft", key="ArrowLeft",
                     windowsVirtualKeyCode=37)
        print(f"web_ticks_per_second_level1_play: {ticks_per_second(browser):.0f}")
    finally:
        browser.close()
        service.terminate()
        service.wait(20)


if __name__ == "__main__":
    main()
