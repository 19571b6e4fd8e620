#!/usr/bin/env bash
# The mix at the default volumes, heard through the headless output at the game's pace: the
# menu music's loudness over 30 s of the main menu, and the replayed level 1 with fire held
# (weaving, shooting, explosions): its loudness, true peak, samples at full scale, and the
# music alone against the effects alone. Loudness is EBU R128 integrated (LUFS).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib/game_workdir.sh" bench_mix_levels
"$build/bench/bench_mix_levels" "$root/tests/replays_levels/level1_fire.replay" 30
