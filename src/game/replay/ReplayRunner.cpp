// The replay runner: the game driven tick by tick from a replay's key events.
#include "game/replay/ReplayRunner.h"

#include "engine/VornelSprite.h"
#include "game/GameKit.h"
#include "game/ProgramState.h"
#include "game/SpawnEvents.h"
#include "game/replay/ReplayHooks.h"
#include "game/replay/ReplayTrace.h"
#include "game/screens/GameScreens.h"
#include "game/screens/NewGame.h"
#include "platform/Clock.h"
#include "shell/ScreenStates.h"

namespace {

// Installs the observers a replay listens to and takes them away again, whatever happens.
class TObserverGuard {
 public:
  TObserverGuard(TReplayTrace* trace, const std::int32_t& tick, bool& gameOver) {
    Space.Observers.ScreenEntry = [trace, &tick, &gameOver](std::uint8_t state) {
      if (state == stGameOver) gameOver = true;
      if (!trace) return;
      trace->SetTick(tick);
      trace->State(state);
    };
    if (!trace) return;
    Play.Observers.LevelSetUp = [trace, &tick] {
      trace->SetTick(tick);
      trace->Setup();
    };
    Play.Observers.Score = [trace, &tick](std::int32_t delta, const char* cause, std::int32_t) {
      trace->SetTick(tick);
      trace->Score(delta, cause);
    };
    Play.Observers.Lives = [trace, &tick](std::int32_t lives) {
      trace->SetTick(tick);
      trace->Life(lives);
    };
    Play.Observers.Spawn = [trace, &tick](const TSpawnEvent& event) {
      trace->SetTick(tick);
      trace->Spawn(event);
    };
  }
  ~TObserverGuard() {
    Space.Observers.ScreenEntry = nullptr;
    Play.Observers = TGameObservers{};
  }
  TObserverGuard(const TObserverGuard&) = delete;
  TObserverGuard& operator=(const TObserverGuard&) = delete;
};

}  // namespace

TReplayRunResult PlayReplay(TForm1& form, const TReplay& replay, const TReplayRunOptions& options) {
  TReplayRunResult result;
  std::int32_t tick = 0;
  bool gameOver = false;
  {
    TObserverGuard guard(options.Trace, tick, gameOver);
    RandSeed(replay.Seed);
    StartNewGameAt(replay.StartLevel);
    std::int64_t last = replay.EndTick;
    if (options.MaxTicks >= 0 && options.MaxTicks < last) last = options.MaxTicks;
    std::size_t next = 0;
    while (tick < last && !gameOver) {
      for (; next < replay.Events.size() && replay.Events[next].Tick <= tick; ++next) {
        const TReplayEvent& event = replay.Events[next];
        if (event.Down) {
          form.FormKeyDown(event.Key);
        } else {
          form.FormKeyUp(event.Key);
        }
      }
      if (options.BeforeTick) options.BeforeTick(tick);
      if (options.TickTimes) {
        // Measured for the figures only; nothing in the game reads it.
        const std::int64_t start = platform::Clock::WallNanoseconds();
        form.GameTimerTimer();
        *options.TickTimes << (platform::Clock::WallNanoseconds() - start) / 1000 << '\n';
      } else {
        form.GameTimerTimer();
      }
      if (options.AfterTick) options.AfterTick(tick);
      ++tick;
    }
  }
  if (options.Trace) {
    options.Trace->SetTick(tick);
    options.Trace->End(form.VornelSprite1->SpriteCount());
  }
  result.Ticks = tick;
  result.GameOver = gameOver;
  return result;
}

std::unique_ptr<TForm1> FreshFormInMainMenu(text::TLanguage language) {
  ResetProgram();
  text::SetLanguage(language);
  // The reset empties the hooks too: the game's go back in as at start-up.
  InstallReplayHooks();
  auto form = std::make_unique<TForm1>();
  ConnectFormEvents(*form);
  form->FormCreate();
  // Without sound: nothing would pull the mixer's voices, and the game never reads them.
  Space.SoundOn = false;
  Space.MusicOn = false;
  form->FormShow();
  LeaveScreen(stLogo);
  EnterScreen(stMainMenu);
  return form;
}
