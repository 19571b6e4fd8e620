// Program entry: fills the screen table with the menu screens and the in-game states, then runs
// the application, its main form and the message loop.
#include "game/screens/GameScreens.h"
#include "shell/Unit_space.h"
#include "shell/screens/MenuScreens.h"

int main() {
  RegisterMenuScreens();
  RegisterGameScreens();
  return RunZvezdolom();
}
