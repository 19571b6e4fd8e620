// The spawn observer.
#include "game/SpawnEvents.h"

#include <utility>

namespace {
TSpawnObserver& Observer() {
  static TSpawnObserver observer;
  return observer;
}
}  // namespace

void SetSpawnObserver(TSpawnObserver observer) {
  Observer() = std::move(observer);
}

void ReportSpawn(const TSpawnEvent& event) {
  if (Observer()) Observer()(event);
}
