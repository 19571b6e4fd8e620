#!/usr/bin/env bash
# Audio: CPU of mixing and module rendering while the play theme streams and sixteen effects
# overlap, through the real SDL output on the dummy driver (which consumes in real time).
set -euo pipefail
build="${ZV_BENCH_BUILD:?}"
cmake --build "$build" --target bench_audio gamedata >&2
SDL_AUDIODRIVER=dummy "$build/bench/bench_audio" "$build/run" 10
