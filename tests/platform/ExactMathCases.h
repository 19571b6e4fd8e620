// Arguments where sin, cos and atan are easy to get wrong, with the correctly rounded results
// (mpmath at 400 bits): zeros and subnormals, the edges of each method, the game's own angles that
// glibc rounds the other way, the argument nearest a multiple of pi/2, infinities and NaN. Shared
// by the unit test and the browser check, which prints what the wasm build makes of them.
#pragma once

#include <limits>

// A plain aggregate with no constructors, so the table's rows are brace lists filled strictly by
// position and can be compile-time constants. A field added in the middle, or two swapped, would
// shift the meaning of the rows that follow this order. The text pointers refer to string
// literals, which live as long as the program, so copying a case is harmless.
struct TExactMathCase {
  // Matched by its exact lower-case text to choose the function to call.
  const char* Function;  // "sin", "cos" or "atan"
  // Mostly written in hexadecimal so that the literal names one exact double. The nearest double
  // to pi/2, 0x1.921fb54442d18p+0, falls short of it by about 6.1e-17, which is why its cosine is
  // listed as 0x1.1a62633145c07p-54 and not as zero.
  double X;
  // Must be exact to the last bit, since the unit test allows no tolerance and tells -0.0 from
  // 0.0. A NaN here only means that the result has to be some NaN; its sign and payload don't
  // matter.
  double Expected;
  const char* Why;
};

