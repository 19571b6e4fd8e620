#!/usr/bin/env bash
# The world table service on SQLite and on a throw-away PostgreSQL cluster: submissions a
# second, two web processes over one, the page at 200 000 rows, requests beside 300 slow
# clients (and alone) and beside rank lookups, and the CPU one replay verification costs per
# minute of play.
set -euo pipefail
build="${ZV_BENCH_BUILD:?}"
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cmake --build "$build" --target zvezdolom >&2
/usr/bin/python3 "$root/tools/leaderboard/bench.py" --game "$build/run/zvezdolom" \
  --run-dir "$build/run" --replay "$root/tests/replays/lose_all_lives.txt"
