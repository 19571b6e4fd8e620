#!/usr/bin/env bash
# The real program under Xvfb with a broken installation or a contested folder:
# - every damaged menu archive shows its message in a visible box and, after OK, ends with
#   exit code 1 (never a black window for ever);
# - a second copy started in a running copy's folder says so in a box of its own and ends with
#   exit code 0, leaving the first one running;
# - a save that fails (a directory took Config.cfg's place) is shown in a box before the exit
#   question.
# usage: damage_e2e.sh <run dir>
set -euo pipefail
run_dir=$(cd "$1" && pwd)

source "$(dirname "$0")/xvfb.sh"
inside_xvfb "$@"
source "$(dirname "$0")/boxes.sh"

export SDL_RENDER_DRIVER=opengl SDL_RENDER_BATCHING=1 SDL_AUDIODRIVER=dummy ZV_TRACE_STATES=1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  [ -f "${log:-}" ] && { echo "--- game output ---"; grep -vE '^(frame [0-9]+|took move)$' "$log"; }
  failures=$((failures + 1))
}

# A folder laid out as the installed game, linked to the build's files.
install_game() {
  mkdir -p "$1/Data"
  ln -s "$run_dir/zvezdolom" "$run_dir/Sounds" "$1/"
  ln -s "$run_dir/Data/data.oil" "$run_dir/Data/data1.oil" "$1/Data/"
  # The messages checked below are the Russian ones, whatever the machine's locale.
  printf 'Language=ru\n' >"$1/language.ini"
}

# ---- damaged menu archives ----
size=$(stat -c %s "$run_dir/Data/data.oil")
damage() {
  local dir=$1 how=$2 archive=$1/Data/data.oil
  rm -f "$archive"
  case $how in
    missing) ;;
    no-data-folder) rm -rf "$dir/Data" ;;
    empty) : >"$archive" ;;
    png) cp "$run_dir/../art/data/logo.png" "$archive" ;;
    flipped-signature)
      cp "$run_dir/Data/data.oil" "$archive"
      printf '\xaf' | dd of="$archive" bs=1 seek=41 conv=notrunc status=none ;;
    cut-in-half) head -c $((size / 2)) "$run_dir/Data/data.oil" >"$archive" ;;
  esac
}

for how in missing no-data-folder empty png flipped-signature cut-in-half; do
  dir=$root/$how
  mkdir -p "$dir"
  install_game "$dir"
  damage "$dir" "$how"
  log=$dir/game.log
  seen=$dir/boxes.txt
  : >"$seen"
  (cd "$dir" && exec ./zvezdolom >"$log" 2>&1) &
  game=$!
  if ! answer_boxes "$game" 60 "$seen"; then
    kill "$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
    fail "$how: the game was still running after a minute (boxes: $(tr '\n' ' ' <"$seen"))"
    continue
  fi
  wait "$game" && code=0 || code=$?
  [ "$code" -eq 1 ] || fail "$how: exit code $code, not 1"
  [ -s "$seen" ] || fail "$how: no box was seen on the screen"
  grep -q 'Data/data.oil: ' "$log" || fail "$how: the message does not name Data/data.oil"
  echo "$how: exit $code after boxes: $(tr '\n' ' ' <"$seen")"
done

# ---- a second copy in the same folder ----
dir=$root/two
mkdir -p "$dir"
install_game "$dir"
log=$dir/first.log
(cd "$dir" && exec ./zvezdolom >"$log" 2>&1) &
first=$!
for _ in $(seq 1 300); do
  grep -q '^state 2$' "$log" && break
  sleep 0.1 # the poll's interval
done
grep -q '^state 2$' "$log" || fail "the first copy never showed its logo"
seen=$dir/boxes.txt
: >"$seen"
(cd "$dir" && exec ./zvezdolom >"$dir/second.log" 2>&1) &
second=$!
if answer_boxes "$second" 30 "$seen"; then
  wait "$second" && code=0 || code=$?
  [ "$code" -eq 0 ] || fail "the second copy ended with exit code $code, not 0"
  [ -s "$seen" ] || fail "the second copy showed no box"
  grep -q 'уже запущена' "$dir/second.log" || fail "the second copy did not say why it ends"
  echo "second copy: exit $code after boxes: $(tr '\n' ' ' <"$seen")"
else
  kill "$second" 2>/dev/null || true
  fail "the second copy kept running"
fi
kill -0 "$first" 2>/dev/null || fail "the first copy did not survive the second one"
kill "$first" 2>/dev/null || true
wait "$first" 2>/dev/null || true

# ---- a save that fails ----
# A folder takes Config.cfg's place once the game has started (one there at the start is a file
# that cannot be read: never written over, the session saved beside it).
dir=$root/save
install_game "$dir"
log=$dir/game.log
(cd "$dir" && exec ./zvezdolom >"$log" 2>&1) &
game=$!
# The main menu, once its buttons have slid in.
for _ in $(seq 1 600); do
  grep -q '^settled 3$' "$log" && break
  sleep 0.1 # the poll's interval
done
mkdir -p "$dir/Config.cfg"
window=$(xdotool search --class zvezdolom 2>/dev/null | while read -r w; do
  [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "Звездолом" ] && echo "$w"; done | head -1)
seen=$dir/boxes.txt
: >"$seen"
for _ in $(seq 1 10); do
  xdotool mousemove --window "$window" 575 511
  xdotool mousemove --window "$window" 576 511 click 1  # Выход
  for _ in $(seq 1 20); do
    [ -n "$(list_boxes)" ] && break 2
    sleep 0.1 # the poll's interval
  done
done
answer_boxes "$game" 3 "$seen" || true
grep -q 'Ошибка' "$seen" || fail "the failed save showed no box"
grep -q 'Не удалось сохранить настройки…' "$log" || fail "the failed save was not explained"
for _ in $(seq 1 50); do
  grep -q '^state 9$' "$log" && break
  sleep 0.1 # the poll's interval
done
grep -q '^state 9$' "$log" || fail "the exit question did not follow the box"
[ -d "$dir/Config.cfg" ] || fail "the directory in Config.cfg's place was touched"
kill "$game" 2>/dev/null || true
wait "$game" 2>/dev/null || true
echo "failed save: boxes: $(tr '\n' ' ' <"$seen")"

[ "$failures" -eq 0 ] || exit 1
echo "damaged installations end to end: ok"
