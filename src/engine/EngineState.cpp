// The engine's state and its reset.
#include "engine/EngineState.h"

namespace engine {

TEngineState& Engine() {
  static TEngineState state;
  return state;
}

void ResetEngineState() {
  Engine() = TEngineState{};
}

}  // namespace engine
