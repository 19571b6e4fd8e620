// CollideAll over a busy field of play (bench/busy_field.h): the real sprite classes with their
// real pictures on the headless back end, N sprites in all. Handlers kill and spawn, so every
// iteration rebuilds the same field outside the timed part and times one CollideAll.
//
// Usage: bench_collide RUN_DIR [benchmark flags]; RUN_DIR holds Data/data1.oil.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/busy_field.h"
#include "platform/Backend.h"

namespace {

using busyfield::Engine;

void BM_CollideAll(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  int collidable = 0;
  for (auto _ : state) {
    state.PauseTiming();
    busyfield::BuildField(n);
    state.ResumeTiming();
    Engine().CollideAll();
  }
  for (int i = 0; i < Engine().SpriteCount(); ++i) collidable += Engine().GetSprite(i)->Collide;
  state.counters["sprites"] = n;
  state.counters["collidable_after"] = collidable;
}
BENCHMARK(BM_CollideAll)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_collide RUN_DIR [benchmark flags]\n");
    return 2;
  }
  platform::SelectBackend(platform::BackendKind::Headless);
  busyfield::OpenForm(argv[1]);
  benchmark::RunSpecifiedBenchmarks();
  busyfield::CloseForm();
  benchmark::Shutdown();
  return 0;
}
