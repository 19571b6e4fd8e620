#!/usr/bin/env bash
# Sprite throughput against SDL's testsprite2 (--use-rendergeometry), side by side in one run:
# same sprite count, 800x600 window, offscreen video, opengl renderer, batching on. Prints the
# ratio of our frames per second to testsprite2's for 100, 1000 and 5000 sprites.
set -euo pipefail
build="${ZV_BENCH_BUILD:?}"
cmake --build "$build" --target bench_sprites >&2
seconds="${ZV_SPRITES_SECONDS:-6}"
export SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=opengl SDL_RENDER_BATCHING=1
testsprite=/usr/libexec/installed-tests/SDL2/testsprite2
for n in 100 1000 5000; do
  # testsprite2 loads its icon from its own directory and prints its rate when interrupted.
  theirs=$(cd "$(dirname "$testsprite")" &&
    { timeout -s INT "$((seconds + 1))" "$testsprite" --renderer opengl --geometry 800x600 \
        --use-rendergeometry mode1 "$n" 2>&1 || true; } |
    sed -n 's/.* \([0-9.]*\) frames per second.*/\1/p' | tail -1)
  ours=$("$build/bench/bench_sprites" "$n" "$seconds" | sed -n 's/^fps: //p')
  echo "sprites_fps_n$n: $ours" >&2
  echo "testsprite2_fps_n$n: $theirs" >&2
  awk -v a="$ours" -v b="$theirs" -v n="$n" \
    'BEGIN { if (b > 0) printf "sprites_vs_testsprite2_n%s: %.3f\n", n, a / b;
             else printf "sprites_vs_testsprite2_n%s: nan\n", n }'
done
