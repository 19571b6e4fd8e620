#!/usr/bin/env bash
# The real program and its replay runner meeting hostile files and signals, on SDL's offscreen
# driver (no display needed): nothing the player keeps is lost or written over, nothing hangs,
# and every failure is said and ends with the right exit code.
# usage: probe_e2e.sh <run dir> <replays dir>
set -euo pipefail
run_dir=$(cd "$1" && pwd)
replays=$(cd "$2" && pwd)
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_RENDER_BATCHING=1 ZV_TRACE_STATES=1
root=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$root"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A fresh folder laid out as the game's run folder, the data linked in.
folder() {
  local dir=$root/$1
  mkdir -p "$dir"
  ln -s "$run_dir/zvezdolom" "$run_dir/Data" "$run_dir/Sounds" "$dir/"
  printf 'Language=en\n' >"$dir/language.ini"
  echo "$dir"
}

# Starts the game in folder $1 with the environment assignments in $2; leaves its pid in game.
start() {
  (cd "$1" && exec env $2 ./zvezdolom >"$1/out.txt" 2>"$1/err.txt") &
  game=$!
}

# Waits up to $2 tenths of a second for the game in $1 to report state $3.
reaches() {
  for _ in $(seq 1 "$2"); do
    grep -qx "state $3" "$1/out.txt" 2>/dev/null && return 0
    kill -0 "$game" 2>/dev/null || return 1
    sleep 0.1 # the poll's interval
  done
  return 1
}

# Sends signal $1 to the game and waits up to 10 s; leaves its exit code (or "running") in code.
end_with() {
  kill -s "$1" "$game"
  for _ in $(seq 1 100); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1 # the poll's interval
  done
  if kill -0 "$game" 2>/dev/null; then
    kill -9 "$game"
    code=running
    return
  fi
  wait "$game" && code=0 || code=$?
}

# ---- a lock file that cannot be taken: the game does not run ----
dir=$(folder lock)
mkdir "$dir/Zvezdolom.lock"
code=0
(cd "$dir" && timeout 20 ./zvezdolom >"$dir/out.txt" 2>"$dir/err.txt") || code=$?
[ "$code" -eq 1 ] || fail "lock folder: exit $code"
grep -q 'Zvezdolom.lock' "$dir/err.txt" || fail "lock folder: not said: $(cat "$dir/err.txt")"
grep -q '^state' "$dir/out.txt" && fail "lock folder: the game ran"
echo "lock folder: exit $code: $(head -n 1 "$dir/err.txt")"

# ---- the virtual pad's file: devices refused, a huge file read a little each frame ----
junk=$root/junk.txt
head -c 20000000 /dev/urandom | base64 -w 200 >"$junk"
for pad in /dev/zero /dev/urandom "$junk"; do
  dir=$(folder "pad$(basename "$pad")")
  start "$dir" "ZV_VIRTUAL_PAD=$pad"
  reaches "$dir" 150 3 || fail "pad $pad: the main menu never came"
  end_with TERM
  [ "$code" = 0 ] || fail "pad $pad: after SIGTERM: $code"
  lines=$(wc -l <"$dir/err.txt")
  [ "$lines" -le 25 ] || fail "pad $pad: $lines lines on stderr"
  echo "pad $pad: menu reached, SIGTERM ended it ($code), $lines lines on stderr"
done

# ---- Config.cfg that cannot be read: said, never written over, the session kept beside ----
dir=$(folder unreadable)
mkfifo "$dir/Config.cfg"
start "$dir" ""
reaches "$dir" 150 3 || fail "unreadable Config.cfg: the main menu never came"
end_with TERM
[ "$code" = 0 ] || fail "unreadable Config.cfg: after SIGTERM: $code"
grep -q 'Config.cfg' "$dir/err.txt" || fail "unreadable Config.cfg: not said"
[ -p "$dir/Config.cfg" ] || fail "unreadable Config.cfg: written over"
[ "$(wc -l <"$dir/Config.session.cfg" 2>/dev/null)" = 25 ] ||
  fail "unreadable Config.cfg: the session was not saved beside it"
echo "unreadable Config.cfg: $(head -n 1 "$dir/err.txt")"

# ---- Ctrl+C ends the game as a termination does: Config.cfg saved ----
dir=$(folder sigint)
start "$dir" ""
reaches "$dir" 150 3 || fail "SIGINT: the main menu never came"
end_with INT
[ "$code" = 0 ] || fail "SIGINT: $code"
[ "$(wc -l <"$dir/Config.cfg" 2>/dev/null)" = 25 ] || fail "SIGINT: Config.cfg not saved"
echo "SIGINT: exit $code, Config.cfg saved"

# ---- the replay runner never writes the player's files ----
dir=$root/runner
mkdir -p "$dir/Data"
ln -s "$run_dir/zvezdolom" "$run_dir/Sounds" "$dir/"
ln -s "$run_dir/Data/data.oil" "$dir/Data/"
head -c 1000 "$run_dir/Data/data1.oil" >"$dir/Data/data1.oil"
printf 'the player\x27s own\r\n' >"$dir/Config.cfg"
cp "$dir/Config.cfg" "$root/config.before"
code=0
(cd "$dir" && timeout 60 ./zvezdolom --replay "$replays/level1_complete.txt" \
  >"$dir/out.txt" 2>"$dir/err.txt") || code=$?
[ "$code" -eq 1 ] || fail "runner with a damaged archive: exit $code"
cmp -s "$dir/Config.cfg" "$root/config.before" || fail "runner: Config.cfg was written"
[ -e "$dir/replays" ] && fail "runner: a replays folder was made"
echo "runner with a damaged archive: exit $code, Config.cfg untouched"

# ---- the runner's output lost is a failed run ----
for option in --trace --tick-times; do
  code=0
  (cd "$run_dir" && timeout 120 ./zvezdolom --replay "$replays/level1_complete.txt" \
    "$option" /dev/full >/dev/null 2>"$root/full.txt") || code=$?
  [ "$code" -eq 1 ] || fail "$option /dev/full: exit $code"
  grep -q '/dev/full' "$root/full.txt" || fail "$option /dev/full: not said"
  echo "$option /dev/full: exit $code: $(tail -n 1 "$root/full.txt")"
done

[ "$failures" -eq 0 ] || exit 1
echo "hostile probe: ok"
