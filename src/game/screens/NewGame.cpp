// Into a game from the main menu, and out of it after game over.
#include "game/screens/NewGame.h"

#include "engine/VornelSprite.h"
#include "game/GameKit.h"
#include "game/Level.h"
#include "game/replay/ReplayRecorder.h"
#include "publisher/Online.h"
#include "shell/Config.h"
#include "shell/HiScores.h"
#include "shell/Language.h"
#include "shell/MenuSprites.h"
#include "shell/ReplayIndex.h"
#include "shell/ScreenKit.h"
#include "shell/ScreenStates.h"
#include "shell/ShellState.h"

namespace {

void LeaveGame(bool send) {
  TForm1& form = *Form1;
  if (Space.MusicOn) {
    form.StopMusic("losemusic");
    form.StartMusic("menumusic");
  }
  if (send) ClickSound();
  LeaveScreen(stGameOver);
  LeaveScreen(stPlaying);
  const bool placed = PlaceFinishedGame();
  form.LoadArchive(MenuArchive());
  form.SwitchToMenuTimer();
  BuildMenuBackground();
  EnterScreen(placed ? stHiScores : stMainMenu);
  Space.ReturnToMenu = true;
}

}  // namespace

// The row a result placed just now took: rows above it score more.
int RowOfScore(std::int32_t score) {
  for (int i = 1; i <= 10; ++i) {
    if (Space.HiScores[static_cast<std::size_t>(i)].Points == std::to_string(score)) return i;
  }
  return 0;
}

bool PlaceFinishedGame() {
  const bool placed = OfferScore(Space.Score, Space.PlayerName);
  Shell().Run.FreshRow = placed ? RowOfScore(Space.Score) : 0;
  if (placed) {
    // A placed result goes to Config.cfg at once: the game may yet end any way at all. Its
    // replay follows the saved table.
    // Saving pads the name in the state; the table, the replay and the service take it as typed.
    const std::string name = Space.PlayerName;
    SaveConfig();
    Space.PlayerName = name;
    KeepRecordedGame(name, Space.Score);
  } else {
    TakeRecordedGame();
  }
  return placed;
}

void StartNewGame() {
  // A seed of its own, drawn from the generator the clock seeded at start-up, so that the game
  // can be recorded and played again from it.
  const auto seed =
      static_cast<std::uint32_t>(Random(65536)) << 16 | static_cast<std::uint32_t>(Random(65536));
  RandSeed(seed);
  BeginRecording(seed, 1);
  StartNewGameAt(1);
}

void StartNewGameAt(std::int32_t level) {
  TForm1& form = *Form1;
  ClearKeyReleased();
  LeaveScreen(stMainMenu);
  ClickSound();
  if (Space.MusicOn) {
    form.StopMusic("menumusic");
    form.StartMusic("gamemusic");
  }
  KillSprites("titlespace");
  KillSprites("planet");
  KillLights();
  if (form.RunningString) form.RunningString->Kill();
  form.RunningString = nullptr;
  Sprites().RemoveDead();
  form.CarriedHealth = kNewGameTuning.CarriedHealth;
  Space.Lives = kNewGameTuning.Lives;
  OnLifeChanged();
  Space.Score = 0;
  Space.ReturnToMenu = false;
  form.SwitchToGameTimer();
  NewGameTuning();
  form.LoadArchive(GameArchive());
  // A later first level takes the pattern roll the levels before it would have left; every
  // other value of the level set-up is its own.
  Space.Level = level < 1 ? 1 : level;
  for (std::int32_t k = 1; k <= Space.Level - 2; ++k) AdvancePatternRoll(k);
  EnterScreen(stLevelIntro);
}

void GameOverSend() {
  // The game's score: the main menu, where a result below the table goes, starts it at 0 again.
  const std::int32_t score = Space.Score;
  LeaveGame(true);
  // Sent from the menus, on the worker: the menu timer shows what became of it, and a result
  // that went is noted on its row.
  const int row = Shell().Run.FreshRow;
  const std::string file = row > 0 ? TableRowReplays()[static_cast<std::size_t>(row)].File : "";
  publisher::SubmitResult(Space.PlayerName, score, Space.AddInfo, LastRecordedGameText(), file);
}

void GameOverNoSend() {
  LeaveGame(false);
}
