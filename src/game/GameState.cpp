// The program's state above the lower layers, and its game in play.
#include "game/GameState.h"

TProgramState& Program() {
  static TProgramState state;
  return state;
}

TPlayState& Play = Program().Play;
