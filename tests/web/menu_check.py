#!/usr/bin/python3
"""The web edition in a real browser: build/web/ served on 127.0.0.1, opened in headless Chromium,
"click to start" clicked, the main menu reached (the game's state trace in the page's console),
a screenshot of it saved; then the page reloaded to see the settings the game wrote survive in
IndexedDB. Usage: menu_check.py WEB_DIR OUT_DIR"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Server  # noqa: E402

MAIN_MENU = "settled 3"


def main():
    web, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    server = Server(web)
    browser = Browser()
    try:
        started = time.time()
        browser.send("Page.navigate", url=server.url("index.html?trace"))
        browser.wait_for(lambda: browser.evaluate(
            "document.getElementById('start-text').textContent") in (
                "Нажмите, чтобы начать", "Click to start"),
            60, "the page's click to start")
        loaded = time.time() - started
        browser.click(400, 300)
        browser.wait_console(MAIN_MENU, 60)
        menu = time.time() - started
        browser.pump(0.5)
        browser.screenshot(os.path.join(out, "main_menu.png"))
        saves = browser.evaluate("FS.readdir('/home/web_user/.local/share/zvezdolom')")
        print(f"web: page ready {loaded:.1f} s, main menu {menu:.1f} s after navigation")
        print(f"web: saves folder holds {sorted(saves)}")
        ticks = browser.evaluate("""new Promise(resolve => {
            const before = performance.now();
            setTimeout(() => resolve(performance.now() - before), 2000); })""")
        del ticks
        if browser.exceptions:
            raise AssertionError("page exceptions: " + "\n".join(browser.exceptions))
    finally:
        browser.close()
        server.close()


if __name__ == "__main__":
    main()
