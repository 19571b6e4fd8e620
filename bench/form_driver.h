// The real game's form driven by a benchmark: the window on a chosen back end, a fresh form in
// the main menu, and the replay to play in it. Shared by the benchmarks that measure whole
// screens of the game.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "game/GameState.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayRunner.h"
#include "game/screens/GameScreens.h"
#include "platform/App.h"
#include "platform/RunMode.h"
#include "shell/ScreenStates.h"
#include "shell/Unit_space.h"
#include "shell/screens/MenuScreens.h"

namespace bench {

// The replay at `path`, or nullopt after saying why on stderr as `program`.
inline std::optional<TReplay> LoadReplay(const char* program, const char* path) {
  std::string error;
  std::optional<TReplay> replay = LoadReplayFile(path, error);
  if (!replay) std::fprintf(stderr, "%s: %s\n", program, error.c_str());
  return replay;
}

// Registers every screen and opens the game's 800 x 600 window on `mode`'s back end.
inline bool OpenGameWindow(platform::RunMode mode, const char* title) {
  RegisterMenuScreens();
  RegisterGameScreens();
  platform::ChooseRunMode(mode);
  platform::Application& app = platform::Application::Instance();
  app.Initialize();
  return app.CreateMainWindow(title, 800, 600);
}

struct FormOptions {
  bool sound = false;                 // sound and music on, as a new player's Config.cfg has them
  std::optional<std::uint32_t> seed;  // the generator's seed once the form stands
};

// A fresh form past the logo, in the main menu, as a new process would have it.
inline std::unique_ptr<TForm1> NewMenuForm(const FormOptions& options) {
  ResetSharedState();
  Play = TPlayState{};
  auto form = std::make_unique<TForm1>();
  ConnectFormEvents(*form);
  form->FormCreate();
  Space.SoundOn = options.sound;
  Space.MusicOn = options.sound;
  form->FormShow();
  if (options.seed) RandSeed(*options.seed);
  LeaveScreen(stLogo);
  EnterScreen(stMainMenu);
  return form;
}

}  // namespace bench
