// The game's sound effects, one recipe per file.
#pragma once

#include <string>
#include <vector>

#include "Dsp.h"

namespace sfx {

struct Effect {
  std::string fileName;
  Buffer (*make)();
};

// Every effect the game loads from Sounds/, under the file name it is loaded by.
const std::vector<Effect>& AllEffects();

}  // namespace sfx
