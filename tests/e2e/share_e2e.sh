#!/usr/bin/env bash
# The exit promotion screen on the real program under Xvfb: a wdata folder made here (pictures
# written by Python's standard library), the way out through the exit confirmation, clicks
# while the countdown runs (the exit refuses, the shortcut button opens its web address through
# a fake xdg-open), the exit once it has run out (exit code 0; play.url opens, the Windows
# launcher beside it never runs). Then the same without wdata:
# "yes" ends the program at once. Screenshots go to the output directory.
# usage: share_e2e.sh <run dir> <output dir>
set -euo pipefail
run_dir=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/e2e_lib.sh"
inside_xvfb "$@"

make_work
seconds=8
python3 - "$work/wdata" "$seconds" <<'PY'
import os, struct, sys, zlib

folder, seconds = sys.argv[1], sys.argv[2]
os.makedirs(folder, exist_ok=True)

def png(name, width, height, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width))
                    for y in range(height))
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    with open(os.path.join(folder, name), "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))

def button(base):
    # A plate with a lighter border and a stripe, so that the picture reads as a button.
    def pixel(x, y, w, h):
        if x < 4 or y < 4 or x >= w - 4 or y >= h - 4:
            return tuple(min(255, c + 90) for c in base)
        if h // 2 - 3 <= y <= h // 2 + 3 and w // 4 <= x < 3 * w // 4:
            return (240, 240, 240)
        return base
    return pixel

# The background: a night-blue gradient with a frame.
png("back.png", 800, 600, lambda x, y: (30, 20, 60) if x < 8 or y < 8 or x > 791 or y > 591
    else (10, 10 + y // 12, 40 + y // 5))
for name, base in (("site", (20, 130, 40)), ("site_hot", (200, 170, 20))):
    png(name + ".png", 240, 70, lambda x, y, b=button(base): b(x, y, 240, 70))
for name, base in (("exit", (170, 30, 30)), ("exit_hot", (240, 110, 30)),
                   ("exit_off", (90, 90, 90))):
    png(name + ".png", 180, 60, lambda x, y, b=button(base): b(x, y, 180, 60))
with open(os.path.join(folder, "site.url"), "w", newline="\r\n") as f:
    f.write("[InternetShortcut]\nURL=http://127.0.0.1/promotion?from=zvezdolom\n")
# One shortcut button at (280, 150), the exit at (310, 470), the countdown in the middle.
definition = [
    "2", "wdata\\back.png",
    "280 150 240 70", "280 150 240 70", "wdata\\site.png", "wdata\\site_hot.png",
    "wdata\\site.url",
    "310 470 180 60", "310 470 180 60", "310 470 180 60",
    "wdata\\exit.png", "wdata\\exit_hot.png", "wdata\\exit_off.png",
    "400 330", seconds, "255 200 40", "FALSE",
]
with open(os.path.join(folder, "config.ini"), "w", newline="\r\n") as f:
    f.write("\n".join("  " + line if i == 2 else line for i, line in enumerate(definition)) + "\n")
PY

# A fake xdg-open first in PATH records what the game asks the desktop to open.
mkdir -p "$work/bin"
cat >"$work/bin/xdg-open" <<SH
#!/bin/sh
printf '%s\n' "\$1" >>"$work/opened.log"
SH
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"
# play.url opens at the end; the Windows launcher beside it must never run.
printf '[InternetShortcut]\r\nURL=http://127.0.0.1/play\r\n' >"$work/play.url"
mkdir -p "$work/fscommand"
printf '#!/bin/sh\ntouch "%s/launcher_ran"\n' "$work" >"$work/fscommand/wgame.exe"
chmod +x "$work/fscommand/wgame.exe"

start_game
wait_settled 3
key Escape
wait_settled 9
click_until 478 460 19          # Да
wait_frames 120
shot promotion_countdown
kill -0 "$game" 2>/dev/null || fail "the game ended although the promotion screen has content"

click 400 505                   # the exit, while the countdown runs
click 60 60                     # nowhere
wait_frames 120
kill -0 "$game" 2>/dev/null || fail "a click during the countdown ended the game"
[ ! -s "$work/opened.log" ] || fail "something was opened: $(cat "$work/opened.log")"
click 400 185                   # the shortcut button
for _ in $(seq 1 50); do [ -s "$work/opened.log" ] && break; sleep 0.1; done # the poll's interval
[ "$(cat "$work/opened.log" 2>/dev/null)" = "http://127.0.0.1/promotion?from=zvezdolom" ] ||
  fail "the shortcut button opened '$(cat "$work/opened.log" 2>/dev/null)'"
shot promotion_hover_shortcut
taking move 1 xdotool mousemove --window "$window" 401 505
shot promotion_hover_exit_counting

# The countdown lasts (seconds - 1) * 100 frames; the exit works once it is over.
wait_frames $((seconds * 100))
shot promotion_ready
started=$(date +%s)
while kill -0 "$game" 2>/dev/null; do
  [ $(($(date +%s) - started)) -lt 120 ] || fail "the exit never closed the game"
  # The window may already be gone while the program is still on its way out.
  press_at 400 500 2>/dev/null || true
  sleep 0.5 # the poll's interval
done
wait "$game" && code=0 || code=$?
[ "$code" -eq 0 ] || fail "exit code $code after the promotion screen"
for _ in $(seq 1 50); do [ "$(wc -l <"$work/opened.log")" -ge 2 ] && break; sleep 0.1; done # the poll's interval
[ "$(cat "$work/opened.log")" = "http://127.0.0.1/promotion?from=zvezdolom
http://127.0.0.1/play" ] || fail "opened at the end: $(cat "$work/opened.log")"
# A launcher the game started would be on its own by now: nothing to poll for what must not come.
sleep 0.5
[ ! -e "$work/launcher_ran" ] || fail "fscommand/wgame.exe was started"

# Without wdata, "yes" ends the program at once.
rm -rf "$work/wdata"
rm -f "$work/zvezdolom" "$work/Data" "$work/Sounds"
launch_game
wait_settled 3
key Escape
wait_settled 9
quit_through_exit_confirmation
[ "$(entered 19)" -eq 1 ] || fail "the game did not go through the exit screen"
echo "promotion screen end to end: ok ($(ls "$out"/promotion_*.png | wc -l) screenshots in $out)"
