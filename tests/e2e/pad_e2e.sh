#!/usr/bin/env bash
# The whole game by a game controller alone, on the real program under Xvfb: SDL's virtual pad,
# worked through the file ZV_VIRTUAL_PAD names (the mouse and the keyboard are never touched).
# The options (the sound switched off, applied), a game (flown and fired, left through the quit
# panel), the name picked letter by letter with the D-pad, the high-score table, and out through
# the exit confirmation. Checks the states the game reports, Config.cfg and the exit code;
# screenshots go to the output directory.
# usage: pad_e2e.sh <run dir> <output dir> <config_dump binary>
set -euo pipefail
run_dir=$(cd "$1" && pwd)
out=$2
config_dump=$(realpath "$3")
source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/e2e_lib.sh"
inside_xvfb "$@"

make_work
pad_file="$work/pad"
: >"$pad_file"
game_env="ZV_VIRTUAL_PAD=$pad_file"
start_game
# SDL hands pad events only to a program whose window has the keyboard focus.
xdotool windowfocus --sync "$window" 2>/dev/null || true

# One command a line, in SDL's names: "button a 1", "axis leftx -32768".
pad() { echo "$*" >>"$pad_file"; }
# A press and its release, sent without waiting.
press() {
  pad button "$1" 1
  pad button "$1" 0
}
# Presses each button and waits until the game has taken it (the menus see a key's release).
tap() {
  for b in "$@"; do
    taking key 1 press "$b"
  done
}
# Presses `button` until the game reports entering `state` for the `seen`-th time: a panel may
# still be sliding in and take no press yet.
tap_until() {
  act_until "$2" "${3:-1}" 30 5 "pressing $1" press "$1"
}
# Says how far the script got, with the seconds since it began: the log shows where time goes.
step() { echo "[${SECONDS}s] $*"; }
padlog() { grep -c 'virtual pad' "$log" || true; }

wait_settled 3
step "main menu"
grep -q 'virtual pad' "$log" && fail "the virtual pad did not start"
tap dpdown                      # shows the focus on "Новая игра"
tap dpdown                      # Настройки
shot pad_main_menu
tap_until a 6
wait_settled 6
step options
tap dpup                        # from the text box up to the sound switch
tap a                           # sound off
shot pad_options
tap dpdown dpdown dpleft dpleft # the text box, Управление, Отмена, Применить
tap_until a 3 2

# A new game: "Новая игра" has the focus when the menu comes back.
wait_settled 3 2
hit_table=0
for g in 1 2 3; do
  tap_until a 14 "$g"            # the level's caption, then play
  step "level $g"
  wait_state 12 "$g"
  step "game $g"
  # Fire held, the stick swung left and right: 12 s, longer for each game that scored too little
  # (a busy machine draws fewer frames, and the enemies come by frames).
  pad button a 1
  for _ in $(seq 1 $((5 * g))); do
    pad axis leftx -32768; wait_frames 144
    pad axis leftx 32767; wait_frames 144
  done
  pad axis leftx 0
  pad button a 0
  tap_until start 0 "$g"        # the quit panel
  wait_settled 0 "$g"
  step "quit panel"
  shot pad_quit_panel
  tap dpleft                    # from "Нет" to "Да"
  tap_until a 13 "$g"
  step "game over"
  # The panel slides in, rests, then shows the score and the name box.
  wait_settled 13 "$g"
  if [ "$g" = 1 ]; then
    tap dpup dpup dpright dpup  # "БА"; later games keep it
  fi
  shot pad_name_picked
  rest_after 13 tap a           # the name taken; the send question slides in
  shot pad_send_question
  tap b                         # "Нет" (the frame stands on "Да": A would send)
  for _ in $(seq 1 50); do
    [ "$(entered 7)" -ge 1 ] && break
    [ "$(entered 3)" -ge $((g + 2)) ] && break
    sleep 0.1 # the poll's interval
  done
  [ "$(entered 7)" -ge 1 ] && { hit_table=1; break; }
  [ "$(entered 3)" -ge $((g + 2)) ] || fail "the send question's no led nowhere"
  echo "game $g scored below the table; playing another"
  wait_settled 3 $((g + 2))
done
[ "$hit_table" = 1 ] || fail "no game by the pad reached the high-score table"
wait_settled 7
step "high scores"
shot pad_hiscores
tap_until b 3 $((g + 2))        # back to the main menu
wait_settled 3 $((g + 2))
tap_until b 9                   # the exit confirmation
wait_settled 9
step "exit confirmation"
shot pad_exit_confirm
tap dpleft                      # from "Нет" to "Да"
for _ in $(seq 1 30); do
  kill -0 "$game" 2>/dev/null || break
  press a # "Да": the game ends, no frame follows
  sleep 0.2 # the poll's interval
done
kill -0 "$game" 2>/dev/null && fail "the pad did not end the game"
wait "$game" && code=0 || code=$?
[ "$code" -eq 0 ] || fail "exit code $code"
[ "$(padlog)" -eq 0 ] || fail "the pad's lines were not all taken: $(grep 'virtual pad' "$log")"

[ -f Config.cfg ] || fail "no Config.cfg"
"$config_dump" Config.cfg >"$out/pad_config.txt"
grep -q '^3: false$' "$out/pad_config.txt" || fail "sound switched off by the pad not saved"
grep -qE '^(6|8|10|12|14|16|18|20|22|24): БА$' "$out/pad_config.txt" ||
  fail "the picked name is not in the table of Config.cfg: $(cat "$out/pad_config.txt")"
echo "the whole game by the pad alone: ok ($g game(s), screenshots in $out)"
