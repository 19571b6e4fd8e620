#!/usr/bin/env bash
# Full screen under a real window manager (openbox in Xvfb, a 16:9 screen), or with no window
# manager at all when the third argument is "bare": switched on in the options, the 800x600 field fills the screen's height with black bars left and right, and the
# buttons answer where they are drawn; switched off again, the window is 800x600 and answers as
# before. Screenshots go to the output directory.
# usage: fullscreen_e2e.sh <run dir> <output dir> [bare]
set -euo pipefail
run_dir=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
screen_w=1280 screen_h=720
bare=${3:-}

source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/e2e_lib.sh"
xvfb_screen=${screen_w}x${screen_h}x24
inside_xvfb "$@"

make_work
if [ "$bare" != bare ]; then
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  # Beside the sanitizer's tests on a few cores openbox once took more than 10 s to start.
  for _ in $(seq 1 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1 # the poll's interval
  done
  xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' ||
    { echo "FAIL: no openbox"; cat "$work/openbox.log"; exit 1; }
fi
name=${bare:+bare_}

# The output directory is shared with other scripts: their screenshots stay.
launch_game
wait_settled 3

# Where the field is on the screen: its origin and scale (in hundredths), set by `place`.
field_x=0 field_y=0 scale=100
place() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  local w=$WIDTH h=$HEIGHT
  if [ $((w * 600)) -le $((h * 800)) ]; then scale=$((w * 100 / 800)); else scale=$((h * 100 / 600)); fi
  field_x=$((X + (w - 800 * scale / 100) / 2))
  field_y=$((Y + (h - 600 * scale / 100) / 2))
}
# A click at the point (x, y) of the field, wherever the field is on the screen.
press_on_field() {
  local sx=$((field_x + $1 * scale / 100)) sy=$((field_y + $2 * scale / 100))
  xdotool mousemove "$sx" "$sy"
  xdotool mousemove "$((sx + 1))" "$sy"
  xdotool click 1
}
click() { taking click 1 press_on_field "$1" "$2"; }
# Waits until the window is $1 x $2 and the game has drawn a few frames at that size; leaves
# the field's place set.
window_is() {
  wait_until 20 "a window of $1x$2" window_size "$1" "$2"
  wait_frames 24
  place
}
window_size() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  [ "$WIDTH" -eq "$1" ] && [ "$HEIGHT" -eq "$2" ]
}
# Largest channel value in a rectangle of the screenshot $1 (0..255).
brightest() {
  convert "$1" -crop "$2" +repage -colorspace gray -format '%[fx:int(255*maxima)]' info:
}

place
click_until 600 270 6            # Настройки
wait_settled 6
click 550 251                    # Режим экрана: полный
click_until 140 528 3 2          # Применить
window_is "$screen_w" "$screen_h"
import -window root "$out/${name}fullscreen.png"
bar=$(((screen_w - 800 * screen_h / 600) / 2))
[ "$(brightest "$out/${name}fullscreen.png" "$((bar - 4))x${screen_h}+0+0")" -eq 0 ] ||
  fail "the left bar is not black"
[ "$(brightest "$out/${name}fullscreen.png" "$((bar - 4))x${screen_h}+$((screen_w - bar + 4))+0")" -eq 0 ] ||
  fail "the right bar is not black"
[ "$(brightest "$out/${name}fullscreen.png" "$((screen_w - 2 * bar))x${screen_h}+${bar}+0")" -gt 0 ] ||
  fail "the field is not drawn"
[ "$field_x" -eq "$bar" ] || fail "the field starts at x $field_x, not $bar"
click_until 600 330 7            # Рекорды, where it is drawn on the scaled field
wait_settled 7
import -window root "$out/${name}fullscreen_hiscores.png"
click_until 650 535 3 3          # Назад
wait_settled 3 3
click_until 600 270 6 2          # Настройки
wait_settled 6 2
click 550 251                    # Режим экрана: окно
click_until 140 528 3 4          # Применить
window_is 800 600
import -window root -crop "800x600+${X}+${Y}" +repage "$out/${name}windowed_again.png"
wait_settled 3 4
click_until 600 330 7 2          # Рекорды in the window
echo "full screen ${bare:-under openbox} end to end: ok (screenshots in $out)"
