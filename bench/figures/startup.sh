#!/usr/bin/env bash
# The logo at once: time from exec to the logo screen (its first frame is drawn in the next
# tick), on SDL's offscreen driver and in a real window under Xvfb; the first run and the median
# of the warm runs after it (bench/figures/startup.py).
set -euo pipefail
build="${ZV_BENCH_BUILD:?}"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cmake --build "$build" --target zvezdolom >&2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A folder of its own, so that the Config.cfg the game writes stays out of the build tree.
ln -s "$build/run/Data" "$build/run/Sounds" "$build/run/fonts.conf" "$work/"
cp "$build/run/zvezdolom" "$work/"
SDL_VIDEODRIVER=offscreen python3 "$here/startup.py" "$work/zvezdolom" "$work" 9
xvfb-run -a -s "-screen 0 1024x768x24" env SDL_VIDEODRIVER=x11 \
  python3 "$here/startup.py" "$work/zvezdolom" "$work" 9 first_frame_window |
  sed 's/^first_frame_window_ms_\(.*\):/first_frame_ms_\1_window:/'
