# Shared steps of the end-to-end scripts: the real program under Xvfb, followed through its
# state trace, worked with xdotool, photographed with ImageMagick. Every wait on the game is a
# wait on its trace: "state N" on entering a screen, "settled N" once it has slid in, "still N"
# each time it comes to rest again, "took key|char|click|move|close" once a frame showing what an
# input did is on the screen, and "frame N" every 12th frame (the game shows 120 a second).
# The script sourcing this sets run_dir and out (and xvfb_screen for another screen than
# 1024x768), then calls start_game, or launch_game to keep what is already in out.
# shellcheck shell=bash

source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

# Starts the game with an empty output directory.
start_game() {
  mkdir -p "$out"
  rm -f "$out"/*.png
  launch_game
}

# The scratch directory the game runs in (and its log). It goes at exit, and so does whatever
# the script still runs in the background: the game, a window manager. They are waited for
# first: a game ended by the signal still saves Config.cfg into the directory on its way out.
make_work() {
  [ -n "${work:-}" ] && return 0
  work=$(mktemp -d)
  log="$work/game.log"
  trap 'kill $(jobs -p) 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
}

# Starts the game in a fresh working directory and finds its window.
launch_game() {
  make_work
  ln -s "$run_dir/zvezdolom" "$run_dir/Data" "$run_dir/Sounds" "$work/"
  # The checks read Russian captions: the player's setting says Russian whatever the machine's
  # locale, unless the script asks for the locale's say (game_language=locale).
  [ "${game_language:-ru}" = locale ] || printf 'Language=%s\n' "${game_language:-ru}" >"$work/language.ini"
  cd "$work"
  export SDL_RENDER_DRIVER=opengl SDL_RENDER_BATCHING=1 SDL_AUDIODRIVER=dummy ZV_TRACE_STATES=1
  # shellcheck disable=SC2086  # game_env: assignments for the game's environment alone
  env ${game_env:-} ./zvezdolom >"$log" 2>&1 &
  game=$!

  wait_state 2
  # SDL makes helper windows too: take the one that carries the game's caption.
  window=""
  for _ in $(seq 1 100); do
    for candidate in $(xdotool search --class zvezdolom 2>/dev/null); do
      [ "$(xdotool getwindowname "$candidate" 2>/dev/null)" = "${window_title:-Звездолом}" ] &&
        window=$candidate
    done
    [ -n "$window" ] && break
    sleep 0.2 # the poll's interval
  done
  [ -n "$window" ] || fail "no window captioned ${window_title:-Звездолом}"
  # The client area on the virtual screen, for the screenshots.
  eval "$(xdotool getwindowgeometry --shell "$window")"
}

fail() {
  echo "FAIL: $*"
  echo "--- game output (without frames and moves) ---"
  grep -vE '^(frame [0-9]+|took move)$' "$log" | tail -n 200
  kill "$game" 2>/dev/null || true
  exit 1
}

# How often the game has reported entering state $1.
entered() { grep -c "^state $1\$" "$log" || true; }

# How many lines of the trace read exactly $1.
traced() { grep -cxF -- "$1" "$log" || true; }

# Polls `command...` until it succeeds, for at most $1 seconds; fails naming $2 when the time
# runs out or the game ends first.
#   wait_until SECONDS WHAT COMMAND...
wait_until() {
  local seconds=$1 what=$2
  shift 2
  for _ in $(seq 1 $((seconds * 20))); do
    "$@" && return 0
    kill -0 "$game" 2>/dev/null || fail "the game ended while waiting for $what"
    sleep 0.05 # the poll's interval
  done
  fail "$what never came (in $seconds s)"
}

at_least() { [ "$(traced "$1")" -ge "$2" ]; }

# Waits until the trace holds $2 lines reading $1.
wait_traced() { wait_until "${3:-30}" "'$1' (line $2)" at_least "$1" "$2"; }

# The number of the last frame the trace gave (0 before the first).
last_frame() { grep '^frame ' "$log" | tail -n 1 | cut -d' ' -f2 | grep . || echo 0; }

frame_reached() { [ "$(last_frame)" -ge "$1" ]; }

# Waits for the game's frame $1; a slow machine takes longer, the game sees the same.
wait_frame() { wait_until $(($1 / 12 + 30)) "frame $1" frame_reached "$1"; }

# Lets $1 frames pass (120 a second when the machine keeps up).
wait_frames() {
  local target
  target=$(($(last_frame) + $1))
  wait_frame "$target"
}

# The first frame the trace gave after the game's $2-th entry of state $1.
entry_frame() {
  awk -v state="$1" -v seen="$2" '
    $0 == "state " state { entries++ }
    entries >= seen && $1 == "frame" { print $2; exit }' "$log"
}

entry_frame_known() { [ -n "$(entry_frame "$1" "$2")" ]; }

# How often the screen of state $1 has come to rest ("settled" or "still").
rests() { grep -cE "^(settled|still) $1\$" "$log" || true; }

# Waits until the game reports entering state $1 for the $2-th time (default: once), checking
# $3 times (default: 600) a tenth of a second apart.
wait_state() {
  local state=$1 seen=${2:-1} tries=${3:-600}
  for _ in $(seq 1 "$tries"); do
    [ "$(entered "$state")" -ge "$seen" ] && return 0
    kill -0 "$game" 2>/dev/null || fail "the game ended while waiting for state $state"
    sleep 0.1 # the poll's interval
  done
  fail "state $state never came (entry $seen)"
}

# Whether the screen the game entered as its $2-th entry of state $1 has said it stands still
# (the trace prints "settled N" once an entry, when its panel and buttons stop sliding).
settled_after() {
  awk -v state="$1" -v seen="$2" '
    $0 == "state " state { entries++ }
    entries >= seen && $0 == "settled " state { found = 1; exit }
    END { exit !found }' "$log"
}

# Waits until the game has entered state $1 for the $2-th time (default: once) and that screen's
# panel and buttons have stopped sliding: clicks and screenshots then meet the screen at rest.
wait_settled() {
  local state=$1 seen=${2:-1} tries=${3:-600}
  wait_state "$state" "$seen" "$tries"
  for _ in $(seq 1 "$tries"); do
    settled_after "$state" "$seen" && return 0
    kill -0 "$game" 2>/dev/null || fail "the game ended while state $state settled"
    sleep 0.1 # the poll's interval
  done
  fail "state $state never settled (entry $seen)"
}

# Runs `command...` and waits until the screen of state $1 has come to rest once more.
#   rest_after STATE COMMAND...
rest_after() {
  local state=$1 before
  shift
  before=$(rests "$state")
  "$@"
  wait_until 30 "state $state at rest again" rests_above "$state" "$before"
}
rests_above() { [ "$(rests "$1")" -gt "$2" ]; }

shot() {
  timeout 20 import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/$1.png" \
    2>/dev/null || true
}
# Runs `command...` (input sent to the game) and waits until the game has taken $2 more
# inputs of the kind $1 (key, char, click, move) and shown a frame after them.
#   taking KIND COUNT COMMAND...
taking() {
  local line="took $1" count=$2 before
  shift 2
  before=$(traced "$line")
  "$@"
  wait_traced "$line" $((before + count))
}
# A click at (x, y) of the window, sent without waiting: the click may end the game.
press_at() {
  xdotool mousemove --window "$window" "$1" "$2"
  xdotool mousemove --window "$window" "$(($1 + 1))" "$2"
  xdotool click 1
}
click() { taking click 1 press_at "$1" "$2"; }
key() { taking key 1 xdotool key --window "$window" "$1"; }
# Types $1 into the game and waits until it has taken every character.
type_text() {
  taking char $(($(printf '%s' "$1" | iconv -f UTF-8 -t UTF-32LE | wc -c) / 4)) \
    xdotool type --delay 150 "$1"
}
# Empties the name box at game over: more Backspaces than it holds characters, in one go.
clear_name() { taking key 20 xdotool key --window "$window" --repeat 20 --delay 60 BackSpace; }

# Runs `command...` again and again until the game reports entering `state` for the `seen`-th
# time, looking `polls` times a tenth of a second apart after each try, at most `tries` tries:
# a button or panel may still be sliding into place on a slow machine. Fails with `what`.
#   act_until STATE SEEN TRIES POLLS WHAT COMMAND...
act_until() {
  local state=$1 seen=$2 tries=$3 polls=$4 what=$5
  shift 5
  for _ in $(seq 1 "$tries"); do
    "$@"
    for _ in $(seq 1 "$polls"); do
      [ "$(entered "$state")" -ge "$seen" ] && return 0
      sleep 0.1 # the poll's interval
    done
  done
  fail "$what never led to state $state"
}

# Clicks (x, y) until the game reports entering `state` for the `seen`-th time. It clicks
# through `click`, which a script whose points are not the window's (a scaled field) defines
# anew.
click_until() {
  act_until "$3" "${4:-1}" 20 20 "clicking ($1, $2)" click "$1" "$2"
}

# Leaves through the exit confirmation ("Да" may still be sliding down on a slow machine, so
# click until the game ends) and checks that the program ended well.
quit_through_exit_confirmation() {
  for _ in $(seq 1 20); do
    kill -0 "$game" 2>/dev/null || break
    press_at 478 460 2>/dev/null || true
    for _ in $(seq 1 20); do
      kill -0 "$game" 2>/dev/null || break
      sleep 0.1 # the poll's interval
    done
  done
  kill -0 "$game" 2>/dev/null && fail "the game did not end after the exit confirmation"
  wait "$game" && code=0 || code=$?
  [ "$code" -eq 0 ] || fail "exit code $code"
}

# At game over's send question, "Нет" until the game goes on: a placed score brings up the table
# (state 7), any other the main menu (state 3, its entry $1 + 1).
decline_sending() {
  local game_no=$1
  for _ in $(seq 1 20); do
    click 548 460
    for _ in $(seq 1 20); do
      [ "$(entered 7)" -ge 1 ] && return 0
      [ "$(entered 3)" -ge $((game_no + 1)) ] && return 0
      sleep 0.1 # the poll's interval
    done
  done
  fail "the game-over panel's no led nowhere"
}

# From the main menu, plays games with the script's play_game N until one is placed in the
# table: a fresh folder's last entry is 100 points, so a game with a few hits is. A game that
# scored less is played again, up to three times. Leaves the number of games played in g.
play_until_placed() {
  setxkbmap -layout us,ru 2>/dev/null || true
  wait_settled 3
  for g in 1 2 3; do
    play_game "$g"
    [ "$(entered 7)" -ge 1 ] && break
    echo "game $g scored below the table; playing another"
    wait_settled 3 $((g + 1))
  done
  [ "$(entered 7)" -ge 1 ] || fail "no game reached the high-score table"
}
