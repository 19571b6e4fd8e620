// Every game started from the menu is recorded as the replay runner plays it: its seed, its
// level, and every key event with the number of game-timer ticks run before it, until game over.
// A result that enters the high-score table keeps its replay (see shell/ReplayIndex.h), which the
// table plays back in the game's view (ReplayViewer.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/replay/ReplayFile.h"

// A game about to start with `seed` at `level`: the keys held now are pressed at its tick 0.
void BeginRecording(std::uint32_t seed, std::int32_t level);
// The recording of the game that reached game over last, taken (a second call has nothing).
std::optional<TReplay> TakeRecordedGame();
// The replay file text of the game that reached game over last, kept after it was taken (the
// result sent online carries it); empty before any.
const std::string& LastRecordedGameText();
// The game over's result went into the table as (name, score): its recording goes with it; the
// entry it overwrote loses its own either way.
void KeepRecordedGame(const std::string& name, std::int32_t score);
// Forgets the game being recorded and the last one finished.
void ResetRecorder();

// The recorder's part of the form's input tap (ReplayHooks.h): a key event the form receives,
// and the start and end of a game-timer tick.
void RecordKey(std::uint16_t key, bool down);
void RecorderBeforeTick();
void RecorderAfterTick();
