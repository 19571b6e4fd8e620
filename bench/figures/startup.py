#!/usr/bin/env python3
"""Time from exec to the logo screen: the game started with its state trace on, the clock
stopped when it enters the logo (state 2), whose first frame is drawn in the very next tick.
The first run reads the files from disk as the system has them (cold only after a cache drop);
the runs after it are warm. Prints the median of the warm runs and the first run's figure.

  startup.py GAME RUN_FOLDER [RUNS] [name]   (run where Data/ and Sounds/ are)
"""
import os
import statistics
import subprocess
import sys
import time


def first_frame_ms(game, env):
    start = time.monotonic()
    proc = subprocess.Popen([game], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
    try:
        for line in proc.stdout:
            if line.strip() == b"state 2":
                return (time.monotonic() - start) * 1000
        return float("nan")
    finally:
        proc.kill()
        proc.wait()


def main():
    game, folder = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 9
    name = sys.argv[4] if len(sys.argv) > 4 else "first_frame"
    env = dict(os.environ, ZV_TRACE_STATES="1", SDL_AUDIODRIVER="dummy", HOME=folder,
               XDG_DATA_HOME=os.path.join(folder, "xdg"))
    env.setdefault("SDL_VIDEODRIVER", "offscreen")
    os.chdir(folder)
    times = [first_frame_ms(game, env) for _ in range(runs + 1)]
    print(f"{name}_ms_first_run: {times[0]:.0f}")
    print(f"{name}_ms_warm: {statistics.median(times[1:]):.0f}")


main()
