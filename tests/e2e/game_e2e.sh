#!/usr/bin/env bash
# A game of the real program under Xvfb, played as a player would: start a new game, watch the
# level intro, steer and fire, open the quit panel and go back to play, open it again and give
# up, type a name on the game-over screen, decline to send it, and find the name on the
# high-score table and in Config.cfg. The result's replay is kept beside Config.cfg: the table
# marks the row, a click plays the replay in the game's view and Esc brings the table back; then
# the replay runner plays the saved file and must reach the score the table recorded.
# Screenshots go to the output directory.
# usage: game_e2e.sh <run dir> <output dir> <config_dump binary>
set -euo pipefail
run_dir=$(cd "$1" && pwd)
out=$2
config_dump=$(realpath "$3")
source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/e2e_lib.sh"
inside_xvfb "$@"
start_game

hold() { xdotool keydown --window "$window" "$1"; }
release() { xdotool keyup --window "$window" "$1"; }

# One game, the $1-th of this run: intro, play, the quit panel twice, game over with a name.
play_game() {
  local g=$1
  click_until 600 210 14 "$g"  # Начать игру
  # The level caption shows from about 4.5 s to 6 s into the intro.
  local intro
  intro=$(entered 14)
  wait_until 10 "a frame of the intro" entry_frame_known 14 "$intro"
  intro=$(entry_frame 14 "$intro")
  wait_frame $((intro + 576))
  shot intro
  wait_frame $((intro + 672))
  shot intro_caption
  wait_state 12 "$g" 200

  # Fire and weave for a while.
  hold space
  for round in 1 2 3 4 5 6; do
    hold Left; wait_frames 144; release Left
    hold Up; wait_frames 48; release Up
    hold Right; wait_frames 144; release Right
    hold Down; wait_frames 36; release Down
    [ "$round" -eq 2 ] && shot play
  done
  shot play_later
  release space

  key Escape
  wait_settled 0 $((2 * g - 1))
  shot quit_panel
  click 548 460                # Нет: back to the level, where it stood
  wait_frames 120
  [ "$(entered 13)" -eq $((g - 1)) ] || fail "the quit panel's no ended the game"
  hold space; wait_frames 240; release space
  shot play_resumed
  key Escape
  wait_settled 0 $((2 * g))
  click_until 478 460 13 "$g"  # Да: give up
  # The game-over panel slides in, then asks for a name.
  wait_settled 13 "$g"
  shot game_over
  clear_name
  type_text 'ПИЛОТ 5'
  shot name_typed
  rest_after 13 key Return     # the send question slides in
  shot send_question
  decline_sending "$g"
}

play_until_placed
wait_settled 7
shot hiscores

# The index links the entry to its replay file: "FILE POINTS NAME".
[ -f replays/index.txt ] || fail "no replays/index.txt"
read -r file points _ < <(sed -n 2p replays/index.txt)
[ -f "replays/$file" ] || fail "the index names a missing file: $(cat replays/index.txt)"
echo "replay of $points points: replays/$file"

# The row the result took in the default table (1000, 900, .. 100): a click plays it.
row=$(( (1100 - points + 99) / 100 ))
[ "$row" -lt 1 ] && row=1
intros=$(entered 14)
click_until 400 $((180 + 23 * row + 10)) 14 $((intros + 1))
wait_until 10 "a frame of the replay's intro" entry_frame_known 14 $((intros + 1))
wait_frame $(($(entry_frame 14 $((intros + 1))) + 480))
shot playback_intro
wait_state 12 $((g + 1)) 200
wait_frames 240
shot playback
key Escape
wait_settled 7 2
shot table_again

key Escape
wait_settled 3 $((g + 1))
# The exit button writes Config.cfg (Esc would leave without writing it).
click_until 600 510 9          # Выход
quit_through_exit_confirmation

# The expected order of screens: intro, play, quit panel twice, game over, the table, the
# replay's intro and play, the table again.
states=$(sed -n 's/^state \([0-9]*\)$/\1/p' "$log" | tr '\n' ' ')
echo "states: $states"
case " $states" in
  *" 14 12 0 "*"0 13 7 14 12 7 "*) ;;
  *) fail "unexpected order of states: $states" ;;
esac

[ -f Config.cfg ] || fail "no Config.cfg"
"$config_dump" Config.cfg >"$out/config.txt"
[ "$(grep -c '^[0-9]*:' "$out/config.txt")" -eq 25 ] ||
  fail "Config.cfg has not its 25 lines: $(cat "$out/config.txt")"
# Line 5 is the last name typed; lines 6, 8, .. 24 are the table's names.
grep -qE '^(6|8|10|12|14|16|18|20|22|24): ПИЛОТ 5$' "$out/config.txt" ||
  fail "the name is not in the table of Config.cfg: $(cat "$out/config.txt")"

# The runner plays the saved file to the recorded score.
./zvezdolom --replay "replays/$file" --trace "$out/replay_trace.jsonl" >"$out/runner.txt" 2>&1 ||
  fail "the runner refused the saved replay: $(cat "$out/runner.txt")"
replayed=$(tail -n 1 "$out/replay_trace.jsonl" | sed -n 's/.*"score":\(-\?[0-9]*\).*/\1/p')
[ "$replayed" = "$points" ] || fail "the runner scored $replayed, the table recorded $points"
echo "game end to end: ok (recorded $points, replayed $replayed; $(ls "$out"/*.png | wc -l) screenshots in $out)"
