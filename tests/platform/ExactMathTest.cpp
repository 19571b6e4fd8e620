/*
 * Runs each shared case through the platform's exact functions and compares bit patterns; a
 * mismatch is reported without stopping the loop, so one run shows them all.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/ExactMath.h"
#include "platform/ExactMathCases.h"

namespace {

double Call(const std::string& function, double x) {
  if (function == "sin") return platform::ExactSin(x);
  if (function == "cos") return platform::ExactCos(x);
  // Any name other than the two above lands here, even a misspelt one.
  return platform::ExactAtan(x);
}

TEST(ExactMath, GivesTheCorrectlyRoundedBitsOnAwkwardArguments) {
  for (const TExactMathCase& c : kExactMathCases) {
    const double got = Call(c.Function, c.X);
    // std::to_string keeps six decimals, so the smallest subnormal prints as 0.000000 and only the
    // reason identifies the row.
    SCOPED_TRACE(std::string(c.Function) + " of " + std::to_string(c.X) + ": " + c.Why);
    if (std::isnan(c.Expected)) {
      EXPECT_TRUE(std::isnan(got)) << got;
    } else {
      // Bits, not values: the sign of a zero counts too.
      EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(c.Expected))
          << std::hexfloat << got << " expected " << c.Expected;
    }
  }
}

}  // namespace
