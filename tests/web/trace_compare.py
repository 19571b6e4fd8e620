#!/usr/bin/python3
"""Cross-build trace comparison: every fixture replay (tests/replays/, tests/replays_levels/) and a
long random-play replay, played by the desktop's runner and by the same game built for wasm
(zvezdolom_node.js under node), their JSON-lines traces compared tick by tick. Prints one line a
replay and the first line that differs, if any; exits 1 when any trace differs.
Usage: trace_compare.py NATIVE_RUNNER WASM_RUNNER RUN_DIR WORK_DIR"""
import glob
import os
import random
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
KEYS = [37, 38, 39, 40, 32]  # Left, Up, Right, Down, Space


def random_play(path, seed=20270103, ticks=72000):
    """Ten minutes of a player who holds random keys for random times, seeded: the same file
    every run."""
    chance = random.Random(seed)
    held = set()
    lines = ["zvezdolom-replay 1", f"seed {seed}"]
    tick = 0
    while True:
        tick += chance.randint(1, 90)
        if tick >= ticks:
            break
        key = chance.choice(KEYS)
        if key in held:
            held.discard(key)
            lines.append(f"{tick} up {key}")
        else:
            held.add(key)
            lines.append(f"{tick} down {key}")
    lines.append(f"end {ticks}")
    with open(path, "w", encoding="ascii") as out:
        out.write("\n".join(lines) + "\n")


def trace(command, replay, out, run_dir):
    done = subprocess.run(command + ["--replay", replay, "--trace", out], cwd=run_dir,
                          capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} failed on {replay}: {done.stderr[-2000:]}")
    with open(out, encoding="utf-8") as lines:
        return lines.read().splitlines()


def main():
    native, wasm, run_dir, work = (os.path.abspath(p) for p in sys.argv[1:5])
    os.makedirs(work, exist_ok=True)
    long_replay = os.path.join(work, "random_play.replay")
    random_play(long_replay)
    replays = sorted(glob.glob(os.path.join(ROOT, "tests/replays/*.txt")) +
                     glob.glob(os.path.join(ROOT, "tests/replays_levels/*.replay"))) + [long_replay]
    node = ["node", "--no-experimental-fetch", os.path.abspath(wasm)]
    differing = 0
    for replay in replays:
        name = os.path.basename(replay)
        a = trace([os.path.abspath(native)], replay, os.path.join(work, name + ".native.jsonl"),
                  run_dir)
        b = trace(node, replay, os.path.join(work, name + ".wasm.jsonl"), run_dir)
        first = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), None)
        if first is None and len(a) != len(b):
            first = min(len(a), len(b))
        if first is None:
            print(f"trace {name}: same ({len(a)} lines)")
            continue
        differing += 1
        print(f"trace {name}: DIFFERS at line {first + 1} of {len(a)}/{len(b)}")
        print(f"  native: {a[first] if first < len(a) else '(ended)'}")
        print(f"  wasm:   {b[first] if first < len(b) else '(ended)'}")
    sys.exit(1 if differing else 0)


if __name__ == "__main__":
    main()
