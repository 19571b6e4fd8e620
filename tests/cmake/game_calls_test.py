#!/usr/bin/env python3
"""The call check on a tiny game of its own: two family files compiled as one batch (as the
unity build does), calling each other once by a tail call the assembler resolves itself and
once by inlined code, must show as a circle; cut one way, they must not.

    game_calls_test.py CHECK     the game_calls.py to test; needs g++ and binutils
"""
import os
import subprocess
import sys
import tempfile

# With CIRCLE, the meteorites call the islands back.
FAMILIES = {
    "Islands.cpp": """
int SpawnMeteor(int y);
__attribute__((noinline)) int MakeIsland(int y) { return y > 3 ? y : SpawnMeteor(y + 1); }
""",
    "Meteors.cpp": """
int MakeIsland(int y);
int SpawnMeteor(int y) {
#ifdef CIRCLE
  return MakeIsland(y * 2);
#else
  return y * 2;
#endif
}
""",
}


def check(tree, check_script, circle):
    game = os.path.join(tree, "src", "game")
    os.makedirs(game, exist_ok=True)
    for name, text in FAMILIES.items():
        with open(os.path.join(game, name), "w") as out:
            out.write(text)
    batch = os.path.join(tree, "batch.cpp")
    with open(batch, "w") as out:
        out.writelines(f'#include "{os.path.join(game, name)}"\n' for name in FAMILIES)
    obj = os.path.join(tree, "batch.o")
    flags = ["-DCIRCLE"] if circle else []
    subprocess.run(["g++", "-O2", "-g1", "-c", batch, "-o", obj, *flags], check=True)
    run = subprocess.run([sys.executable, check_script, tree, obj], capture_output=True, text=True)
    found = run.returncode == 1 and "game/Islands, game/Meteors" in run.stdout
    clean = run.returncode == 0
    ok = found if circle else clean
    verdict = "ok" if ok else "FAILED\n" + run.stdout + run.stderr
    print(f"{'circle' if circle else 'no circle'}: {verdict}")
    return ok


def main(args):
    if len(args) != 1:
        sys.exit(__doc__)
    with tempfile.TemporaryDirectory() as one, tempfile.TemporaryDirectory() as two:
        results = [check(one, args[0], True), check(two, args[0], False)]
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
