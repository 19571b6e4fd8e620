#!/usr/bin/python3
"""The web edition in a real browser: build/web/ served on 127.0.0.1, opened in headless Chromium,
"click to start" clicked, the main menu reached (the game's state trace in the page's console);
the language switched in the settings and applied; the page reloaded, and the game coming back
in that language from the language.ini it kept in IndexedDB; F12's picture handed to the
browser's downloads; the game left through the exit question, Config.cfg written back and the
page's "thanks for playing" shown; and in a browser that refuses IndexedDB, the page saying so
and the game reaching its main menu all the same, and a game started there. Ticks a second and
the share of the page's main thread that was busy are measured in the main menu and in play. A screenshot of each step is saved in OUT_DIR. Prints its
figures. Usage: menu_check.py WEB_DIR OUT_DIR"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Server, press  # noqa: E402

SAVES = "/home/web_user/.local/share/zvezdolom"
START_TEXTS = ("Нажмите, чтобы начать", "Click to start")
# Screen states of the trace, and where the buttons of the field are (800x600, English layout).
MAIN_MENU, OPTIONS, EXIT_QUESTION, PLAYING = 3, 6, 9, 12
NEW_GAME_BUTTON = (575, 212)
SETTINGS_BUTTON = (575, 272)
EXIT_BUTTON = (533, 512)
YES_BUTTON = (490, 465)
LANGUAGE_SWITCH = (638, 97)
APPLY_BUTTON = (204, 531)


def start_game(browser, server):
    """Opens the page, clicks its start cover, waits for the main menu; returns the seconds."""
    browser.console.clear()
    started = time.time()
    browser.send("Page.navigate", url=server.url("index.html?trace"))
    browser.wait_for(lambda: browser.evaluate(
        "document.getElementById('start-text').textContent") in START_TEXTS,
        60, "the page's click to start")
    browser.evaluate("Module.savesSynced = () => { window.synced = (window.synced || 0) + 1; }")
    browser.click(400, 300)
    browser.wait_console(f"settled {MAIN_MENU}", 60)
    return time.time() - started


def rates(browser, seconds=3):
    """Game ticks a second and the share of the page's main thread that was busy, over `seconds`."""
    def sample():
        metrics = {m["name"]: m["value"]
                   for m in browser.send("Performance.getMetrics")["metrics"]}
        return time.time(), browser.evaluate("Module._ZvWebSteps()"), metrics["TaskDuration"]
    t0, s0, busy0 = sample()
    browser.pump(seconds)
    t1, s1, busy1 = sample()
    return (s1 - s0) / (t1 - t0), (busy1 - busy0) / (t1 - t0)


def read_save(browser, name):
    return browser.evaluate(f"""(() => {{ try {{
        return FS.readFile('{SAVES}/{name}', {{ encoding: 'utf8' }}); }}
        catch (e) {{ return null; }} }})()""")


