#!/usr/bin/python3
"""Frames of one replay drawn by the desktop (the runner's --shots: SDL's opengl renderer on
Mesa) and by the browser (the same runner in the page: SDL's opengles2 renderer on Chromium's
WebGL), compared pixel by pixel with ImageMagick. Prints per frame the pixels that differ at all,
those that differ by more than 2 %, and the largest difference; saves both sets and the
difference pictures in OUT_DIR. Usage: frame_compare.py WEB_DIR NATIVE_RUNNER RUN_DIR REPLAY
SHOT_EVERY OUT_DIR"""
import base64
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Server  # noqa: E402


def differing(a, b, fuzz, diff=None):
    """Pixels of a and b that differ by more than `fuzz` (ImageMagick's AE), and the largest
    difference of a channel as a fraction (PAE)."""
    count = subprocess.run(["compare", "-metric", "AE", "-fuzz", fuzz, a, b, diff or "null:"],
                           capture_output=True, text=True).stderr
    peak = subprocess.run(["compare", "-metric", "PAE", a, b, "null:"],
                          capture_output=True, text=True).stderr
    peak_fraction = re.search(r"\(([0-9.e+-]+)\)", peak)
    return int(float(count.split()[0])), float(peak_fraction.group(1)) if peak_fraction else 0.0


def main():
    web, native, run_dir, replay, every, out = sys.argv[1:7]
    native_dir, web_dir = os.path.join(out, "native"), os.path.join(out, "web")
    for folder in (native_dir, web_dir):
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
    subprocess.run([os.path.abspath(native), "--replay", os.path.abspath(replay), "--shots",
                    os.path.abspath(native_dir), "--shot-every", every], cwd=run_dir, check=True,
                   capture_output=True)

    site = tempfile.mkdtemp(prefix="zv-site-")
    for name in os.listdir(web):
        os.symlink(os.path.abspath(os.path.join(web, name)), os.path.join(site, name))
    shutil.copyfile(replay, os.path.join(site, "replay.txt"))
    server = Server(site)
    browser = Browser()
    try:
        browser.send("Page.navigate",
                     url=server.url(f"index.html?replay=replay.txt&shot-every={every}"))
        # The runner hands the thread back to the page now and then (its waits are the page's),
        # so the call returns before the run ends: the frames are counted instead.
        expected = len(os.listdir(native_dir))
        browser.wait_for(lambda: any(line.startswith("replay done") for line in browser.console),
                         60, "the replay started in the page")
        browser.wait_for(lambda: browser.evaluate(
            "FS.readdir('/shots').filter(n => n.endsWith('.png')).length") >= expected,
            600, f"{expected} frames drawn in the page")
        browser.pump(1)
        for name in browser.evaluate("FS.readdir('/shots').filter(n => n.endsWith('.png'))"):
            data = browser.evaluate(f"""(() => {{ const bytes = FS.readFile('/shots/{name}');
                let text = ''; for (let i = 0; i < bytes.length; i += 8192)
                  text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
                return btoa(text); }})()""")
            with open(os.path.join(web_dir, name), "wb") as picture:
                picture.write(base64.b64decode(data))
    finally:
        browser.close()
        server.close()
        shutil.rmtree(site, ignore_errors=True)

    frames = sorted(os.listdir(native_dir))
    missing = [name for name in frames if not os.path.exists(os.path.join(web_dir, name))]
    if missing:
        sys.exit(f"frames: the page drew no {', '.join(missing)}")
    for name in frames:
        a, b = os.path.join(native_dir, name), os.path.join(web_dir, name)
        exact, peak = differing(a, b, "0")
        loose, _ = differing(a, b, "2%", os.path.join(out, "diff_" + name))
        print(f"frame {name}: {exact} pixels differ, {loose} by more than 2 %, "
              f"largest {peak * 100:.1f} %")


if __name__ == "__main__":
    main()
