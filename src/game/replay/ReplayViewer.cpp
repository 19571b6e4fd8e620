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
#include "game/ProgramState.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayRecorder.h"
#include "game/screens/NewGame.h"
#include "platform/Messages.h"
#include "platform/Report.h"
#include "shell/Language.h"
#include "shell/MenuSprites.h"
#include "shell/ScreenKit.h"
#include "shell/ScreenStates.h"
#include "text/Texts.h"

namespace {

constexpr const char* kOverlayName = "replay";

TViewer& Playback() {
  return Program().ReplayTap.Viewer;
}

using text::Text;
using text::TText;

constexpr const char* kDash = " \x97 ";  // " — " in Windows-1251

void DrawOverlay(engine::TVornelScreen&) {
  if (!Playback().Active || !Form1) return;
  engine::TVornelFont& font = *Form1->ReplayFont;
  font.SetColor(0xFFFFE080);
  CentredText(font, ReplayCaption(), 400, 30);
  if (Playback().Verdict.empty()) return;
  // The verdict's first line says it; the second gives the scores and the way back.
  const std::size_t split = Playback().Verdict.find('\n');
  font.SetColor(Playback().Matched ? 0xFFFFFFFF : 0xFFFF6060);
  CentredText(font, Playback().Verdict.substr(0, split), 400, 260);
  font.SetColor(0xFFFFFFFF);
  CentredText(font, Playback().Verdict.substr(split + 1), 400, 290);
}

void EndPlayback() {
  Playback().Ended = true;
  // A game quit through the panel ends on the panel, whose buttons belong to the recorded
  // player: the still shows the field without it.
  if (Space.ScreenState == stInGameMenu) {
    LeaveScreen(stInGameMenu);
    Space.ScreenState = stPlaying;
  }
  const bool same = std::to_string(Space.Score) == Playback().Points;
  Playback().Matched = same;
  Playback().Verdict = Text(same ? TText::ReplayEnded : TText::ReplayMismatch);
  Playback().Verdict += '\n';
  Playback().Verdict +=
      Text(TText::ReplayRecorded) + Playback().Points + Text(TText::ReplayInReplay);
  Playback().Verdict += std::to_string(Space.Score) + Text(TText::ReplayBack);
  if (!same) {
    platform::Report("replay", "the replay of " + Playback().Points + " points scored " +
                                   std::to_string(Space.Score));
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
  Playback() = TViewer{};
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
  if (Playback().ExitRequested) {
    ReturnToTable();
    return true;
  }
  if (Playback().Ended) {
    DrawStill();
    return true;
  }
  const std::vector<TReplayEvent>& events = Playback().Replay.Events;
  Playback().Injecting = true;
  for (; Playback().Next < events.size() && events[Playback().Next].Tick <= Playback().Tick;
       ++Playback().Next) {
    const TReplayEvent& event = events[Playback().Next];
    if (event.Down) {
      Form1->FormKeyDown(event.Key);
    } else {
      Form1->FormKeyUp(event.Key);
    }
  }
  Playback().Injecting = false;
  return false;
}

void ViewerAfterTick() {
  // The quit panel's buttons belong to the player who recorded the game.
  if (Space.ScreenState == stInGameMenu) {
    for (engine::TVornelButton* button : {Form1->Buttons[0], Form1->Buttons[1]}) {
      if (button) button->Visible = false;
    }
  }
  Playback().Tick += 1;
  if (Space.ScreenState == stGameOver || Playback().Tick >= Playback().Replay.EndTick) {
    EndPlayback();
  }
}

bool ViewerKey(std::uint16_t key, bool down) {
  if (Playback().Injecting) return false;
  // On the release, as Esc works everywhere: a release left over would leave the table too.
  if (key == platform::VK_ESCAPE && !down) Playback().ExitRequested = true;
  return true;
}

bool ViewTableReplay(const std::string& path, const std::string& name, const std::string& points) {
  std::string error;
  std::optional<TReplay> replay = LoadReplayFile(path, error);
  if (!replay) {
    platform::Report("replay", error + " (the replay is ignored)");
    return false;
  }
  // Nothing of a replay being watched is recorded.
  ResetRecorder();
  Playback() = TViewer{};
  Playback().Active = true;
  Playback().Replay = std::move(*replay);
  Playback().Name = name;
  Playback().Points = points;
  TForm1& form = *Form1;
  form.ReplayFont->SetFont("DS Crystal", 20, 0);
  form.VornelScreen1->Overlays[kOverlayName] = DrawOverlay;
  LeaveScreen(stHiScores);
  // Keys held on the table are not the recorded player's.
  Space.KeyHeld.fill(false);
  RandSeed(Playback().Replay.Seed);
  StartNewGameAt(Playback().Replay.StartLevel);
  return true;
}

bool ViewingReplay() {
  return Playback().Active;
}

std::string ReplayCaption() {
  return Playback().Active ? Text(TText::ReplayWord) + Playback().Name + kDash + Playback().Points
                           : std::string();
}

std::string ReplayVerdict() {
  return Playback().Verdict;
}