inline constexpr double kInf = std::numeric_limits<double>::infinity();
// Compares unequal even to itself, so a row expecting it needs an isnan check instead of ==.
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Many rows sit in pairs on either side of a boundary, so moving one by a single bit can lose what
// it tests. The two pi/4 arguments are adjacent doubles whose sine and cosine trade values, ending
// in bcc and bcd. At 2^-27 the cosine is about 1 - 2^-55, nearer to 1 than to the double below it,
// 1 - 2^-53, so exactly 1 is expected. At 2^54 atan lies about 2^-54 below pi/2, too little to
// leave the double nearest pi/2.
inline constexpr TExactMathCase kExactMathCases[] = {
    {"sin", 0.0, 0.0, "zero"},
    {"cos", 0.0, 0x1.0000000000000p+0, "zero"},
    {"sin", -0.0, -0.0, "negative zero"},
    {"cos", -0.0, 0x1.0000000000000p+0, "negative zero"},
    {"sin", 0x0.0000000000001p-1022, 0x0.0000000000001p-1022, "the smallest subnormal"},
    {"cos", 0x0.0000000000001p-1022, 0x1.0000000000000p+0, "the smallest subnormal"},
    {"sin", 0x1.fffffffffffffp-28, 0x1.fffffffffffffp-28, "just below the first-term cut"},
    {"cos", 0x1.fffffffffffffp-28, 0x1.0000000000000p+0, "just below the first-term cut"},
    {"sin", 0x1.0000000000000p-27, 0x1.0000000000000p-27, "at the first-term cut"},
    {"cos", 0x1.0000000000000p-27, 0x1.0000000000000p+0, "at the first-term cut"},
    {"sin", 0x1.921fb54442d18p-1, 0x1.6a09e667f3bccp-1, "pi/4 rounded down: no reduction"},
    {"cos", 0x1.921fb54442d18p-1, 0x1.6a09e667f3bcdp-1, "pi/4 rounded down: no reduction"},
    {"sin", 0x1.921fb54442d19p-1, 0x1.6a09e667f3bcdp-1, "pi/4 rounded up: reduced"},
    {"cos", 0x1.921fb54442d19p-1, 0x1.6a09e667f3bccp-1, "pi/4 rounded up: reduced"},
    {"sin", 0x1.921fb54442d18p+0, 0x1.0000000000000p+0, "pi/2"},
    {"cos", 0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54, "pi/2"},
    {"sin", 0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53, "pi: sin is pi's own rounding error"},
    {"cos", 0x1.921fb54442d18p+1, -0x1.0000000000000p+0, "pi: sin is pi's own rounding error"},
    {"sin", 0x1.921fb54442d18p+2, -0x1.1a62633145c07p-52, "2 pi"},
    {"cos", 0x1.921fb54442d18p+2, 0x1.0000000000000p+0, "2 pi"},
    {"sin", -0x1.8eab091bdfd82p+4, 0x1.b6e7b79d2ecb9p-3,
     "a course glibc rounds the other way (sin)"},
    {"cos", -0x1.8eab091bdfd82p+4, 0x1.f41aa8583e57fp-1,
     "a course glibc rounds the other way (sin)"},
    {"sin", 0x1.82082c2b1b6efp+4, -0x1.b06a623dff57ap-1,
     "a course glibc rounds the other way (cos)"},
    {"cos", 0x1.82082c2b1b6efp+4, 0x1.12279856a65d3p-1,
     "a course glibc rounds the other way (cos)"},
    {"sin", -0x1.7cb9e332eae84p+4, 0x1.f21cebf178904p-1,
     "a cannon angle glibc rounds the other way (cos)"},
    {"cos", -0x1.7cb9e332eae84p+4, 0x1.d9c018ecf5dfbp-3,
     "a cannon angle glibc rounds the other way (cos)"},
    {"sin", 0x1.0c152382d7365p-1, 0x1.fffffffffffffp-2, "30 degrees"},
    {"cos", 0x1.0c152382d7365p-1, 0x1.bb67ae8584cabp-1, "30 degrees"},
    {"sin", -0x1.2d97c7f3321d2p+1, -0x1.6a09e667f3bcdp-1, "-135 degrees"},
    {"cos", -0x1.2d97c7f3321d2p+1, -0x1.6a09e667f3bccp-1, "-135 degrees"},
    {"sin", 0x1.10b52b8a59178p+14, -0x1.f838b8c81279ep-1, "a long-lived weave counter"},
    {"cos", 0x1.10b52b8a59178p+14, 0x1.63a1a7e0a6e0bp-3, "a long-lived weave counter"},
    {"sin", 0x1.0f0cf064dd592p+73, -0x1.b453ab76bf397p-1, "1e22, far beyond the small reductions"},
    {"cos", 0x1.0f0cf064dd592p+73, 0x1.0be2cef01c8f4p-1, "1e22, far beyond the small reductions"},
    {"sin", 0x1.6ac5b262ca1ffp+849, 0x1.0000000000000p+0, "the double nearest a multiple of pi/2"},
    {"cos", 0x1.6ac5b262ca1ffp+849, -0x1.14ae72e6ba22fp-61,
     "the double nearest a multiple of pi/2"},
    {"sin", 0x1.fffffffffffffp+1023, 0x1.452fc98b34e97p-8, "the largest double"},
    {"cos", 0x1.fffffffffffffp+1023, -0x1.fffe62ecfab75p-1, "the largest double"},
    {"sin", kInf, kNaN, "infinity"},
    {"cos", kInf, kNaN, "infinity"},
    {"sin", -kInf, kNaN, "minus infinity"},
    {"cos", -kInf, kNaN, "minus infinity"},
    {"sin", kNaN, kNaN, "NaN"},
    {"cos", kNaN, kNaN, "NaN"},
    {"atan", 0.0, 0.0, "zero"},
    {"atan", -0.0, -0.0, "negative zero"},
    {"atan", 0x0.0000000000001p-1022, 0x0.0000000000001p-1022, "the smallest subnormal"},
    {"atan", 0x1.fffffffffffffp-28, 0x1.fffffffffffffp-28, "just below the first-term cut"},
    {"atan", 0x1.0000000000000p-27, 0x1.0000000000000p-27, "at the first-term cut"},
    {"atan", 0x1.0000000000000p-6, 0x1.fff555bbb729bp-7, "halfway between two table points"},
    {"atan", 0x1.0000000000001p-6, 0x1.fff555bbb729dp-7, "just past halfway"},
    {"atan", 0x1.0000000000000p-1, 0x1.dac670561bb4fp-2, "a table point"},
    {"atan", 0x1.fffffffffffffp-1, 0x1.921fb54442d18p-1, "just below 1"},
    {"atan", 0x1.0000000000000p+0, 0x1.921fb54442d18p-1, "1"},
    {"atan", 0x1.0000000000001p+0, 0x1.921fb54442d19p-1, "just above 1: through 1/x"},
    {"atan", -0x1.0000000000000p-3, -0x1.fd5ba9aac2f6ep-4, "a slope of the game"},
    {"atan", 0x1.3ffbe76c8b439p+4, 0x1.855578a14c7cdp+0, "a slope of the game"},
    {"atan", 0x1.2a05f20000000p+33, 0x1.921fb543d4de0p+0, "steep"},
    {"atan", 0x1.fffffffffffffp+53, 0x1.921fb54442d18p+0, "just below the pi/2 cut"},
    {"atan", 0x1.0000000000000p+54, 0x1.921fb54442d18p+0, "at the pi/2 cut"},
    {"atan", 0x1.7e43c8800759cp+996, 0x1.921fb54442d18p+0, "huge"},
    {"atan", kInf, 0x1.921fb54442d18p+0, "infinity"},
    {"atan", -kInf, -0x1.921fb54442d18p+0, "minus infinity"},
    {"atan", kNaN, kNaN, "NaN"},
};
