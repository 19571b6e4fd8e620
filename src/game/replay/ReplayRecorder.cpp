// Recording games through the form's input tap: the recorder numbers key events by the
// game-timer ticks run since the game began, which is the number under which the runner hands
// them to the form (before that tick).
#include "game/replay/ReplayRecorder.h"

#include "game/GameKit.h"
#include "game/ProgramState.h"
#include "platform/Messages.h"
#include "shell/Config.h"
#include "shell/ReplayIndex.h"
#include "shell/ScreenStates.h"

namespace {

TRecorder& Recorder() {
  return Program().ReplayTap.Recorder;
}

void Record(bool down, std::uint16_t key) {
  Recorder().Replay.Events.push_back(
      {Recorder().Tick + Recorder().Extra, down, static_cast<std::uint8_t>(key)});
}

// The quit panel's "no" resumes the level between two ticks, by a click the replay cannot hold
// (and a pause may open the panel between ticks too). In the runner the released Esc does the
// same in a tick of its own that changes nothing else, so the replay gets that Esc and counts
// one tick more from here on. The switch is taken where it happened among the window's events
// (a late tick brings many at once): the keys before it stay before that tick, the keys after
// it come after. That tick takes the runner's Esc flags with it, so they are set again as the
// live game has them: an Esc of the same gap still opens the panel at the next tick.
void SwitchedBetweenTicks() {
  const std::uint8_t before = Recorder().StateAfterTick, now = Space.ScreenState;
  if (!(before == stInGameMenu && now == stPlaying) &&
      !(before == stPlaying && now == stInGameMenu)) {
    return;
  }
  const bool escReleased = Space.KeyReleased[platform::VK_ESCAPE];
  const bool escHeld = Space.KeyHeld[platform::VK_ESCAPE];
  Record(false, platform::VK_ESCAPE);
  Recorder().Extra += 1;
  Recorder().StateAfterTick = now;
  if (escReleased) Record(false, platform::VK_ESCAPE);
  if (escHeld) Record(true, platform::VK_ESCAPE);
}

void FinishRecording() {
  Recorder().Replay.EndTick = Recorder().Tick + Recorder().Extra;
  Recorder().LastText = FormatReplay(Recorder().Replay);
  Recorder().Finished = std::move(Recorder().Replay);
  Recorder().Replay = TReplay{};
  Recorder().Active = false;
}

}  // namespace

void BeginRecording(std::uint32_t seed, std::int32_t level) {
  Recorder() = TRecorder{};
  Recorder().Active = true;
  Recorder().Replay.Rules = kReplayRules;
  Recorder().Replay.Seed = seed;
  Recorder().Replay.StartLevel = level;
  for (int key = 1; key < 256; ++key) {
    if (Space.KeyHeld[static_cast<std::size_t>(key)]) {
      Recorder().Replay.Events.push_back({0, true, static_cast<std::uint8_t>(key)});
    }
  }
}

std::optional<TReplay> TakeRecordedGame() {
  std::optional<TReplay> replay = std::move(Recorder().Finished);
  Recorder().Finished.reset();
  return replay;
}

const std::string& LastRecordedGameText() {
  return Recorder().LastText;
}

void KeepRecordedGame(const std::string& name, std::int32_t score) {
  const std::optional<TReplay> replay = TakeRecordedGame();
  if (!replay || StoreTableReplay(name, std::to_string(score), FormatReplay(*replay))) {
    PruneUnsavedReplays();
  }
}

void ResetRecorder() {
  Recorder() = TRecorder{};
}

void RecordKey(std::uint16_t key, bool down) {
  if (!Recorder().Active || key < 1 || key > 255) return;
  // A key after the panel's "yes" is no longer the game's.
  if (Space.ScreenState == stGameOver) {
    FinishRecording();
    return;
  }
  SwitchedBetweenTicks();
  Record(down, key);
}

void RecorderBeforeTick() {
  if (!Recorder().Active) return;
  // The quit panel's "yes" ends the game between two ticks.
  if (Space.ScreenState == stGameOver) {
    FinishRecording();
  } else {
    SwitchedBetweenTicks();
  }
}

void RecorderAfterTick() {
  if (!Recorder().Active) return;
  Recorder().Tick += 1;
  Recorder().StateAfterTick = Space.ScreenState;
  if (Space.ScreenState == stGameOver) FinishRecording();
}
