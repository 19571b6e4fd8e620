// Recording games through the form's input tap: the recorder numbers key events by the
// game-timer ticks run since the game began, which is the number under which the runner hands
// them to the form (before that tick).
#include "game/replay/ReplayRecorder.h"

#include "game/GameKit.h"
#include "platform/Messages.h"
#include "shell/ReplayIndex.h"
#include "shell/ScreenStates.h"

namespace {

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

TRecorder g_recorder;

void Record(bool down, std::uint16_t key) {
  g_recorder.Replay.Events.push_back(
      {g_recorder.Tick + g_recorder.Extra, down, static_cast<std::uint8_t>(key)});
}

// The quit panel's "no" resumes the level between two ticks, by a click the replay cannot hold
// (and a pause may open the panel between ticks too). In the runner the released Esc does the
// same in a tick of its own that changes nothing else, so the replay gets that Esc and counts
// one tick more from here on. The switch is taken where it happened among the window's events
// (a late tick brings many at once): the keys before it stay before that tick, the keys after
// it come after. That tick takes the runner's Esc flags with it, so they are set again as the
// live game has them: an Esc of the same gap still opens the panel at the next tick.
void SwitchedBetweenTicks() {
  const std::uint8_t before = g_recorder.StateAfterTick, now = Space.ScreenState;
  if (!(before == stInGameMenu && now == stPlaying) &&
      !(before == stPlaying && now == stInGameMenu)) {
    return;
  }
  const bool escReleased = Space.KeyReleased[platform::VK_ESCAPE];
  const bool escHeld = Space.KeyHeld[platform::VK_ESCAPE];
  Record(false, platform::VK_ESCAPE);
  g_recorder.Extra += 1;
  g_recorder.StateAfterTick = now;
  if (escReleased) Record(false, platform::VK_ESCAPE);
  if (escHeld) Record(true, platform::VK_ESCAPE);
}

void FinishRecording() {
  g_recorder.Replay.EndTick = g_recorder.Tick + g_recorder.Extra;
  g_recorder.LastText = FormatReplay(g_recorder.Replay);
  g_recorder.Finished = std::move(g_recorder.Replay);
  g_recorder.Replay = TReplay{};
  g_recorder.Active = false;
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

void ResetRecorder() {
  g_recorder = TRecorder{};
}

void RecordKey(std::uint16_t key, bool down) {
  if (!g_recorder.Active || key < 1 || key > 255) return;
  // A key after the panel's "yes" is no longer the game's.
  if (Space.ScreenState == stGameOver) {
    FinishRecording();
    return;
  }
  SwitchedBetweenTicks();
  Record(down, key);
}

void RecorderBeforeTick() {
  if (!g_recorder.Active) return;
  // The quit panel's "yes" ends the game between two ticks.
  if (Space.ScreenState == stGameOver) {
    FinishRecording();
  } else {
    SwitchedBetweenTicks();
  }
}

void RecorderAfterTick() {
  if (!g_recorder.Active) return;
  g_recorder.Tick += 1;
  g_recorder.StateAfterTick = Space.ScreenState;
  if (Space.ScreenState == stGameOver) FinishRecording();
}
