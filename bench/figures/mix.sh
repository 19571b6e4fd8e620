#!/usr/bin/env bash
# The mix at the default volumes, heard through the headless output at the game's pace: the
# menu music's loudness over 30 s of the main menu, and the replayed level 1 with fire held
# (weaving, shooting, explosions): its loudness, true peak, samples at full scale, and the
# music alone against the effects alone. Loudness is EBU R128 integrated (LUFS).
# The same samples are measured again by ffmpeg's ebur128 filter (…_ebur128), and the real
# program's main menu is recorded through SDL's disk audio driver and measured by it too
# (menu_music_lufs_disk).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib/game_workdir.sh" bench_mix_levels zvezdolom
mkdir dump
ZV_MIX_DUMP_DIR="$work/dump" "$build/bench/bench_mix_levels" \
  "$root/tests/replays_levels/level1_fire.replay" 30

# Integrated loudness of raw 16-bit stereo at 44100 Hz, skipping $2 seconds at its start.
ebur128() {
  ffmpeg -nostats -hide_banner -ss "${2:-0}" -f s16le -ar 44100 -ac 2 -i "$1" \
    -af ebur128 -f null - 2>&1 | sed -n 's/^ *I: *\(-\?[0-9.]*\) LUFS$/\1/p' | tail -1
}
if ! command -v ffmpeg >/dev/null; then
  echo "mix: no ffmpeg, the ebur128 figures are left out (bench/run installs it)" >&2
  exit 0
fi
echo "menu_music_lufs_ebur128: $(ebur128 dump/menu.s16)"
echo "play_lufs_ebur128: $(ebur128 dump/play.s16)"
music=$(ebur128 dump/music.s16)
effects=$(ebur128 dump/effects.s16)
echo "play_music_minus_effects_lu_ebur128: $(echo "$music - $effects" | bc -l | xargs printf '%.2f')"

# The program itself in its main menu for 40 s, its sound written by SDL's disk driver; the
# stream starts silent and the music comes in after the logo, so the first 10 s are skipped.
ln -s "$build/run/zvezdolom" .
SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=disk \
  SDL_DISKAUDIOFILE="$work/dump/disk.s16" timeout -k 10 40 ./zvezdolom >/dev/null 2>&1 || true
echo "menu_music_lufs_disk: $(ebur128 dump/disk.s16 10)"
