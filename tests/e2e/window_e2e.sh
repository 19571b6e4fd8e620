#!/usr/bin/env bash
# The real program and the window system, under Xvfb without the X server's core fonts:
# - with no display to open (DISPLAY unset, or naming no server) the game says why, naming the
#   drivers it tried, and ends with exit code 1 within seconds;
# - message boxes read in Russian: the pixels of a box of its own (a second copy) and of one
#   over the main window (a broken installation), read back by OCR, hold their text; Return
#   answers the first, a click on its button the second;
# - the window's close box (a real WM_DELETE_WINDOW) asks the exit question in the menus and
#   opens the quit panel in a level, and never ends the game there.
# Screenshots of both boxes and both screens go to the output directory.
# usage: window_e2e.sh <run dir> <output dir>
set -euo pipefail
run_dir=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
here=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
source "$here/e2e_lib.sh"
source "$here/boxes.sh"
inside_xvfb "$@"
rm -f "$out"/*.png "$out"/*.txt
make_work

# A folder laid out as the installed game.
install_game() {
  mkdir -p "$1"
  ln -s "$run_dir/zvezdolom" "$run_dir/Data" "$run_dir/Sounds" "$1/"
}

# ---- no display ----
for case in unset absent; do
  dir=$work/nodisplay-$case
  install_game "$dir"
  display_env=(-u DISPLAY)
  [ "$case" = absent ] && display_env=(DISPLAY=:199)
  start=$(date +%s)
  code=0
  (cd "$dir" && env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "${display_env[@]}" \
    timeout 30 ./zvezdolom >"$dir/out.txt" 2>&1) || code=$?
  took=$(($(date +%s) - start))
  [ "$code" -eq 1 ] || { cat "$dir/out.txt"; fail "no display ($case): exit code $code"; }
  [ "$took" -le 10 ] || fail "no display ($case): ended after $took s"
  grep -q 'Cannot open the game window: no display could be opened (x11 (DISPLAY' "$dir/out.txt" ||
    { cat "$dir/out.txt"; fail "no display ($case): no reason on stderr"; }
  echo "no display ($case): exit $code after ${took}s: $(grep 'Cannot open' "$dir/out.txt")"
done

export SDL_RENDER_DRIVER=opengl SDL_RENDER_BATCHING=1 SDL_AUDIODRIVER=dummy ZV_TRACE_STATES=1

# Waits for the first box of the screen; prints its id.
first_box() {
  local id name
  for _ in $(seq 1 150); do
    read -r id name < <(list_boxes) || true
    [ -n "${id:-}" ] && { echo "$id"; return 0; }
    sleep 0.2 # the poll's interval
  done
  return 1
}

# The box's picture read back as Russian text (enlarged: the letters are some 10 pixels high).
read_box() {
  local id=$1 name=$2
  import -window "$id" "$out/$name.png"
  convert "$out/$name.png" -scale 300% "$work/$name-big.png"
  tesseract "$work/$name-big.png" stdout -l rus --psm 6 2>/dev/null | tee "$out/$name.txt"
}

# ---- a box of its own, answered by Return ----
launch_game
wait_state 3
second=$work/second
mkdir -p "$second"
(cd "$work" && exec ./zvezdolom >"$second/out.txt" 2>&1) &
copy=$!
box=$(first_box) || fail "the second copy showed no box"
text=$(read_box "$box" box_own)
grep -q 'уже запущена' <<<"$text" || fail "the box of its own does not read right: $text"
xdotool windowfocus --sync "$box" key Return
code=0
timeout 10 tail --pid="$copy" -f /dev/null || fail "Return did not answer the box"
wait "$copy" || code=$?
[ "$code" -eq 0 ] || fail "second copy: exit code $code"
echo "box of its own: read '$(head -1 "$out/box_own.txt")', answered by Return"

# ---- the close box, in the menus and in a level ----
send_close() {
  /usr/bin/python3 - "$window" <<'PY'
import sys
from Xlib import X, display
from Xlib.protocol import event
d = display.Display()
w = d.create_resource_object("window", int(sys.argv[1]))
protocols = d.intern_atom("WM_PROTOCOLS")
message = event.ClientMessage(window=w, client_type=protocols,
                              data=(32, [d.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
w.send_event(message, event_mask=X.NoEventMask)
# A round trip, not a flush: a client that leaves at once may take its request with it (on a
# loaded machine the close box then never reached the game).
d.sync()
PY
}
close_box() { taking close 1 send_close; }
close_box
wait_settled 9
shot close_box_menu
key Escape
wait_settled 3 2
click_until 600 210 14  # Начать игру
wait_state 12 1 200
close_box
wait_settled 0
shot close_box_level
close_box
wait_frames 120
kill -0 "$game" 2>/dev/null || fail "the close box ended the game in the quit panel"
[ "$(entered 0)" -eq 1 ] || fail "the quit panel was entered again"
echo "close box: exit question in the menus, quit panel in a level"
kill "$game"
wait "$game" 2>/dev/null || true

# ---- a box over the main window, answered by a click on its button ----
broken=$work/broken
mkdir -p "$broken/Data"
ln -s "$run_dir/zvezdolom" "$run_dir/Sounds" "$broken/"
ln -s "$run_dir/Data/data1.oil" "$broken/Data/"
# The Russian game whatever this machine's locale says.
printf 'Language=ru\n' >"$broken/language.ini"
log=$broken/game.log
(cd "$broken" && exec ./zvezdolom >"$log" 2>&1) &
game=$!
# The archive reader's own English box comes first: Return answers it.
text=""
for _ in 1 2 3; do
  box=$(first_box) || fail "the broken installation showed no Russian box"
  # A box paints itself in its own loop, outside the game's frames and trace.
  sleep 0.5
  import -window root "$out/box_over_window_screen.png"
  text=$(read_box "$box" box_over_window)
  grep -q 'установлена не полностью' <<<"$text" && break
  xdotool windowfocus --sync "$box" key Return
  box_gone "$box" || fail "Return did not answer the archive reader's box"
done
grep -q 'установлена не полностью' <<<"$text" || fail "the box over the window reads: $text"
eval "$(xdotool getwindowgeometry --shell "$box")"
# OK sits at the right of the footer, 16 pixels in, 88 wide, 26 high, 10 above the bottom.
# The box's own loop, outside the game's trace, sees the pointer arrive over OK.
xdotool mousemove --window "$box" $((WIDTH - 60)) $((HEIGHT - 23))
sleep 0.2
xdotool mousemove --window "$box" $((WIDTH - 59)) $((HEIGHT - 23))
sleep 0.2
xdotool click 1
code=0
timeout 10 tail --pid="$game" -f /dev/null || fail "a click on OK did not answer the box"
wait "$game" || code=$?
[ "$code" -eq 1 ] || fail "broken installation: exit code $code"
echo "box over the window: read '$(head -1 "$out/box_over_window.txt")', answered by a click"
echo "PASS"
