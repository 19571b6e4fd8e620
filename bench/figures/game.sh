#!/usr/bin/env bash
# Game ticks, collisions, fill rate and a long soak, all on the real game:
#  - one game tick (logic and headless drawing) over the play of level 1 with fire held, and of
#    level 15 (formations, islands with three cannons, twenty meteorite slots, stations, the
#    mega-station, prizes, bullets), from the replay runner's tick times;
#  - the most sprites on the field during that level 15;
#  - CollideAll over busy fields of 200 and 1000 sprites of the real classes (Google Benchmark);
#  - the busy field's frame on the SDL offscreen renderer against plain quads of the same area
#    and blend modes;
#  - resident memory over 10^6 frames of back-to-back replayed games.
set -euo pipefail
build="${ZV_BENCH_BUILD:?}"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
cmake --build "$build" --target zvezdolom bench_collide bench_fill >&2
run="$build/run"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$run/Data" "$run/Sounds" "$work/"
cd "$work"
replays="$root/tests/replays_levels"
game="$run/zvezdolom"

"$game" --replay "$replays/level1_fire.replay" --trace l1.jsonl --tick-times l1.txt >/dev/null
python3 "$here/game_ticks.py" l1.jsonl l1.txt level1

"$game" --replay "$replays/busy_level15.replay" --trace busy.jsonl --tick-times busy.txt \
  --stats >busy_stats.txt
python3 "$here/game_ticks.py" busy.jsonl busy.txt busy
most=$(sed -n 's/^max_sprites: //p' busy_stats.txt)
echo "game_sprites_busy: $most"

"$build/bench/bench_collide" "$run" --benchmark_repetitions=3 --benchmark_report_aggregates_only \
  --benchmark_format=json 2>/dev/null >collide.json
python3 - collide.json <<'PY'
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") == "median":
        n = b["run_name"].split("/")[1]
        print(f"collide_all_us_n{n}: {b['real_time']:.1f}")
PY

SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=opengl SDL_RENDER_BATCHING=1 SDL_AUDIODRIVER=dummy \
  "$build/bench/bench_fill" "$run" "$most" 200 2>fill.txt
sed -n 's/^fill: /busy frame: /p' fill.txt >&2

# Soak: back-to-back games of the scripted player starting at levels 1..15.
python3 "$root/tests/soak/make_replays.py" soak 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 --end 20000
args=()
for replay in soak/*.replay; do args+=(--replay "$replay"); done
"$game" "${args[@]}" --repeat-frames 1000000 --stats >soak.txt
awk '/^frames:/ { f = $2 } /^max_sprites:/ { m = $2 }
     /^rss_kb_at_100000:/ { a = $2 } /^rss_kb_at_1000000:/ { b = $2 }
     END { print "soak_frames: " f; print "soak_max_sprites: " m;
           printf "soak_rss_kb: %d %d\n", a, b > "/dev/stderr";
           if (a > 0) printf "soak_rss_growth_percent: %.2f\n", (b - a) * 100 / a;
           else print "soak_rss_growth_percent: nan" }' soak.txt
