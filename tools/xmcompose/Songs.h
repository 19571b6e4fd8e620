// The game's three music modules, composed in code.
#pragma once

#include <string>
#include <vector>

#include "Xm.h"

namespace compose {

xm::Module MenuTheme();
xm::Module PlayTheme();
xm::Module GameOverTheme();

struct Song {
  std::string fileName;
  xm::Module (*make)();
};

// Every module the game loads from Sounds/, under its file name.
const std::vector<Song>& AllSongs();

}  // namespace compose
