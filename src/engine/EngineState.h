// The engine's mutable state, in one object reached through Engine(): the GUI's scale from
// window pixels to the field, the glyph textures kept for recently used fonts, and the engine's
// hooks. ResetEngineState() gives it a new process's values; the program calls it before each
// game it plays afresh, and every test fixture calls it.
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <string>

namespace engine {

class TGlyphAtlas;

// The engine's hooks; an empty member keeps the default behaviour.
struct TEngineObservers {
  // How a fatal report ends the program (empty: std::exit); tests put their own here.
  std::function<void(int code)> Exit;
  // Every text a system font draws, where it goes (Windows-1251): what a screen writes, for
  // tests to read.
  std::function<void(int x, int y, const std::string& text)> Text;
};

struct TEngineState {
  // Window client pixels to field coordinates: set when the window's size changes, read by
  // the GUI's mouse handling.
  float GUIScaleX = 1.0f;
  float GUIScaleY = 1.0f;
  // Glyph textures of recently used fonts, most recent first (VornelFont.cpp).
  std::list<std::shared_ptr<TGlyphAtlas>> Atlases;
  TEngineObservers Observers;
};

TEngineState& Engine();
void ResetEngineState();

}  // namespace engine
