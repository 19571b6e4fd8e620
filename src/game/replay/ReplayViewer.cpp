// The table's replay viewer: the recorded key events reach the form's key handlers before
// their tick, as in the runner, while the game draws in its view under a caption.
#include "game/replay/ReplayViewer.h"

#include <iostream>
#include <optional>
#include <vector>

#include "engine/VornelFont.h"
#include "engine/VornelGUI.h"
#include "engine/VornelScreen.h"
#include "engine/VornelSprite.h"
#include "game/GameKit.h"
#include "game/Hud.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayRecorder.h"
#include "game/screens/NewGame.h"
#include "platform/Messages.h"
#include "text/Texts.h"
#include "shell/Language.h"
#include "shell/MenuSprites.h"
#include "shell/ScreenKit.h"
#include "shell/ScreenStates.h"

namespace {

constexpr const char* kOverlayName = "replay";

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

TViewer g_playback;

using text::Text;
using text::TText;

constexpr const char* kDash = " \x97 ";  // " — " in Windows-1251

void DrawOverlay(engine::TVornelScreen&) {
  if (!g_playback.Active || !Form1) return;
  engine::TVornelFont& font = *Form1->ReplayFont;
  font.SetColor(0xFFFFE080);
  CentredText(font, ReplayCaption(), 400, 30);
  if (g_playback.Verdict.empty()) return;
  // The verdict's first line says it; the second gives the scores and the way back.
  const std::size_t split = g_playback.Verdict.find('\n');
  font.SetColor(g_playback.Matched ? 0xFFFFFFFF : 0xFFFF6060);
  CentredText(font, g_playback.Verdict.substr(0, split), 400, 260);
  font.SetColor(0xFFFFFFFF);
  CentredText(font, g_playback.Verdict.substr(split + 1), 400, 290);
}

void EndPlayback() {
  g_playback.Ended = true;
  // A game quit through the panel ends on the panel, whose buttons belong to the recorded
  // player: the still shows the field without it.
  if (Space.ScreenState == stInGameMenu) {
    LeaveScreen(stInGameMenu);
    Space.ScreenState = stPlaying;
  }
  const bool same = std::to_string(Space.Score) == g_playback.Points;
  g_playback.Matched = same;
  g_playback.Verdict = Text(same ? TText::ReplayEnded : TText::ReplayMismatch);
  g_playback.Verdict += '\n';
  g_playback.Verdict +=
      Text(TText::ReplayRecorded) + g_playback.Points + Text(TText::ReplayInReplay);
  g_playback.Verdict += std::to_string(Space.Score) + Text(TText::ReplayBack);
  if (!same) {
    std::cerr << "zvezdolom: the replay of " << g_playback.Points << " points scored "
              << Space.Score << '\n';
  }
}

void ReturnToTable() {
  TForm1& form = *Form1;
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
  g_playback = TViewer{};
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

}  // namespace

bool ViewerBeforeTick() {
  if (g_playback.ExitRequested) {
    ReturnToTable();
    return true;
  }
  if (g_playback.Ended) {
    DrawStill();
    return true;
  }
  const std::vector<TReplayEvent>& events = g_playback.Replay.Events;
  g_playback.Injecting = true;
  for (; g_playback.Next < events.size() && events[g_playback.Next].Tick <= g_playback.Tick;
       ++g_playback.Next) {
    const TReplayEvent& event = events[g_playback.Next];
    if (event.Down) {
      Form1->FormKeyDown(event.Key);
    } else {
      Form1->FormKeyUp(event.Key);
    }
  }
  g_playback.Injecting = false;
  return false;
}

void ViewerAfterTick() {
  // The quit panel's buttons belong to the player who recorded the game.
  if (Space.ScreenState == stInGameMenu) {
    for (engine::TVornelButton* button : {Form1->Buttons[0], Form1->Buttons[1]}) {
      if (button) button->Visible = false;
    }
  }
  g_playback.Tick += 1;
  if (Space.ScreenState == stGameOver || g_playback.Tick >= g_playback.Replay.EndTick) {
    EndPlayback();
  }
}

bool ViewerKey(std::uint16_t key, bool down) {
  if (g_playback.Injecting) return false;
  // On the release, as Esc works everywhere: a release left over would leave the table too.
  if (key == platform::VK_ESCAPE && !down) g_playback.ExitRequested = true;
  return true;
}

bool ViewTableReplay(const std::string& path, const std::string& name, const std::string& points) {
  std::string error;
  std::optional<TReplay> replay = LoadReplayFile(path, error);
  if (!replay) {
    std::cerr << "zvezdolom: " << error << " (the replay is ignored)\n";
    return false;
  }
  // Nothing of a replay being watched is recorded.
  ResetRecorder();
  g_playback = TViewer{};
  g_playback.Active = true;
  g_playback.Replay = std::move(*replay);
  g_playback.Name = name;
  g_playback.Points = points;
  TForm1& form = *Form1;
  form.ReplayFont->SetFont("DS Crystal", 20, 0);
  form.VornelScreen1->Overlays[kOverlayName] = DrawOverlay;
  LeaveScreen(stHiScores);
  // Keys held on the table are not the recorded player's.
  Space.KeyHeld.fill(false);
  RandSeed(g_playback.Replay.Seed);
  StartNewGameAt(g_playback.Replay.StartLevel);
  return true;
}

bool ViewingReplay() {
  return g_playback.Active;
}

std::string ReplayCaption() {
  return g_playback.Active ? Text(TText::ReplayWord) + g_playback.Name + kDash + g_playback.Points
                           : std::string();
}

std::string ReplayVerdict() {
  return g_playback.Verdict;
}

void ResetViewer() {
  g_playback = TViewer{};
}
