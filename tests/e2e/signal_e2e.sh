#!/usr/bin/env bash
# The real program under Xvfb ended by the system: SIGTERM, then SIGHUP in a second run, each at
# the main menu. The game must end by itself within seconds with exit code 0, having written
# Config.cfg (nothing else writes it in such a run).
# usage: signal_e2e.sh <run dir> <output dir>
set -euo pipefail
run_dir=$(cd "$1" && pwd)
out=$2
source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/e2e_lib.sh"
inside_xvfb "$@"
mkdir -p "$out"

for signal in TERM HUP; do
  if [ -n "${work:-}" ]; then
    cd "$work"
    rm -f zvezdolom Data Sounds Config.cfg
  fi
  launch_game
  wait_state 3
  wait_frames 120
  [ -f Config.cfg ] && fail "Config.cfg written before the signal"
  kill -s "$signal" "$game"
  for _ in $(seq 1 100); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1 # the poll's interval
  done
  kill -0 "$game" 2>/dev/null && fail "SIG$signal: still running after 10 s"
  wait "$game" && code=0 || code=$?
  [ "$code" -eq 0 ] || fail "SIG$signal: exit code $code"
  [ -f Config.cfg ] || fail "SIG$signal: no Config.cfg"
  [ "$(wc -l < Config.cfg)" -eq 25 ] || fail "SIG$signal: Config.cfg has $(wc -l < Config.cfg) lines"
  echo "SIG$signal: ended with 0, Config.cfg saved"
done
echo "signals end to end: ok"
