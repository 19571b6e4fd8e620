#!/usr/bin/env bash
# Back-to-back games of the replays in a folder, played headless by the sanitized program until
# FRAMES game ticks have run; fails on any sanitizer report, a non-zero exit or too few frames.
# usage: soak.sh <sanitized zvezdolom> <run dir with Data/ and Sounds/> <replay dir> <frames>
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
binary=$(realpath "$1")
run_dir=$(cd "$2" && pwd)
replays=$(cd "$3" && pwd)
frames=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$run_dir/Data" "$run_dir/Sounds" "$work/"
cd "$work"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
args=()
for replay in "$replays"/*.replay; do args+=(--replay "$replay"); done
start=$(date +%s)
status=0
"$binary" "${args[@]}" --repeat-frames "$frames" --stats >stats.txt 2>errors.txt || status=$?
echo "soak: ${#args[@]} arguments, $(($(date +%s) - start)) s, exit $status"
cat stats.txt
if [ "$status" -ne 0 ] || grep -qE 'Sanitizer|runtime error:' errors.txt; then
  echo "FAIL: sanitizer report or exit $status"
  head -c 20000 errors.txt
  exit 1
fi
played=$(sed -n 's/^frames: //p' stats.txt | tail -1)
[ "${played:-0}" -ge "$frames" ] || { echo "FAIL: only ${played:-0} frames"; exit 1; }
echo "soak: ok, $played frames"
