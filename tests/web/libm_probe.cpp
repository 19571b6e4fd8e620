// Prints, for the arguments the game's logic gives sin, cos and atan (degrees in steps of 1/8 over
// four turns either way, turned into radians both ways the game does; slopes from -20 to 20) and
// for the awkward table of the unit test, the C library's result and the game's own
// (platform/ExactMath), in hexadecimal, two a line: for comparing one build with another.
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <numbers>

#include "platform/ExactMath.h"
#include "platform/ExactMathCases.h"

namespace {

void Print(double library, double exact) {
  std::printf("%a %a\n", library, exact);
}

}  // namespace

int main() {
  const double degree = std::numbers::pi / 180.0;
  for (int k = -8 * 1440; k <= 8 * 1440; ++k) {
    const double degrees = k / 8.0;
    for (const double x : {degrees * degree, -degrees * std::numbers::pi / 180.0}) {
      Print(std::sin(x), platform::ExactSin(x));
      Print(std::cos(x), platform::ExactCos(x));
    }
  }
  for (int k = -20000; k <= 20000; ++k) {
    Print(std::atan(k / 1000.0), platform::ExactAtan(k / 1000.0));
  }
  for (const TExactMathCase& c : kExactMathCases) {
    const char f = c.Function[0];
    Print(f == 's'   ? std::sin(c.X)
          : f == 'c' ? std::cos(c.X)
                     : std::atan(c.X),
          f == 's'   ? platform::ExactSin(c.X)
          : f == 'c' ? platform::ExactCos(c.X)
                     : platform::ExactAtan(c.X));
  }
  return 0;
}
