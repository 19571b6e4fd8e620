#!/usr/bin/env bash
# Menus against play, offscreen and in a real window:
#  - the screen pixels a menu frame covers with quads (the costliest menu screen) over the median
#    frame of the busy level-15 replay;
#  - the CPU a frame takes at the 120-a-second cap for every menu screen and that busy level, on
#    SDL's offscreen driver and in a real window under Xvfb (what a player's window costs; the
#    offscreen figures read lower), and in that window on two processors (taskset -c 0,1);
#  - resident memory in the menus and in play, and its growth over 50 rounds of
#    menu -> game -> game over -> menu, in the window (SDL's offscreen driver grows the driver's
#    memory frame after frame, which a window never shows);
#  - the same CPU figures with the game full screen on a 1920x1080 X screen, and their ratio to
#    the 800x600 window's (the field is drawn at its own size and scaled once);
#  - the peer, Chromium B.S.U., in its menu in the same kind of window, when it is installed.
# Figures with a goal carry it (bench/lib/goals.awk).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib/game_workdir.sh" bench_menu_frames
busy="$root/tests/replays_levels/busy_level15.replay"
bench="$build/bench/bench_menu_frames"
{
  "$bench" pixels "$busy"
  "$bench" cpu "$busy" 4
  xvfb-run -a -s "-screen 0 1024x768x24" env ZV_BENCH_WINDOW=1 ROOT="$root" BENCH="$bench" \
    BUSY="$busy" bash -c '
      set -euo pipefail
      "$BENCH" cpu "$BUSY" 4 | sed "s/^\([a-z_]*\):/\1_window:/"
      taskset -c 0,1 "$BENCH" cpu "$BUSY" 3 | sed -n "s/^frames_per_second_least:/frames_per_second_least_two_cores_window:/p"
      "$BENCH" memory "$BUSY" 50 | sed "s/^\([a-z_]*\):/\1_window:/"
      python3 "$ROOT/bench/lib/peer.py" 5 | sed "s/^\([a-z_]*\):/\1_window:/"'
  xvfb-run -a -s "-screen 0 1920x1080x24" env ZV_BENCH_WINDOW=1 ZV_BENCH_FULL_SCREEN=1 \
    "$bench" cpu "$busy" 4 | sed "s/^\([a-z_]*\):/\1_full_screen:/"
} >figures.txt
cat figures.txt
# Ratios to the peer, measured in the same run.
awk '/^menu_cpu_percent_main_window:/ { ours = $2 } /^peer_menu_cpu_percent_window:/ { peer = $2 }
     /^rss_menu_mb_window:/ { menu = $2 } /^rss_play_mb_window:/ { play = $2 }
     /^peer_rss_menu_mb_window:/ { peerRss = $2 }
     /^menu_cpu_percent_window:/ { menuWindow = $2 }
     /^busy_play_cpu_percent_window:/ { playWindow = $2 }
     /^menu_cpu_percent_full_screen:/ { menuFull = $2 }
     /^busy_play_cpu_percent_full_screen:/ { playFull = $2 }
     END { if (peer > 0) printf "menu_cpu_vs_peer_window: %.3f\n", ours / peer;
           if (peerRss > 0) { printf "rss_menu_vs_peer_window: %.3f\n", menu / peerRss;
                              printf "rss_play_vs_peer_window: %.3f\n", play / peerRss }
           if (menuWindow > 0) printf "menu_cpu_full_screen_vs_window: %.3f\n", menuFull / menuWindow;
           if (playWindow > 0) printf "busy_play_cpu_full_screen_vs_window: %.3f\n", playFull / playWindow }' figures.txt
