#!/usr/bin/env bash
# The real program under Xvfb, worked as a new player would: wait out the logo, open every menu
# screen with the mouse, toggle the options and type into the box, apply, look at the high
# scores, clear them, read the help, and leave through the exit confirmation. Screenshots of
# every screen go to the output directory.
# usage: menus_e2e.sh <run dir> <output dir> <config_dump binary>
set -euo pipefail
run_dir=$(cd "$1" && pwd)
out=$2
config_dump=$(realpath "$3")
mkdir -p "$out"
rm -f "$out"/*.png

if [ -z "${ZV_E2E_INNER:-}" ]; then
  export ZV_E2E_INNER=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$run_dir/zvezdolom" "$run_dir/Data" "$run_dir/Sounds" "$work/"
cd "$work"
log="$work/game.log"

export SDL_RENDER_DRIVER=opengl SDL_RENDER_BATCHING=1 SDL_AUDIODRIVER=dummy ZV_TRACE_STATES=1
./zvezdolom >"$log" 2>&1 &
game=$!

fail() {
  echo "FAIL: $*"
  echo "--- game output ---"
  cat "$log"
  kill "$game" 2>/dev/null || true
  exit 1
}

# Waits until the game reports entering state $1.
wait_state() {
  local state=$1 seen=${2:-1}
  for _ in $(seq 1 600); do
    [ "$(grep -c "^state $state\$" "$log")" -ge "$seen" ] && return 0
    kill -0 "$game" 2>/dev/null || fail "the game ended while waiting for state $state"
    sleep 0.1
  done
  fail "state $state never came"
}

wait_state 2
# SDL makes helper windows too: take the one that carries the game's caption.
window=""
for _ in $(seq 1 100); do
  for candidate in $(xdotool search --class zvezdolom 2>/dev/null); do
    [ "$(xdotool getwindowname "$candidate" 2>/dev/null)" = "Звездолом" ] && window=$candidate
  done
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || fail "no window captioned Звездолом"

# The client area on the virtual screen, for the screenshots.
eval "$(xdotool getwindowgeometry --shell "$window")"
shot() {
  timeout 20 import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/$1.png" \
    2>/dev/null || true
}
click() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.15
  xdotool mousemove --window "$window" "$(($1 + 1))" "$2"
  sleep 0.15
  xdotool click 1
  sleep 0.3
}
key() { xdotool key --window "$window" "$1"; sleep 0.3; }

# Clicks (x, y) until the game reports entering `state` for the `seen`-th time: a button may
# still be sliding into place on a slow machine.
click_until() {
  local x=$1 y=$2 state=$3 seen=${4:-1}
  for _ in $(seq 1 20); do
    click "$x" "$y"
    for _ in $(seq 1 20); do
      [ "$(grep -c "^state $state\$" "$log")" -ge "$seen" ] && return 0
      sleep 0.1
    done
  done
  fail "clicking ($x, $y) never led to state $state"
}

sleep 1
shot logo
wait_state 3
sleep 4
shot main_menu

click_until 600 270 6           # Настройки
sleep 3
shot options
click 560 308          # music off
click 560 371          # sound off
xdotool mousemove --window "$window" 500 430
# A Russian layout, as the player would have: the letters then come from real keys.
setxkbmap -layout us,ru 2>/dev/null || true
xdotool type --delay 150 'ЗВЕЗДА 7'
sleep 0.5
shot options_changed
click_until 140 528 3 2         # Применить

sleep 3
click_until 600 330 7           # Рекорды
sleep 3
shot hiscores
click_until 200 500 8           # Очистить
sleep 3
shot clear_confirm
click_until 478 460 7 2         # Да
sleep 2
shot hiscores_cleared
click_until 650 535 3 3         # Назад

sleep 3
click_until 600 390 5           # Помощь
sleep 3
shot help_1
click 560 535; sleep 1; shot help_2
click 560 535; sleep 1; shot help_3
click 560 535; sleep 1; shot help_4
key Escape
wait_state 3 4

sleep 3
key Escape
wait_state 9
sleep 3
shot exit_confirm
# Да: the panel may still be sliding down on a slow machine, so click until the game ends.
for _ in $(seq 1 20); do
  kill -0 "$game" 2>/dev/null || break
  click 478 460 2>/dev/null || true
  for _ in $(seq 1 20); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
  done
done
kill -0 "$game" 2>/dev/null && fail "the game did not end after the exit confirmation"
wait "$game" && code=0 || code=$?
[ "$code" -eq 0 ] || fail "exit code $code"

[ -f Config.cfg ] || fail "no Config.cfg"
"$config_dump" Config.cfg >"$out/config.txt"
grep -q '^2: false$' "$out/config.txt" || fail "music setting not saved: $(cat "$out/config.txt")"
grep -q '^3: false$' "$out/config.txt" || fail "sound setting not saved"
grep -q '^4: ЗВЕЗДА 7' "$out/config.txt" || fail "the typed text was not saved"
echo "menus end to end: ok ($(ls "$out"/*.png | wc -l) screenshots in $out)"
