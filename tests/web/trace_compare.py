#!/usr/bin/python3
"""Cross-build trace comparison: every fixture replay (tests/replays/, tests/replays_levels/) and a
long random-play replay, played by the desktop's runner and by the same game built for wasm
(zvezdolom_node.js under node): their JSON-lines traces compared line by line and their tick
hashes (--tick-hashes: every sprite, the score and the generator after every tick) tick by tick.
Prints one line a replay and, where they part, the first differing tick with the trace lines of
that tick from both; exits 1 when anything differs.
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


def play(command, replay, out, run_dir):
    """The replay's trace and tick hashes, as lists of lines."""
    hashes = out + ".ticks"
    done = subprocess.run(command + ["--replay", replay, "--trace", out, "--tick-hashes", hashes],
                          cwd=run_dir, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} failed on {replay}: {done.stderr[-2000:]}")
    with open(out, encoding="utf-8") as lines, open(hashes, encoding="ascii") as ticks:
        return lines.read().splitlines(), ticks.read().splitlines()


def first_difference(a, b):
    first = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), None)
    if first is None and len(a) != len(b):
        first = min(len(a), len(b))
    return first


def lines_of_tick(trace, tick):
    return [line for line in trace if line.startswith(f'{{"tick":{tick},')]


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
        trace_a, ticks_a = play([os.path.abspath(native)], replay,
                                os.path.join(work, name + ".native.jsonl"), run_dir)
        trace_b, ticks_b = play(node, replay, os.path.join(work, name + ".wasm.jsonl"), run_dir)
        tick = first_difference(ticks_a, ticks_b)
        line = first_difference(trace_a, trace_b)
        if tick is None and line is None:
            print(f"trace {name}: same ({len(ticks_a)} ticks, {len(trace_a)} trace lines)")
            continue
        differing += 1
        if tick is not None:
            number = (ticks_a[tick] if tick < len(ticks_a) else ticks_b[tick]).split()[0]
            print(f"trace {name}: DIFFERS from tick {number} on ({len(ticks_a)}/{len(ticks_b)} "
                  f"ticks)")
            print(f"  native: {ticks_a[tick] if tick < len(ticks_a) else '(ended)'}")
            print(f"  wasm:   {ticks_b[tick] if tick < len(ticks_b) else '(ended)'}")
            for side, lines in (("native", trace_a), ("wasm", trace_b)):
                for event in lines_of_tick(lines, number)[:5]:
                    print(f"  {side} trace: {event}")
        if line is not None:
            print(f"trace {name}: trace line {line + 1} of {len(trace_a)}/{len(trace_b)} differs")
            print(f"  native: {trace_a[line] if line < len(trace_a) else '(ended)'}")
            print(f"  wasm:   {trace_b[line] if line < len(trace_b) else '(ended)'}")
    sys.exit(1 if differing else 0)


if __name__ == "__main__":
    main()
