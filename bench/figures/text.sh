#!/usr/bin/env bash
# Text: microseconds per frame of the playing HUD (the font set every frame, three texts with a
# changing score) and of a bitmap-font caption, on the headless device (engine work only, no
# pixels), and how many times faster that is than composing each text into a texture of its own
# every frame.
set -euo pipefail
build="${ZV_BENCH_BUILD:?}"
cmake --build "$build" --target bench_text >&2
"$build/bench/bench_text"
