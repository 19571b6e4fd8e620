// The state of a game in play.
#include "game/GameState.h"

TPlayState Play;

void ResetPlayState() {
  Play = TPlayState{};
}
