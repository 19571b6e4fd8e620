#!/usr/bin/python3
"""sin, cos and atan of the game's arguments (tests/web/libm_probe.cpp) from the desktop's C
library and from the wasm build's, compared value by value. Prints how many differ and the first
few; exits 0 either way (a figure: glibc is not correctly rounded everywhere, so a few remain).
Usage: libm_compare.py NATIVE_PROBE WASM_PROBE_JS"""
import subprocess
import sys


def main():
    native = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    wasm = subprocess.run(["node", "--no-experimental-fetch", sys.argv[2]], check=True,
                          capture_output=True, text=True).stdout
    a, b = native.split(), wasm.split()
    if len(a) != len(b):
        sys.exit(f"libm: {len(a)} values from the desktop, {len(b)} from wasm")
    differ = [(x, y) for x, y in zip(a, b) if x != y]
    print(f"libm: {len(differ)} of {len(a)} values differ between glibc and the wasm build")
    for x, y in differ[:3]:
        print(f"  glibc {x}  wasm {y}")


if __name__ == "__main__":
    main()
