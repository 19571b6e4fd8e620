#!/usr/bin/env bash
# Sprite throughput against SDL's testsprite2 (--use-rendergeometry), side by side in one run:
# same sprite count, 800x600 window, offscreen video, opengl renderer, batching on. Prints the
# ratio of our frames per second to testsprite2's for 100, 1000 and 5000 sprites.
# Each count runs in the order theirs, ours, ours, theirs and compares the best rate of each
# side: the order keeps a machine settling during the run from favouring either, and the best
# of two drops a run slowed by a neighbour on this shared machine.
set -euo pipefail
build="${ZV_BENCH_BUILD:?}"
cmake --build "$build" --target bench_sprites >&2
seconds="${ZV_SPRITES_SECONDS:-6}"
export SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=opengl SDL_RENDER_BATCHING=1
testsprite=/usr/libexec/installed-tests/SDL2/testsprite2

theirs() {
  # testsprite2 loads its icon from its own directory and prints its rate when interrupted.
  (cd "$(dirname "$testsprite")" &&
    { timeout -s INT "$((seconds + 1))" "$testsprite" --renderer opengl --geometry 800x600 \
        --use-rendergeometry mode1 "$1" 2>&1 || true; } |
    sed -n 's/.* \([0-9.]*\) frames per second.*/\1/p' | tail -1)
}
ours() {
  "$build/bench/bench_sprites" "$1" "$seconds" | sed -n 's/^fps: //p'
}

for n in 100 1000 5000; do
  t1=$(theirs "$n")
  o1=$(ours "$n")
  o2=$(ours "$n")
  t2=$(theirs "$n")
  echo "sprites_fps_n$n: $o1 $o2" >&2
  echo "testsprite2_fps_n$n: $t1 $t2" >&2
  awk -v o1="$o1" -v o2="$o2" -v t1="$t1" -v t2="$t2" -v n="$n" \
    'BEGIN { o = o1 > o2 ? o1 : o2; t = t1 > t2 ? t1 : t2;
             if (t > 0) printf "sprites_vs_testsprite2_n%s: %.3f\n", n, o / t;
             else printf "sprites_vs_testsprite2_n%s: nan\n", n }'
done
