// Clock on std::chrono::steady_clock (nanosecond ticks), or manual for tests.
#include "platform/Clock.h"

#include <time.h>

#include <chrono>

#include "platform/PlatformState.h"

namespace platform {
namespace {
// One manual tick is 100 ns, so AdvanceSeconds(0.5) adds 5,000,000 ticks.
constexpr std::int64_t kManualFrequency = 10'000'000;
}  // namespace

std::int64_t Clock::Counter() {
  if (Platform().manualClock) return Platform().manualCounter;
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::int64_t Clock::Frequency() {
  if (Platform().manualClock) return kManualFrequency;
  return 1'000'000'000;
}

std::uint32_t Clock::Milliseconds() {
  const std::int64_t now = Counter();
  std::int64_t& base = Platform().msBase;
  // A negative base means no start time yet; the call that sets it returns 0.
  if (base < 0) base = now;
  // Fractions are dropped: 25,000 manual ticks give 2 ms. The cast wraps after 2^32 ms, about 49.7
  // days.
  return static_cast<std::uint32_t>((now - base) * 1000 / Frequency());
}

void Clock::SetManual(bool manual) {
  Platform().manualClock = manual;
  // The two modes differ in tick length and origin, so a base taken in one is meaningless in the
  // other.
  Platform().msBase = -1;
}

void Clock::Advance(std::int64_t ticks) {
  Platform().manualCounter += ticks;
}

void Clock::AdvanceSeconds(double seconds) {
  Advance(static_cast<std::int64_t>(seconds * static_cast<double>(kManualFrequency)));
}

void Clock::Set(std::int64_t counter) {
  Platform().manualCounter = counter;
}

void Clock::SleepUntil(std::int64_t deadline) {
  if (Platform().manualClock) {
    std::atomic<std::int64_t>& counter = Platform().manualCounter;
    // A deadline already passed leaves the counter alone, so sleeping never turns manual time
    // back.
    if (counter < deadline) counter = deadline;
    return;
  }
  const std::int64_t frequency = Frequency();
  // A signal can end nanosleep early, so each pass measures the time left afresh.
  for (;;) {
    const std::int64_t left = deadline - Counter();
    if (left <= 0) return;
    const std::int64_t ns = left * 1'000'000'000 / frequency;
    // tv_nsec must stay below one second: 1,500,000,000 ns becomes 1 s and 500,000,000 ns.
    timespec ts{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
    nanosleep(&ts, nullptr);
  }
}

std::int64_t Clock::WallNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace platform
