// The exit promotion screen defined by the "wdata" folder, shown before the program ends.
#pragma once

#include <cstdint>

class TShareScreen {
 public:
  // Reads "wdata\config.ini"; without it the screen has no content and is never shown.
  void LoadConfig();

  bool HasContent = true;
  std::int32_t Countdown = 0;
};
