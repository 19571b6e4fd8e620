// Clock on std::chrono::steady_clock (nanosecond ticks), or manual for tests.
#include "platform/Clock.h"

#include <time.h>

#include <atomic>
#include <chrono>

namespace platform {
namespace {
constexpr std::int64_t kManualFrequency = 10'000'000;
std::atomic<bool> g_manual{false};
std::atomic<std::int64_t> g_manualCounter{1'000'000'000};
std::int64_t g_msBase = -1;
}  // namespace

std::int64_t Clock::Counter() {
  if (g_manual) return g_manualCounter;
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::int64_t Clock::Frequency() {
  if (g_manual) return kManualFrequency;
  return 1'000'000'000;
}

std::uint32_t Clock::Milliseconds() {
  const std::int64_t now = Counter();
  if (g_msBase < 0) g_msBase = now;
  return static_cast<std::uint32_t>((now - g_msBase) * 1000 / Frequency());
}

void Clock::SetManual(bool manual) {
  g_manual = manual;
  g_msBase = -1;
}

bool Clock::IsManual() {
  return g_manual;
}

void Clock::Advance(std::int64_t ticks) {
  g_manualCounter += ticks;
}

void Clock::AdvanceSeconds(double seconds) {
  Advance(static_cast<std::int64_t>(seconds * static_cast<double>(kManualFrequency)));
}

void Clock::Set(std::int64_t counter) {
  g_manualCounter = counter;
}

void Clock::SleepUntil(std::int64_t deadline) {
  if (g_manual) {
    if (g_manualCounter < deadline) g_manualCounter = deadline;
    return;
  }
  const std::int64_t frequency = Frequency();
  for (;;) {
    const std::int64_t left = deadline - Counter();
    if (left <= 0) return;
    const std::int64_t ns = left * 1'000'000'000 / frequency;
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
