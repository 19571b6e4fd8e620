// What every object of play needs: the form's sprite engine, pictures and sounds by name, the one
// random generator (Random, from the shared state) and the shared game state.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/VornelSprite.h"
#include "game/GameState.h"
#include "shell/ScreenKit.h"
#include "shell/Unit_space.h"

// The field of play in screen pixels: what leaves it is gone, what is drawn stays inside.
inline constexpr std::int32_t kFieldWidth = 800;
inline constexpr std::int32_t kFieldHeight = 600;

// The form's sprite engine (defined by the screen kit); every sprite of play lives in it.
engine::TVornelSprite& Sprites();
// Gives the sprite the named picture of the current image list (and its tile size); a missing
// picture leaves the sprite as it was and returns false.
bool UseImage(engine::TSprite& sprite, const std::string& name);
// Plays a sound effect by name when sound is on (`Play.Observers.Sound` hears it too); an
// unknown name plays nothing.
void PlayGameSound(const std::string& name);

// Nearest integer, a half going to the even neighbour (the game's rounding of values).
std::int32_t RoundHalfEven(double value);
// The ship's sideways world shift and scroll speed of this tick; 0 when there is no ship.
double WorldShift();
double WorldSpeed();

// Every change of the score goes through AddScore, naming its cause ("money", "enemy", "ram",
// "shield", "station", "megastation", "cannon"), so that a replay can trace it
// (`Play.Observers.Score`).
void AddScore(std::int32_t delta, const char* cause);

// Every change of Lives goes through ChangeLives, which then calls OnLifeChanged (and it
// `Play.Observers.Lives`).
void ChangeLives(std::int32_t delta);
// An enemy ship, station or cannon brought down by the player, for the level's figures.
void CountEnemyDown();
void OnLifeChanged();
