// Spawn reports go to the play state's observer.
#include "game/SpawnEvents.h"

#include "game/GameState.h"

void ReportSpawn(const TSpawnEvent& event) {
  if (Play.Observers.Spawn) Play.Observers.Spawn(event);
}
