#!/usr/bin/env bash
# The web edition served by the world table (bench/figures/web.py) beside the desktop game in the
# same run: the main menu and the busy level-15 replay at the 120-a-second cap on SDL's offscreen
# driver (bench_menu_frames cpu: CPU in per cent of one core, frames a second), the same replay
# played by the desktop runner as fast as it goes, drawing every frame (ticks a second, median
# tick), and the web figures with their ratios to these. Left out when build/web/ has not been
# built (bash scripts/web). CPU figures on a shared machine move with its load: printed first.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
if [ ! -f "$root/build/web/index.html" ]; then
  echo "bench: build/web/ not built (bash scripts/web); web figures left out" >&2
  exit 0
fi
source "$root/bench/lib/game_workdir.sh" bench_menu_frames zvezdolom
busy="$root/tests/replays_levels/busy_level15.replay"
echo "web_machine_load: $(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 min), $(nproc) processors"
"$build/bench/bench_menu_frames" cpu "$busy" 4 >bench.txt 2>bench.err
{
  sed -n -e 's/^menu_cpu_percent_main:/native_menu_cpu_percent:/p' \
    -e 's/^busy_play_cpu_percent:/native_busy_play_cpu_percent:/p' bench.txt
  sed -n -e 's/^menu_cpu_percent_main: .*(\([0-9.]*\) frames a second)/native_ticks_per_second_menu: \1/p' \
    -e 's/^busy_play_frames_per_second:/native_ticks_per_second_busy_play:/p' bench.err
  # As the page's runner plays it: every frame drawn, one picture saved.
  start=$(date +%s.%N)
  "$build/run/zvezdolom" --replay "$busy" --shots shots --shot-every 100000000 \
    --tick-times ticks.txt >/dev/null
  end=$(date +%s.%N)
  sort -n ticks.txt | awk -v start="$start" -v end="$end" '{ t[NR] = $1 } END {
    printf "native_busy_replay_ticks_per_second: %.0f\n", NR / (end - start);
    printf "native_busy_replay_median_tick_ms: %.2f\n", t[int((NR + 1) / 2)] / 1000 }'
} | tee native.txt
/usr/bin/python3 "$root/bench/figures/web.py" "$root/build/web" "$busy" "$build/run/zvezdolom" \
  | tee web.txt
# Ratios of the two builds, measured in this run.
awk '{ sub(/:$/, "", $1); value[$1] = $2 }
  END { n = split("menu_cpu_percent busy_play_cpu_percent busy_replay_ticks_per_second", names, " ")
        for (i = 1; i <= n; i++) if (value["native_" names[i]] > 0)
          printf "web_%s_vs_native: %.2f\n", names[i], value["web_" names[i]] / value["native_" names[i]] }' \
  native.txt web.txt
