// The one reset of every layer.
#include "game/ProgramState.h"

#include "engine/EngineState.h"
#include "platform/PlatformState.h"
#include "publisher/PublisherState.h"
#include "shell/Unit_space.h"

// Resets the platform, engine, publisher and shared state in turn, then replaces the game's state
// with a default-constructed one.
void ResetProgram() {
  platform::ResetPlatformState();
  engine::ResetEngineState();
  publisher::ResetPublisherState();
  ResetSharedState();
  Program() = TProgramState{};
}
