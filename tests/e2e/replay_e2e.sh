#!/usr/bin/env bash
# A best run recorded through the real window under Xvfb and watched again: a new game played with
# the keyboard, given up on the quit panel, a name typed; the result enters the table and its
# replay is saved beside Config.cfg. The table marks the row; a click plays the replay in the
# game's view (photographed) and Esc brings the table back. Then the replay runner plays the saved
# file and must reach the score the table recorded.
# usage: replay_e2e.sh <run dir> <output dir>
set -euo pipefail
run_dir=$(cd "$1" && pwd)
out=$2
source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/e2e_lib.sh"
inside_xvfb "$@"
start_game

hold() { xdotool keydown --window "$window" "$1"; }
release() { xdotool keyup --window "$window" "$1"; }

play_game() {
  local g=$1
  click_until 600 210 14 "$g"  # Начать игру
  wait_state 12 "$g" 200
  hold space
  for _ in 1 2 3 4 5; do
    hold Left; sleep 1.1; release Left
    hold Right; sleep 1.3; release Right
    hold Up; sleep 0.2; release Up
  done
  release space
  key Escape
  wait_state 0 "$g"
  sleep 2.5
  click_until 478 460 13 "$g"  # Да: give up
  sleep 5
  for _ in $(seq 1 20); do key BackSpace; done
  xdotool type --delay 150 'ПОВТОР'
  sleep 0.5
  key Return
  sleep 1.5
  decline_sending "$g"  # Нет: do not send
}

play_until_placed

# The index links the entry to its file: "FILE POINTS NAME".
[ -f replays/index.txt ] || fail "no replays/index.txt"
read -r file points _ < <(sed -n 2p replays/index.txt)
[ -f "replays/$file" ] || fail "the index names a missing file: $(cat replays/index.txt)"
echo "replay of $points points: replays/$file"
sleep 3
shot table_marked

# The row the result took in the default table (1000, 900, .. 100).
row=$(( (1100 - points + 99) / 100 ))
[ "$row" -lt 1 ] && row=1
intros=$(entered 14)
click_until 400 $((180 + 23 * row + 10)) 14 $((intros + 1))
sleep 4
shot playback_intro
wait_state 12 $((g + 1)) 200
sleep 4
shot playback
key Escape
wait_state 7 2
sleep 2
shot table_again

key Escape
wait_state 3 $((g + 1))
sleep 4
click_until 600 510 9          # Выход
sleep 3
quit_through_exit_confirmation
[ -f Config.cfg ] || fail "no Config.cfg: $(ls -la)"
[ "$(wc -l < Config.cfg)" -eq 25 ] || fail "Config.cfg has $(wc -l < Config.cfg) lines"

# The runner plays the saved file to the recorded score.
./zvezdolom --replay "replays/$file" --trace "$out/replay_trace.jsonl" >"$out/runner.txt" 2>&1 ||
  fail "the runner refused the saved replay: $(cat "$out/runner.txt")"
replayed=$(tail -n 1 "$out/replay_trace.jsonl" | sed -n 's/.*"score":\(-\?[0-9]*\).*/\1/p')
[ "$replayed" = "$points" ] || fail "the runner scored $replayed, the table recorded $points"
echo "replay end to end: ok (recorded $points, replayed $replayed; screenshots in $out)"
