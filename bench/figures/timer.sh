#!/usr/bin/env bash
# Frame timer: idle CPU and event spacing at the 120-per-second cap, on the SDL back end.
set -euo pipefail
build="${ZV_BENCH_BUILD:?}"
cmake --build "$build" --target bench_timer >&2
SDL_VIDEODRIVER=offscreen "$build/bench/bench_timer" 4
