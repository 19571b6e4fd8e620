// Recording games and playing table replays back in the game's view, through the form's input
// tap: the recorder numbers key events by the game-timer ticks run since the game began, which
// is the number under which the runner hands them to the form (before that tick).
#include "game/ReplayRecorder.h"

#include <chrono>
#include <iostream>
#include <random>

#include "engine/VornelFont.h"
#include "engine/VornelGUI.h"
#include "engine/VornelScreen.h"
#include "engine/VornelSprite.h"
#include "game/GameKit.h"
#include "game/Hud.h"
#include "game/Replay.h"
#include "game/screens/GameScreens.h"
#include "platform/Messages.h"
#include "publisher/Texts.h"
#include "shell/InputTap.h"
#include "shell/Language.h"
#include "shell/MenuSprites.h"
#include "shell/ReplayIndex.h"
#include "shell/ScreenKit.h"

namespace {

constexpr const char* kOverlayName = "replay";

struct TRecorder {
  bool Active = false;
  TReplay Replay;
  // Game-timer ticks run, and the runner's ticks ahead of them (see SwitchedBetweenTicks).
  std::int32_t Tick = 0;
  std::int32_t Extra = 0;
  std::uint8_t StateAfterTick = 255;
  std::optional<TReplay> Finished;
  // The text of the last finished game, for the result sent online after it.
  std::string LastText;
};

struct TViewer {
  bool Active = false;
  TReplay Replay;
  std::size_t Next = 0;
  std::int32_t Tick = 0;
  bool Injecting = false;
  bool Ended = false;
  bool ExitRequested = false;
  std::string Name, Points;
  std::string Verdict;
  bool Matched = false;  // the verdict found the recorded score
};

TRecorder g_recorder;
TViewer g_viewer;

using publisher::Text;
using publisher::TText;

constexpr const char* kDash = " \x97 ";  // " — " in Windows-1251

void Record(bool down, std::uint16_t key) {
  g_recorder.Replay.Events.push_back(
      {g_recorder.Tick + g_recorder.Extra, down, static_cast<std::uint8_t>(key)});
}

// The quit panel's "no" resumes the level between two ticks, by a click the replay cannot hold
// (and a pause may open the panel between ticks too). In the runner the released Esc does the
// same in a tick of its own that changes nothing else, so the replay gets that Esc and counts
// one tick more from here on.
void SwitchedBetweenTicks() {
  const std::uint8_t before = g_recorder.StateAfterTick, now = Space.ScreenState;
  if ((before == stInGameMenu && now == stPlaying) ||
      (before == stPlaying && now == stInGameMenu)) {
    Record(false, platform::VK_ESCAPE);
    g_recorder.Extra += 1;
  }
}

void FinishRecording() {
  g_recorder.Replay.EndTick = g_recorder.Tick + g_recorder.Extra;
  g_recorder.LastText = FormatReplay(g_recorder.Replay);
  g_recorder.Finished = std::move(g_recorder.Replay);
  g_recorder.Replay = TReplay{};
  g_recorder.Active = false;
}

// ---- playback ----

void DrawOverlay(engine::TVornelScreen&) {
  if (!g_viewer.Active || !Form1) return;
  engine::TVornelFont& font = *Form1->ReplayFont;
  font.SetColor(0xFFFFE080);
  CentredText(font, ReplayCaption(), 400, 30);
  if (g_viewer.Verdict.empty()) return;
  // The verdict's first line says it; the second gives the scores and the way back.
  const std::size_t split = g_viewer.Verdict.find('\n');
  font.SetColor(g_viewer.Matched ? 0xFFFFFFFF : 0xFFFF6060);
  CentredText(font, g_viewer.Verdict.substr(0, split), 400, 260);
  font.SetColor(0xFFFFFFFF);
  CentredText(font, g_viewer.Verdict.substr(split + 1), 400, 290);
}

void EndPlayback() {
  g_viewer.Ended = true;
  // A game quit through the panel ends on the panel, whose buttons belong to the recorded
  // player: the still shows the field without it.
  if (Space.ScreenState == stInGameMenu) {
    LeaveScreen(stInGameMenu);
    Space.ScreenState = stPlaying;
  }
  const bool same = std::to_string(Space.Score) == g_viewer.Points;
  g_viewer.Matched = same;
  g_viewer.Verdict = Text(same ? TText::ReplayEnded : TText::ReplayMismatch);
  g_viewer.Verdict += '\n';
  g_viewer.Verdict += Text(TText::ReplayRecorded) + g_viewer.Points + Text(TText::ReplayInReplay);
  g_viewer.Verdict += std::to_string(Space.Score) + Text(TText::ReplayBack);
  if (!same) {
    std::cerr << "zvezdolom: the replay of " << g_viewer.Points << " points scored " << Space.Score
              << '\n';
  }
}

void ReturnToTable() {
  TForm1& form = Form();
  const std::uint8_t state = Space.ScreenState;
  if (state != stPlaying && state != stLevelIntro) LeaveScreen(state);
  LeaveScreen(stPlaying);
  Space.KeyHeld.fill(false);
  Space.KeyReleased.fill(false);
  if (Space.MusicOn) {
    form.StopMusic("gamemusic");
    form.StopMusic("losemusic");
    form.StartMusic("menumusic");
  }
  form.VornelScreen1->Overlays.erase(kOverlayName);
  g_viewer = TViewer{};
  form.LoadArchive(MenuArchive());
  form.SwitchToMenuTimer();
  BuildMenuBackground();
  EnterScreen(stHiScores);
}

// The frame where the replay stopped, still, under its caption.
void DrawStill() {
  DrawFrame([] {
    Sprites().DrawAll();
    if (Space.ScreenState == stPlaying || Space.ScreenState == stInGameMenu) DrawHud();
  });
}

bool ViewerBeforeTick() {
  if (g_viewer.ExitRequested) {
    ReturnToTable();
    return true;
  }
  if (g_viewer.Ended) {
    DrawStill();
    return true;
  }
  const std::vector<TReplayEvent>& events = g_viewer.Replay.Events;
  g_viewer.Injecting = true;
  for (; g_viewer.Next < events.size() && events[g_viewer.Next].Tick <= g_viewer.Tick;
       ++g_viewer.Next) {
    const TReplayEvent& event = events[g_viewer.Next];
    if (event.Down) {
      Form().FormKeyDown(event.Key);
    } else {
      Form().FormKeyUp(event.Key);
    }
  }
  g_viewer.Injecting = false;
  return false;
}

void ViewerAfterTick() {
  // The quit panel's buttons belong to the player who recorded the game.
  if (Space.ScreenState == stInGameMenu) {
    for (engine::TVornelButton* button : {Form().Buttons[0], Form().Buttons[1]}) {
      if (button) button->Visible = false;
    }
  }
  g_viewer.Tick += 1;
  if (Space.ScreenState == stGameOver || g_viewer.Tick >= g_viewer.Replay.EndTick) EndPlayback();
}

// ---- the tap ----

bool TapKeyEvent(std::uint16_t key, bool down) {
  if (g_viewer.Active) {
    if (g_viewer.Injecting) return false;
    // On the release, as Esc works everywhere: a release left over would leave the table too.
    if (key == platform::VK_ESCAPE && !down) g_viewer.ExitRequested = true;
    return true;
  }
  if (g_recorder.Active && key >= 1 && key <= 255) Record(down, key);
  return false;
}

bool TapBeforeTick() {
  if (g_viewer.Active) return ViewerBeforeTick();
  if (!g_recorder.Active) return false;
  // The quit panel's "yes" ends the game between two ticks.
  if (Space.ScreenState == stGameOver) {
    FinishRecording();
  } else {
    SwitchedBetweenTicks();
  }
  return false;
}

void TapAfterTick() {
  if (g_viewer.Active) {
    ViewerAfterTick();
    return;
  }
  if (!g_recorder.Active) return;
  g_recorder.Tick += 1;
  g_recorder.StateAfterTick = Space.ScreenState;
  if (Space.ScreenState == stGameOver) FinishRecording();
}

}  // namespace

