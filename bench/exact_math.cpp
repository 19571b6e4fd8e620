// The game's own sin, cos and atan (platform/ExactMath) against the C library's, side by side in
// one run: nanoseconds a call over the game's kind of arguments (angles of a few turns, slopes),
// and the ratio. What correct rounding in both builds costs; the busy level-15 replay calls them
// a few hundred times a tick.
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/ExactMath.h"

namespace {

constexpr int kCalls = 1'000'000;

template <class F>
double NanosecondsPerCall(F function, double scale) {
  volatile double sink = 0;
  double sum = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kCalls; ++i) sum += function((i % 20000 - 10000) * scale);
  const auto end = std::chrono::steady_clock::now();
  sink = sum;
  (void)sink;
  return std::chrono::duration<double, std::nano>(end - start).count() / kCalls;
}

}  // namespace

int main() {
  struct {
    const char* name;
    double (*library)(double);
    double (*exact)(double);
    double scale;  // radians a step: four turns either way; slopes of -20..20
  } functions[] = {
      {"sin", [](double x) { return std::sin(x); }, platform::ExactSin, 0.0025},
      {"cos", [](double x) { return std::cos(x); }, platform::ExactCos, 0.0025},
      {"atan", [](double x) { return std::atan(x); }, platform::ExactAtan, 0.002},
  };
  for (const auto& f : functions) {
    NanosecondsPerCall(f.exact, f.scale);  // warm
    const double library = NanosecondsPerCall(f.library, f.scale);
    const double exact = NanosecondsPerCall(f.exact, f.scale);
    std::printf("math_%s_ns_library: %.1f\n", f.name, library);
    std::printf("math_%s_ns_exact: %.1f\n", f.name, exact);
    std::printf("math_%s_exact_vs_library: %.1f\n", f.name, exact / library);
  }
  return 0;
}
