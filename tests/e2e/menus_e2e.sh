#!/usr/bin/env bash
# The real program under Xvfb, worked as a new player would: wait out the logo, open every menu
# screen with the mouse, toggle the options and type into the box, apply, look at the high
# scores, clear them, read the help, and leave through the exit confirmation. On the way, the
# controls screen: two keys bound (one taken from another action), the music slider dragged. Screenshots of
# every screen go to the output directory. Then the program once more with the keyboard alone
# (the mouse never moves): the options and the controls screen, a game, the name picked letter by
# letter with the arrows, the table, and out through the exit confirmation.
# usage: menus_e2e.sh <run dir> <output dir> <config_dump binary>
set -euo pipefail
run_dir=$(cd "$1" && pwd)
out=$2
config_dump=$(realpath "$3")
source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/e2e_lib.sh"
inside_xvfb "$@"
start_game

wait_frame 120
shot logo
wait_settled 3
shot main_menu

click_until 600 270 6           # Настройки
wait_settled 6
shot options
click 560 308          # music off
click 560 371          # sound off
xdotool mousemove --window "$window" 500 430
# A Russian layout, as the player would have: the letters then come from real keys.
setxkbmap -layout us,ru 2>/dev/null || true
type_text 'ЗВЕЗДА 7'
shot options_changed
click_until 686 531 20          # Управление
wait_settled 20
shot controls
click 490 304                   # Огонь, the second key
key k
click 360 304                   # Огонь, the first key: W moves here from "up", with a note
key w
taking move 1 xdotool mousemove --window "$window" 630 390
xdotool mousedown 1 # the music knob
# The widgets take one move in 10 ms: each move waits for the one before and a frame more.
for x in 600 560 520 480 467; do
  taking move 1 xdotool mousemove --window "$window" "$x" 390
  wait_frames 2
done
taking click 1 xdotool mouseup 1
shot controls_changed
key Escape
wait_state 6 2
click_until 140 528 3 2         # Применить

wait_settled 3 2
click_until 600 330 7           # Рекорды
wait_settled 7
shot hiscores
click_until 200 500 8           # Очистить
wait_settled 8
shot clear_confirm
click_until 478 460 7 2         # Да
wait_settled 7 2
shot hiscores_cleared
click_until 650 535 3 3         # Назад

wait_settled 3 3
click_until 600 390 5           # Помощь
wait_settled 5
shot help_1
click 560 535; shot help_2
click 560 535; shot help_3
click 560 535; shot help_4
key Escape
wait_settled 3 4
key Escape
wait_settled 9
shot exit_confirm
quit_through_exit_confirmation

[ -f Config.cfg ] || fail "no Config.cfg"
"$config_dump" Config.cfg >"$out/config.txt"
grep -q '^2: false$' "$out/config.txt" || fail "music setting not saved: $(cat "$out/config.txt")"
grep -q '^3: false$' "$out/config.txt" || fail "sound setting not saved"
grep -q '^4: ЗВЕЗДА 7' "$out/config.txt" || fail "the typed text was not saved"
grep -q '^Fire=W, K$' controls.ini || fail "the rebound keys were not saved: $(cat controls.ini)"
grep -q '^Up=Up$' controls.ini || fail "W was not taken from up: $(cat controls.ini)"
grep -q '^MusicVolume=50$' controls.ini || fail "the music volume was not saved"
echo "menus end to end: ok ($(ls "$out"/*.png | wc -l) screenshots in $out)"

# ---- the keyboard alone ----
echo "menus with the mouse: ok; now the keyboard alone"
keys() {
  for k in "$@"; do key "$k"; done
}
rm -f controls.ini zvezdolom Data Sounds  # Space fires again; the links are made anew
launch_game
wait_settled 3
key Down                        # the first arrow shows the focus on "Новая игра"
shot kb_main_menu
keys Down Return                # Настройки
wait_settled 6
shot kb_options
keys Down Return                # from the text box down to Управление
wait_settled 20
keys Down Down
shot kb_controls
key Escape
wait_state 6 2
key Escape
wait_settled 3 2

hold() { xdotool keydown --window "$window" "$1"; }
# A placed score brings up the table (state 7), any other the main menu again.
after_the_question() { [ "$(entered 7)" -ge 1 ] || [ "$(entered 3)" -ge $(($1 + 2)) ]; }
release() { xdotool keyup --window "$window" "$1"; }
for g in 1 2 3; do
  key Return                    # Новая игра, where the focus starts
  wait_state 12 "$g" 200
  hold space
  for _ in 1 2 3 4 5; do
    hold Left; wait_frames 144; release Left
    hold Right; wait_frames 144; release Right
  done
  release space
  key Escape
  wait_settled 0 "$g"
  shot kb_quit_panel
  keys Left Return              # from "Нет" to "Да"
  wait_settled 13 "$g"
  clear_name
  keys Up Up Right Up           # "БА", picked with the arrows
  shot kb_name_picked
  rest_after 13 key Return      # the send question slides in
  shot kb_send_question
  key Escape                    # "Нет" (the frame stands on "Да": Enter would send)
  wait_until 30 "the table or the main menu" after_the_question "$g"
  [ "$(entered 7)" -ge 1 ] && break
  wait_settled 3 $((g + 2))
done
[ "$(entered 7)" -ge 1 ] || fail "no game by the keys reached the high-score table"
wait_settled 7
shot kb_hiscores
key Escape
wait_settled 3 $((g + 2))
key Escape
wait_settled 9
shot kb_exit_confirm
key Left
xdotool key --window "$window" Return # "Да": the game ends, no frame follows
for _ in $(seq 1 50); do
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1 # the poll's interval
done
kill -0 "$game" 2>/dev/null && fail "the keys did not end the game"
wait "$game" && code=0 || code=$?
[ "$code" -eq 0 ] || fail "exit code $code"
[ -f Config.cfg ] || fail "no Config.cfg"
"$config_dump" Config.cfg >"$out/kb_config.txt"
grep -qE '^(6|8|10|12|14|16|18|20|22|24): БА$' "$out/kb_config.txt" ||
  fail "the picked name is not in the table of Config.cfg: $(cat "$out/kb_config.txt")"
echo "menus and a game by the keyboard alone: ok"