void BeginRecording(std::uint32_t seed, std::int32_t level) {
  g_recorder = TRecorder{};
  g_recorder.Active = true;
  g_recorder.Replay.Rules = kReplayRules;
  g_recorder.Replay.Seed = seed;
  g_recorder.Replay.StartLevel = level;
  for (int key = 1; key < 256; ++key) {
    if (Space.KeyHeld[static_cast<std::size_t>(key)]) {
      g_recorder.Replay.Events.push_back({0, true, static_cast<std::uint8_t>(key)});
    }
  }
}

std::optional<TReplay> TakeRecordedGame() {
  std::optional<TReplay> replay = std::move(g_recorder.Finished);
  g_recorder.Finished.reset();
  return replay;
}

const std::string& LastRecordedGameText() {
  return g_recorder.LastText;
}

void KeepRecordedGame(const std::string& name, std::int32_t score) {
  if (const std::optional<TReplay> replay = TakeRecordedGame()) {
    StoreTableReplay(name, std::to_string(score), FormatReplay(*replay));
  } else {
    PruneReplays();
  }
}

bool ViewTableReplay(const std::string& path, const std::string& name, const std::string& points) {
  std::string error;
  std::optional<TReplay> replay = LoadReplayFile(path, error);
  if (!replay) {
    std::cerr << "zvezdolom: " << error << " (the replay is ignored)\n";
    return false;
  }
  g_recorder = TRecorder{};
  g_viewer = TViewer{};
  g_viewer.Active = true;
  g_viewer.Replay = std::move(*replay);
  g_viewer.Name = name;
  g_viewer.Points = points;
  TForm1& form = Form();
  form.ReplayFont->SetFont("DS Crystal", 20, 0);
  form.VornelScreen1->Overlays[kOverlayName] = DrawOverlay;
  LeaveScreen(stHiScores);
  // Keys held on the table are not the recorded player's.
  Space.KeyHeld.fill(false);
  RandSeed(g_viewer.Replay.Seed);
  StartNewGameAt(g_viewer.Replay.StartLevel);
  return true;
}

bool ViewingReplay() {
  return g_viewer.Active;
}

std::string ReplayCaption() {
  return g_viewer.Active ? Text(TText::ReplayWord) + g_viewer.Name + kDash + g_viewer.Points
                         : std::string();
}

std::string ReplayVerdict() {
  return g_viewer.Verdict;
}

void InstallReplayHooks() {
  g_recorder = TRecorder{};
  g_viewer = TViewer{};
  InstallInputTap({TapKeyEvent, TapBeforeTick, TapAfterTick});
  RegisterReplayViewer(ViewTableReplay);
}
