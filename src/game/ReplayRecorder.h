// Every game started from the menu is recorded as the replay runner plays it: its seed, its
// level, and every key event with the number of game-timer ticks run before it, until game over.
// A result that enters the high-score table keeps its replay (see shell/ReplayIndex.h), which the
// table plays back in the game's view.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/ReplayFile.h"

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

// Plays the replay file of a table entry in the game's view, from the high-score table, with
// a caption; Esc goes back to the table. A file that cannot be read is ignored with one line on
// stderr and the table stays. At its end the game stops and the caption says whether the
// recorded score came out again.
bool ViewTableReplay(const std::string& path, const std::string& name, const std::string& points);
// True while a replay plays (or stands at its end) in the game's view.
bool ViewingReplay();
// The caption's lines during playback (Windows-1251); the second is empty until the end.
std::string ReplayCaption();
std::string ReplayVerdict();

// Installs the input tap that records and plays back, and the table's replay viewer.
void InstallReplayHooks();
