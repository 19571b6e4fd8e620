#!/usr/bin/env python3
"""Tick figures of one replayed game from its trace and tick times (one microsecond value a
line, line i for tick i), over the ticks in play (state 12) of the game's first level, from the
level's start to its end. Prints `game_tick_us_median_<NAME>: V` and `game_tick_us_p99_<NAME>: V`;
on stderr, what the level held and the same figures for the ticks from the mega-station's
arrival to the level's end, when one came.

usage: game_ticks.py TRACE TICK_TIMES NAME
"""
import json
import sys


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


def main():
    trace, times_file, name = sys.argv[1:4]
    events = [json.loads(line) for line in open(trace)]
    times = [float(line) for line in open(times_file) if line.strip()]
    states = [e for e in events if e["event"] == "state"]
    start = next(e["tick"] for e in states if e["state"] == 12)
    end = next((e["tick"] for e in states if e["tick"] > start), len(times))
    chosen = times[start:end]
    if not chosen:
        sys.exit("game_ticks: no ticks in play")
    kinds = {}
    for e in events:
        if e["event"] == "spawn" and start <= e["tick"] < end:
            kinds[e["kind"]] = kinds.get(e["kind"], 0) + 1
    setup = next((e for e in events if e["event"] == "setup"), {})
    print(f"{name}: ticks {start}..{end - 1}, level {setup.get('level')}, meteorite slots "
          f"{setup.get('ContentSlots')}, island cannons {setup.get('IslandCannonCount')}, "
          f"spawns {kinds}, max {max(chosen):.0f} us", file=sys.stderr)
    mega = [e["tick"] for e in events if e.get("kind") == "megastation" and start <= e["tick"] < end]
    if mega:
        late = times[mega[0]:end]
        print(f"{name}: from the mega-station (tick {mega[0]}) on: median "
              f"{percentile(late, 0.5):.1f} us, p99 {percentile(late, 0.99):.1f} us",
              file=sys.stderr)
    print(f"game_tick_us_median_{name}: {percentile(chosen, 0.5):.1f}")
    print(f"game_tick_us_p99_{name}: {percentile(chosen, 0.99):.1f}")


if __name__ == "__main__":
    main()
