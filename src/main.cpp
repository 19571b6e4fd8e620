// Program entry: the application object, its title, the main form, the message loop.
#include "shell/Unit_space.h"

int main() {
  return RunZvezdolom();
}
