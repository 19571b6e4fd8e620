// Program entry: fills the screen table with the menu screens and the in-game states, then runs
// the application, its main form and the message loop, or, with options, plays replay
// files without a window.
#include <string_view>

#include "game/screens/GameScreens.h"
#include "platform/Http.h"
#include "replay_main.h"
#include "shell/Unit_space.h"
#include "shell/screens/MenuScreens.h"

int main(int argc, char** argv) {
  platform::InitHttp();
  RegisterMenuScreens();
  RegisterGameScreens();
  // The game itself takes no arguments; options belong to the replay runner, which refuses
  // any it does not know.
  if (argc > 1 && std::string_view(argv[1]).starts_with("--")) return ReplayMain(argc, argv);
  return RunZvezdolom();
}
