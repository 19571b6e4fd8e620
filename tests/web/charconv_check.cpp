// The web build's std::to_chars for double and float (src/platform/web/compat/FloatCharconv.h)
// against the desktop library's own, on values of the kinds the replay trace writes (integers,
// halves, game coordinates, speeds) and on random bit patterns. Prints the count of values
// written otherwise and the first few; exits 1 when there is any.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/web/compat/FloatCharconv.h"

namespace {
template <typename Real>
std::string Desktop(Real value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return {buffer, result.ptr};
}

template <typename Real>
std::string Web(Real value) {
  char buffer[64];
  const auto result = std::ShortestToChars(buffer, buffer + sizeof buffer, value);
  return {buffer, result.ptr};
}
}  // namespace

int main() {
  std::vector<double> doubles;
  for (int i = -100000; i <= 100000; ++i) {
    doubles.push_back(i);
    doubles.push_back(i / 2.0);
    doubles.push_back(i / 100.0);
    doubles.push_back(i * 0.1);
  }
  std::mt19937_64 random(20270103);
  for (int i = 0; i < 200000; ++i) {
    const double value = std::bit_cast<double>(random());
    if (std::isfinite(value)) doubles.push_back(value);
    doubles.push_back(std::uniform_real_distribution<double>(-1000.0, 1000.0)(random));
  }
  doubles.insert(doubles.end(), {0.0, -0.0, 1e21, 1e22, 123456789012345680000.0, 5e-324, 1e-7,
                                 0.001, 1e300, -2.5e-5});
  int differ = 0;
  for (const double value : doubles) {
    const std::string a = Desktop(value), b = Web(value);
    const std::string af = Desktop(static_cast<float>(value)), bf = Web(static_cast<float>(value));
    for (const auto& [x, y] : {std::pair{a, b}, std::pair{af, bf}}) {
      if (x == y) continue;
      if (++differ <= 5) std::printf("  desktop %s  web %s\n", x.c_str(), y.c_str());
    }
  }
  std::printf("to_chars: %d of %zu values written otherwise by the web build\n", differ,
              doubles.size() * 2);
  return differ == 0 ? 0 : 1;
}
