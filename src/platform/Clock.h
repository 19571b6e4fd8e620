// High-resolution clock: the steady clock of the real game, or a manual clock that tests
// step. Counter values are ticks; Frequency() ticks make one second.
#pragma once

#include <cstdint>

namespace platform {

class Clock {
 public:
  static std::int64_t Counter();
  static std::int64_t Frequency();
  // Milliseconds since the first call (the multimedia timer's time).
  static std::uint32_t Milliseconds();

  // Real elapsed time in nanoseconds, whatever the mode: for measuring, never for the game.
  static std::int64_t WallNanoseconds();

  // Manual mode: the counter only moves through Advance/Set; frequency 10 MHz.
  static void SetManual(bool manual);
  static void Advance(std::int64_t ticks);
  static void AdvanceSeconds(double seconds);
  static void Set(std::int64_t counter);

  // Sleeps the calling thread until the counter reaches `deadline` (manual mode: moves the
  // manual clock there instead).
  static void SleepUntil(std::int64_t deadline);
};

}  // namespace platform
