#!/usr/bin/env python3
"""Plays a scripted game from each of the given start levels and checks its trace: every
formation's shape, ship types and grades are within the limits the level's set-up gave (ship
type 0 alone while the set-up leaves the type count at 0), and every score change has a known
cause and an allowed value.

usage: check_levels.py ZVEZDOLOM RUN_DIR MAKE_REPLAYS LEVEL [LEVEL...]
"""
import json
import os
import subprocess
import sys
import tempfile

SHIP_VALUES = {50, 100, 150, 200}
ALLOWED = {
    "enemy": SHIP_VALUES,
    "ram": {2 * v for v in SHIP_VALUES},
    "shield": SHIP_VALUES,
    "station": {500},
    "megastation": {1000},
    "cannon": {30},
    "money": set(range(70)),
}


def check(trace, start_level):
    faults = []
    setup = None
    counts = {"formations": 0, "scores": 0}
    for line in open(trace):
        e = json.loads(line)
        where = f"level {start_level} start, tick {e['tick']}"
        if e["event"] == "setup":
            setup = e
        elif e["event"] == "spawn" and e["kind"] == "formation":
            counts["formations"] += 1
            if setup is None:
                faults.append(f"{where}: formation before any set-up")
                continue
            level = setup["level"]
            if not 0 <= e["shape"] < setup["FormationCount"]:
                faults.append(f"{where}: level {level} shape {e['shape']}")
            types = range(max(1, setup["ShipTypeCount"]))
            for m in e["members"]:
                if m["type"] not in types:
                    faults.append(f"{where}: level {level} ship type {m['type']}")
                if not 0 <= m["grade"] < setup["GradeCount"]:
                    faults.append(f"{where}: level {level} grade {m['grade']}")
            if level == 3 and any(m["type"] != 0 for m in e["members"]):
                faults.append(f"{where}: level 3 with a ship type other than 0")
        elif e["event"] == "score":
            counts["scores"] += 1
            if e["delta"] not in ALLOWED.get(e["cause"], ()):
                faults.append(f"{where}: score {e['delta']} for {e['cause']!r}")
    return faults, counts


def main():
    game, run_dir, make_replays = (os.path.abspath(p) for p in sys.argv[1:4])
    levels = sys.argv[4:]
    faults = []
    with tempfile.TemporaryDirectory() as work:
        for name in ("Data", "Sounds"):
            os.symlink(os.path.join(os.path.abspath(run_dir), name), os.path.join(work, name))
        subprocess.run([sys.executable, make_replays, work, *levels, "--end", "12000",
                        "--prefix", "levels"], check=True)
        for level in levels:
            replay = os.path.join(work, f"levels_level{int(level):02d}.replay")
            trace = os.path.join(work, f"level{level}.jsonl")
            subprocess.run([game, "--replay", replay, "--trace", trace], cwd=work, check=True,
                           stdout=subprocess.DEVNULL)
            found, counts = check(trace, int(level))
            print(f"level {level}: {counts['formations']} formations, {counts['scores']} score "
                  f"changes, {len(found)} faults")
            if counts["formations"] == 0:
                found.append(f"level {level}: no formation came")
            faults += found
    for fault in faults[:50]:
        print("FAULT:", fault)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
