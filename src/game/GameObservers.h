// The game's hooks, in one place: what a trace of a run or a test watches as a game plays. The
// set lives in the play state (`Play.Observers`) and is emptied with it; an empty member does
// nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct TSpawnEvent;

struct TGameObservers {
  // The name of every sound effect PlayGameSound plays.
  std::function<void(const std::string& name)> Sound;
  // Every score change: the change, its cause and the new score.
  std::function<void(std::int32_t delta, const char* cause, std::int32_t score)> Score;
  // The new count of lives, from OnLifeChanged.
  std::function<void(std::int32_t lives)> Lives;
  // Every object a spawner brings into play.
  std::function<void(const TSpawnEvent& event)> Spawn;
  // The playing state's entry, right after the level set-up and before the level's first
  // obstacles are placed.
  std::function<void()> LevelSetUp;
};
