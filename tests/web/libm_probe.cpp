// Prints sin, cos and atan of the arguments the game's logic gives them (degrees in steps of 1/8
// over four turns either way, turned into radians both ways the game does; slopes from -20 to 20),
// one line an argument in hexadecimal, for comparing one build's C library with another's.
#include <cmath>
#include <cstdio>
#include <numbers>

int main() {
  const double degree = std::numbers::pi / 180.0;
  for (int k = -8 * 1440; k <= 8 * 1440; ++k) {
    const double degrees = k / 8.0;
    const double course = degrees * degree;
    const double cannon = -degrees * std::numbers::pi / 180.0;
    std::printf("%a %a %a %a\n", std::sin(course), std::cos(course), std::sin(cannon),
                std::cos(cannon));
  }
  for (int k = -20000; k <= 20000; ++k) std::printf("%a\n", std::atan(k / 1000.0));
  return 0;
}
