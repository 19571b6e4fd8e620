// What every object of play needs: the form's sprite engine, pictures and sounds by name, the one
// random generator (Random, from the shared state) and the shared game state.
#pragma once

#include <string>

#include "engine/VornelSprite.h"
#include "game/GameState.h"
#include "shell/ScreenKit.h"
#include "shell/Unit_space.h"

// The form's sprite engine (defined by the screen kit); every sprite of play lives in it.
engine::TVornelSprite& Sprites();
// Gives the sprite the named picture of the current image list (and its tile size); a missing
// picture leaves the sprite as it was and returns false.
bool UseImage(engine::TSprite& sprite, const std::string& name);
// Plays a sound effect by name when sound is on; an unknown name plays nothing.
void PlayGameSound(const std::string& name);
