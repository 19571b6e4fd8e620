#!/usr/bin/env python3
"""The call check on tiny programs of its own: two files compiled as one batch (as the unity
build does), calling each other once by a tail call the assembler resolves itself and once by
inlined code, must show as a circle; cut one way, they must not. A game's two families and two
files of the shell's own (the settings and the replays they prune) each make such a pair.

    game_calls_test.py CHECK     the game_calls.py to test; needs g++ and binutils
"""
import os
import subprocess
import sys
import tempfile

# With CIRCLE, the second file calls the first back.
GAME = ("game", "game/Islands, game/Meteors", {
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
})
SHELL = ("shell", "shell/Config, shell/ReplayIndex", {
    "Config.cpp": """
void PruneReplays(int saved);
__attribute__((noinline)) int SaveConfig(int rows) {
  if (rows > 3) PruneReplays(rows);
  return rows;
}
""",
    "ReplayIndex.cpp": """
int SaveConfig(int rows);
void PruneReplays(int saved) {
#ifdef CIRCLE
  SaveConfig(saved - 1);
#else
  (void)saved;
#endif
}
""",
})


def check(tree, check_script, program, circle):
    library, group, files = program
    folder = os.path.join(tree, "src", library)
    os.makedirs(folder, exist_ok=True)
    for name, text in files.items():
        with open(os.path.join(folder, name), "w") as out:
            out.write(text)
    batch = os.path.join(tree, "batch.cpp")
    with open(batch, "w") as out:
        out.writelines(f'#include "{os.path.join(folder, name)}"\n' for name in files)
    obj = os.path.join(tree, "batch.o")
    flags = ["-DCIRCLE"] if circle else []
    subprocess.run(["g++", "-O2", "-g1", "-c", batch, "-o", obj, *flags], check=True)
    run = subprocess.run([sys.executable, check_script, tree, obj], capture_output=True, text=True)
    found = run.returncode == 1 and group in run.stdout
    clean = run.returncode == 0
    ok = found if circle else clean
    verdict = "ok" if ok else "FAILED\n" + run.stdout + run.stderr
    print(f"{library}, {'circle' if circle else 'no circle'}: {verdict}")
    return ok


def main(args):
    if len(args) != 1:
        sys.exit(__doc__)
    results = []
    for program in (GAME, SHELL):
        for circle in (True, False):
            with tempfile.TemporaryDirectory() as tree:
                results.append(check(tree, args[0], program, circle))
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