def main():
    web, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    server = Server(web)
    browser = Browser()
    try:
        seconds = start_game(browser, server)
        print(f"web: main menu {seconds:.1f} s after navigation")
        browser.send("Performance.enable")
        steps, busy = rates(browser)
        print(f"web: main menu: {steps:.0f} ticks a second, main thread busy {busy * 100:.0f} %")
        browser.screenshot(os.path.join(out, "1_main_menu.png"))

        press(browser, SETTINGS_BUTTON, OPTIONS)
        press(browser, LANGUAGE_SWITCH, None)
        browser.pump(0.5)
        browser.screenshot(os.path.join(out, "2_settings_switched.png"))
        synced = browser.evaluate("window.synced || 0")
        press(browser, APPLY_BUTTON, MAIN_MENU)
        browser.wait_for(lambda: (browser.evaluate("window.synced || 0") > synced), 10,
                         "the saves written back to IndexedDB")
        browser.screenshot(os.path.join(out, "3_main_menu_applied.png"))
        language = read_save(browser, "language.ini")
        print(f"web: language.ini after Apply: {language!r}")
        if not language or "Language=" not in language:
            raise AssertionError("Apply wrote no language.ini")

        # The page reloaded: a new game, the same IndexedDB.
        start_game(browser, server)
        kept = read_save(browser, "language.ini")
        print(f"web: language.ini after reload: {kept!r}")
        browser.pump(0.5)
        browser.screenshot(os.path.join(out, "4_reloaded.png"))
        if kept != language:
            raise AssertionError("language.ini did not survive the reload")

        browser.evaluate("""window.downloads = []; window.pictureBytes = [];
            const make = URL.createObjectURL;
            URL.createObjectURL = blob => { window.pictureBytes.push(blob.size); return make(blob); };
            HTMLAnchorElement.prototype.click = function () { window.downloads.push(this.download); };""")
        browser.key("F12", "F12", 123)
        browser.wait_for(lambda: browser.evaluate("window.downloads.length") > 0, 10,
                         "F12's picture offered as a download")
        size = browser.evaluate("window.pictureBytes[0]")
        print(f"web: F12 downloads {browser.evaluate('window.downloads')}, {size} bytes")
        # A frame not drawn (black) packs into a few kilobytes; the menu into hundreds.
        if size < 50000:
            raise AssertionError(f"F12's picture is {size} bytes: the frame was not drawn")

        synced = browser.evaluate("window.synced || 0")
        press(browser, EXIT_BUTTON, EXIT_QUESTION)
        press(browser, YES_BUTTON, None)
        browser.wait_for(lambda: browser.evaluate(
            "!document.getElementById('start').hidden"), 30, "the page's last frame")
        browser.wait_for(lambda: (browser.evaluate("window.synced || 0") > synced), 10,
                         "Config.cfg written back at the exit")
        browser.screenshot(os.path.join(out, "5_thanks.png"))
        ending = browser.evaluate("document.getElementById('start-text').textContent")
        config = read_save(browser, "Config.cfg") or ""
        print(f"web: after the exit: {ending!r}, Config.cfg of {len(config)} bytes kept")
        if not config:
            raise AssertionError("no Config.cfg after the exit")
        if browser.exceptions:
            raise AssertionError("page exceptions: " + "\n".join(browser.exceptions))
    finally:
        browser.close()

    # A browser that keeps nothing (IndexedDB refused, as private modes and full quotas do),
    # and speaks Russian: the game takes the browser's language as the desktop takes the locale.
    browser = Browser(language="ru")
    try:
        browser.send("Page.addScriptToEvaluateOnNewDocument", source="""
            IDBFactory.prototype.open = function () { throw new DOMException('refused', 'SecurityError'); };""")
        start_game(browser, server)
        cover = browser.evaluate("document.getElementById('start-text').textContent")
        if cover != START_TEXTS[0]:
            raise AssertionError(f"a Russian browser's page says {cover!r}")
        titled = browser.evaluate("document.title")
        print(f"web: a Russian browser: the cover says {cover!r}, the page is titled {titled!r}")
        # The game names its window in its language; in the page that is the document's title.
        if titled != "Звездолом":
            raise AssertionError(f"the game in a Russian browser titled its window {titled!r}")
        said = browser.evaluate("document.getElementById('status').textContent")
        print(f"web: IndexedDB refused: the page said {said!r}, the main menu reached")
        if not said:
            raise AssertionError("the page did not say that nothing is kept")
        browser.screenshot(os.path.join(out, "6_no_storage.png"))

        # A game on level 1, fire held: the speed of play.
        press(browser, NEW_GAME_BUTTON, PLAYING)
        browser.send("Input.dispatchKeyEvent", type="keyDown", code="Space", key=" ",
                     windowsVirtualKeyCode=32)
        browser.send("Performance.enable")
        steps, busy = rates(browser)
        browser.screenshot(os.path.join(out, "7_playing.png"))
        print(f"web: level 1: {steps:.0f} ticks a second, main thread busy {busy * 100:.0f} %")
    finally:
        browser.close()
        server.close()


if __name__ == "__main__":
    main()
