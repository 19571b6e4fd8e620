#!/usr/bin/python3
"""Prints the constants of src/platform/ExactMath.cpp: 2/pi in 64-bit words, pi/2, the series'
coefficients and atan(j/32), each as the double nearest and the double nearest what remains;
mpmath at 1600 bits. Run again and paste when a table changes."""
import mpmath

mpmath.mp.prec = 1600


def pair(value):
    hi = float(value)
    lo = float(value - mpmath.mpf(hi))
    return f"{{{hi.hex()}, {lo.hex()}}}"


def main():
    # 64 zero bits in front: the reduction's window may start before the binary point.
    bits = int(mpmath.floor(2 / mpmath.pi * mpmath.mpf(2) ** (64 * 21)))
    words = [(bits >> (64 * (20 - i))) & (2**64 - 1) for i in range(21)]
    print("kTwoOverPi = {0x0000000000000000,")
    print(",\n".join(f"  0x{w:016x}" for w in words) + "};")
    print("kHalfPi =", pair(mpmath.pi / 2))
    print("kSin =", ", ".join(pair((-1) ** k / mpmath.factorial(2 * k + 1)) for k in range(15)))
    print("kCos =", ", ".join(pair((-1) ** k / mpmath.factorial(2 * k)) for k in range(15)))
    print("kAtanSeries =", ", ".join(pair(mpmath.mpf((-1) ** k) / (2 * k + 1)) for k in range(11)))
    print("kAtanAt =", ",\n".join(pair(mpmath.atan(mpmath.mpf(j) / 32)) for j in range(33)))


if __name__ == "__main__":
    main()
