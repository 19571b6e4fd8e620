#!/usr/bin/env bash
# The real program under Xvfb, through one game: new game, the level intro, Esc to the quit
# panel, "no" back to the level, Esc and "yes" to game over, a name typed and confirmed with
# Enter, "don't send", back in the menus, and out through the exit confirmation. Screenshots of
# every in-game screen go to the output directory.
# usage: game_e2e.sh <run dir> <output dir>
set -euo pipefail
run_dir=$(cd "$1" && pwd)
out=$2
source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/e2e_lib.sh"
inside_xvfb "$@"
start_game

wait_state 3
sleep 3
click_until 600 210 14          # Новая игра
sleep 5
shot level_intro
wait_state 12
sleep 1
shot level

key Escape
wait_state 0
sleep 3
shot quit_panel
# "Нет" resumes the level without entering it again: a second Esc shows it is running.
click 561 465
sleep 1
key Escape
wait_state 0 2
sleep 3
click_until 491 464 13          # Да
sleep 1
shot game_over
# The name box opens once the panel has arrived (300 frames).
sleep 6
setxkbmap -layout us,ru 2>/dev/null || true
xdotool type --delay 150 'ПИЛОТ'
sleep 0.5
shot name_entry
key Return
sleep 1
shot send_panel
click_until 561 465 3 2         # Не отправлять: a score of 0 misses the table
sleep 3
shot back_in_menu

key Escape
wait_state 9
sleep 3
quit_through_exit_confirmation
echo "game end to end: ok ($(ls "$out"/*.png | wc -l) screenshots in $out)"
