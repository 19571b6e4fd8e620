#!/usr/bin/env python3
"""Writes replay files of a scripted player: fire held (pressed again every few seconds, since a
level's end lets go of every key), weaving left and right with short climbs and dives, all
drawn from a small generator seeded by the level, so the same arguments give the same files.

usage: make_replays.py OUT_DIR LEVEL [LEVEL...] [--end TICKS] [--seed N] [--prefix NAME]
"""
import argparse
import os

SPACE, LEFT, UP, RIGHT, DOWN = 32, 37, 38, 39, 40


class Lcg:
    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self, n):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return (self.state >> 8) % n


def script(level, seed, end):
    rng = Lcg(seed * 7919 + level)
    events = [(0, "down", SPACE)]
    # Fire again every 2 s of play: the level complete screen clears the held keys.
    for tick in range(240, end, 240):
        events.append((tick, "up", SPACE))
        events.append((tick + 1, "down", SPACE))
    tick = 10
    while tick < end - 200:
        key = (LEFT, RIGHT)[rng.next(2)]
        hold = 20 + rng.next(160)
        events.append((tick, "down", key))
        events.append((tick + hold, "up", key))
        if rng.next(4) == 0:
            vertical = (UP, DOWN)[rng.next(2)]
            events.append((tick + 5, "down", vertical))
            events.append((tick + 5 + rng.next(80), "up", vertical))
        tick += hold + 1 + rng.next(30)
    events.sort(key=lambda e: e[0])
    lines = ["zvezdolom-replay 1", f"seed {seed * 1000 + level}"]
    if level != 1:
        lines.append(f"level {level}")
    lines += [f"{t} {kind} {key}" for t, kind, key in events]
    lines.append(f"end {end}")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("levels", type=int, nargs="+")
    parser.add_argument("--end", type=int, default=60000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--prefix", default="scripted")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for level in args.levels:
        path = os.path.join(args.out, f"{args.prefix}_level{level:02d}.replay")
        text = script(level, args.seed, args.end)
        # Rewrite only on change, so a build that depends on the file is not redone.
        old = open(path).read() if os.path.exists(path) else None
        if old != text:
            with open(path, "w") as f:
                f.write(text)


if __name__ == "__main__":
    main()
