// std::to_chars for double, which the C++ library of Debian's Emscripten lacks (it declares only
// the integer forms). The web build includes this before every source. Same output as the
// desktop's: the fewest significant digits that read back as the same double, written fixed or
// scientific, whichever is shorter (fixed on a tie).
#pragma once

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace std {

template <typename Real>
to_chars_result ShortestToChars(char* first, char* last, Real value) {
  char scientific[40] = {};
  int digits = 1;
  for (; digits <= 17; ++digits) {
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
    const Real back = sizeof(Real) == sizeof(float) ? std::strtof(scientific, nullptr)
                                                    : std::strtod(scientific, nullptr);
    if (back == value) break;
  }
  // The decimal exponent, from the scientific form.
  const char* e = std::strchr(scientific, 'e');
  const int exponent = e ? std::atoi(e + 1) : 0;
  char fixed[400] = {};
  const int decimals = digits - 1 - exponent > 0 ? digits - 1 - exponent : 0;
  std::snprintf(fixed, sizeof fixed, "%.*f", decimals, static_cast<double>(value));
  const char* chosen = std::strlen(fixed) <= std::strlen(scientific) ? fixed : scientific;
  const std::size_t length = std::strlen(chosen);
  if (static_cast<std::size_t>(last - first) < length) return {last, std::errc::value_too_large};
  std::memcpy(first, chosen, length);
  return {first + length, std::errc{}};
}

// The desktop's library has its own (tests/web/charconv_check.cpp compares the two there).
#ifdef __EMSCRIPTEN__
inline to_chars_result to_chars(char* first, char* last, double value) {
  return ShortestToChars(first, last, value);
}

inline to_chars_result to_chars(char* first, char* last, float value) {
  return ShortestToChars(first, last, value);
}
#endif

}  // namespace std
