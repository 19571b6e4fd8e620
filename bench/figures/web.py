#!/usr/bin/python3
"""The web edition as a player gets it from the world table (--web): the bytes the page downloads
before the game's first screen (the logo) as the network carries them (compressed) beside the
files' own size, the seconds from navigation to the main menu (the start cover clicked at once),
the game's ticks a second and the browser's CPU (all of Chromium's processes, in per cent of one
core) in the main menu and in play (level 1, fire held, moving), and the busy level-15 replay
played by the replay runner in the page, drawn on WebGL, as fast as it goes: ticks a second,
the median tick's time and the CPU a second of play at 120 ticks would take. Headless Chromium
with SwiftShader WebGL. The desktop runner NATIVE_GAME says how many ticks the replay plays (the
two builds play the same game). Usage: web.py WEB_DIR BUSY_REPLAY NATIVE_GAME"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
from browser import Browser, Server  # noqa: E402

START_TEXTS = ("Нажмите, чтобы начать", "Click to start")
HERTZ = os.sysconf("SC_CLK_TCK")


def process_tree_cpu(root_pid):
    """CPU seconds of a process and all of its descendants so far."""
    parent, cpu = {}, {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", encoding="ascii", errors="replace") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        parent[int(entry)] = int(fields[1])
        cpu[int(entry)] = (int(fields[11]) + int(fields[12])) / HERTZ
    total = 0.0
    for pid, seconds in cpu.items():
        walk = pid
        while walk in parent and walk != root_pid and walk > 1:
            walk = parent[walk]
        if walk == root_pid:
            total += seconds
    return total


def ticks_and_cpu(browser, seconds=3):
    """Game ticks a second and the browser's CPU in per cent of one core, over `seconds`."""
    t0, s0 = time.time(), browser.evaluate("Module._ZvWebSteps()")
    c0 = process_tree_cpu(browser.process.pid)
    browser.pump(seconds)
    t1, s1 = time.time(), browser.evaluate("Module._ZvWebSteps()")
    c1 = process_tree_cpu(browser.process.pid)
    return (s1 - s0) / (t1 - t0), 100 * (c1 - c0) / (t1 - t0)


def ticks_played(native, replay):
    """The ticks the desktop runner plays of `replay` (to its game over or its end line)."""
    with tempfile.NamedTemporaryFile(suffix=".jsonl") as trace:
        subprocess.run([native, "--replay", replay, "--trace", trace.name], check=True,
                       cwd=os.path.dirname(native), capture_output=True)
        last = trace.read().decode().splitlines()[-1]
    return int(re.match(r'\{"tick":(\d+),"event":"end"', last).group(1))


def busy_replay(web, replay, ticks):
    """The replay runner in the page on `replay` (`ticks` long): ticks a second, the median tick
    in ms and the browser's CPU per cent of one core at 120 ticks a second."""
    site = tempfile.mkdtemp(prefix="zv-webbench-site-")
    for name in os.listdir(web):
        os.symlink(os.path.join(web, name), os.path.join(site, name))
    shutil.copyfile(replay, os.path.join(site, "replay.txt"))
    server = Server(site)
    browser = Browser()
    count = "(() => { try { const b = FS.readFile('/tick-times.txt'); let n = 0; " \
            "for (const c of b) if (c === 10) n++; return n; } catch (e) { return 0; } })()"
    try:
        browser.send("Page.navigate",
                     url=server.url("index.html?replay=replay.txt&shot-every=100000000&tick-times"))
        # From the runner's start to its last tick's line (the file fills in blocks, the last
        # one when the run ends).
        browser.wait_for(lambda: any(line.startswith("replay done") for line in browser.console),
                         60, "the replay started in the page")
        t0, c0 = time.time(), process_tree_cpu(browser.process.pid)
        browser.wait_for(lambda: browser.evaluate(count) >= ticks, 900, "the replay's end")
        t1, c1 = time.time(), process_tree_cpu(browser.process.pid)
        times = [int(v) for v in browser.evaluate(
            "new TextDecoder().decode(FS.readFile('/tick-times.txt'))").split()]
    finally:
        browser.close()
        server.close()
        shutil.rmtree(site, ignore_errors=True)
    return ticks / (t1 - t0), statistics.median(times) / 1000, 100 * (c1 - c0) / ticks * 120


def main():
    web, busy, native = (os.path.abspath(arg) for arg in sys.argv[1:4])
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
        rate, cpu = ticks_and_cpu(browser)
        print(f"web_ticks_per_second_menu: {rate:.0f}")
        print(f"web_menu_cpu_percent: {cpu:.1f}")
        browser.console.clear()
        browser.move(575, 212)
        browser.pump(0.2)
        browser.click(575, 212)
        browser.wait_console("settled 12", 60)
        browser.send("Input.dispatchKeyEvent", type="keyDown", code="Space", key=" ",
                     windowsVirtualKeyCode=32)
        browser.send("Input.dispatchKeyEvent", type="keyDown", code="ArrowLeft", key="ArrowLeft",
                     windowsVirtualKeyCode=37)
        rate, cpu = ticks_and_cpu(browser)
        print(f"web_ticks_per_second_level1_play: {rate:.0f}")
        print(f"web_level1_play_cpu_percent: {cpu:.1f}")
    finally:
        browser.close()
        service.terminate()
        service.wait(20)
    rate, median, cpu = busy_replay(web, busy, ticks_played(native, busy))
    print(f"web_busy_replay_ticks_per_second: {rate:.0f}")
    print(f"web_busy_replay_median_tick_ms: {median:.2f}")
    print(f"web_busy_play_cpu_percent: {cpu:.1f}")


if __name__ == "__main__":
    main()
