#!/usr/bin/env bash
# The game's own sin, cos and atan against the C library's: nanoseconds a call and the ratio.
set -euo pipefail
build="${ZV_BENCH_BUILD:?}"
cmake --build "$build" --target bench_exact_math >&2
"$build/bench/bench_exact_math"
