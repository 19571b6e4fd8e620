// Idle cost and pacing of the frame timer on the SDL back end: an enabled timer whose handler
// does nothing runs the real message loop for a few seconds. Prints CPU time per wall-clock
// second and the spacing of fired events.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/VornelTimer.h"
#include "platform/App.h"
#include "platform/Backend.h"
#include "platform/Clock.h"

namespace {
double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}
}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 4.0;
  platform::SelectBackend(platform::BackendKind::Sdl);
  platform::Application& app = platform::Application::Instance();
  app.Initialize();
  if (!app.CreateMainWindow("timer bench", 800, 600)) return 1;

  engine::TVornelTimer timer;
  std::vector<std::int64_t> stamps;
  stamps.reserve(2000);
  const std::int64_t frequency = platform::Clock::Frequency();
  std::int64_t start = 0;
  double cpuStart = 0;
  timer.SetOnTimer([&](engine::TVornelTimer&) {
    const std::int64_t now = platform::Clock::Counter();
    if (start == 0) {
      start = now;
      cpuStart = CpuSeconds();
      return;
    }
    stamps.push_back(now);
    if (now - start >= static_cast<std::int64_t>(seconds * frequency)) app.Terminate();
  });
  timer.SetEnabled(true);
  app.Run();
  const double cpu = CpuSeconds() - cpuStart;
  const double wall = static_cast<double>(stamps.back() - start) / frequency;

  std::vector<double> intervals;
  std::int64_t previous = start;
  for (const std::int64_t s : stamps) {
    intervals.push_back((s - previous) * 1000.0 / frequency);
    previous = s;
  }
  std::sort(intervals.begin(), intervals.end());
  const double median = intervals[intervals.size() / 2];
  const double p99 = intervals[std::min(intervals.size() - 1, intervals.size() * 99 / 100)];
  std::printf("timer_idle_cpu_percent: %.2f\n", 100.0 * cpu / wall);
  std::printf("timer_interval_median_ms: %.3f\n", median);
  std::printf("timer_interval_p99_ms: %.3f\n", p99);
  std::printf("timer_events_per_second: %.1f\n", intervals.size() / wall);
  return 0;
}
