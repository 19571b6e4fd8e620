#!/usr/bin/env bash
# Image archive: time to load Data/data1.oil and create its textures on the headless device,
# divided by the time libpng alone decodes the same pictures (both measured in this run).
# Without the game's archive a generated one of about 8 MB of PNG pictures is used.
set -euo pipefail
build="${ZV_BENCH_BUILD:?}"
cmake --build "$build" --target bench_archive >&2
cmake --build "$build" --target data_pictures >&2 || echo "archive.sh: no game archive built" >&2
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
"$build/bench/bench_archive" "$build/run/Data/data1.oil"
