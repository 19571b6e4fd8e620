#!/usr/bin/env bash
# Menus against play: the screen pixels a menu frame covers with quads (the costliest menu
# screen) over the median frame of the busy level-15 replay, and the CPU a frame takes at the
# 120-a-second cap on SDL's offscreen driver for the main menu and the high-score table (the
# costlier) and for that busy level, side by side in one run.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib/game_workdir.sh" bench_menu_frames
busy="$root/tests/replays_levels/busy_level15.replay"
"$build/bench/bench_menu_frames" pixels "$busy"
"$build/bench/bench_menu_frames" cpu "$busy" 4
