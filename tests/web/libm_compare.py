#!/usr/bin/python3
"""sin, cos and atan of the game's arguments and of the unit test's awkward table
(tests/web/libm_probe.cpp), from the desktop build and from the wasm one, compared value by value:
the C libraries' (glibc against musl: a figure, they differ) and the game's own routines
(platform/ExactMath: must be the same bits). Exits 1 when the game's own differ.
Usage: libm_compare.py NATIVE_PROBE WASM_PROBE_JS"""
import math
import struct
import subprocess
import sys


def bits(text):
    """A printed double as its bits (the two C libraries print subnormals differently); every NaN
    alike."""
    value = float.fromhex(text)
    return "nan" if math.isnan(value) else struct.pack("<d", value).hex()


def columns(text):
    rows = [line.split() for line in text.splitlines()]
    return [(bits(r[0]), r[0]) for r in rows], [(bits(r[1]), r[1]) for r in rows]


def main():
    native = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    wasm = subprocess.run(["node", "--no-experimental-fetch", sys.argv[2]], check=True,
                          capture_output=True, text=True).stdout
    (library_a, exact_a), (library_b, exact_b) = columns(native), columns(wasm)
    if len(exact_a) != len(exact_b):
        sys.exit(f"libm: {len(exact_a)} values from the desktop, {len(exact_b)} from wasm")
    failed = False
    for name, a, b in (("C library", library_a, library_b), ("game's own", exact_a, exact_b)):
        differ = [(x[1], y[1]) for x, y in zip(a, b) if x[0] != y[0]]
        print(f"libm: {name}: {len(differ)} of {len(a)} values differ between the desktop and wasm")
        for x, y in differ[:3]:
            print(f"  desktop {x}  wasm {y}")
        failed = failed or (name == "game's own" and bool(differ))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
