// F11 and Alt+Enter.
#include "shell/FullScreenKey.h"

#include "engine/VornelScreen.h"
#include "platform/Messages.h"
#include "shell/Config.h"
#include "shell/ScreenStates.h"
#include "shell/Unit_space.h"

// Full-screen switching works on key transitions: a press is claimed once and remembered until its
// release, so the repeats of a held key are swallowed without toggling again.
bool TFullScreenKey::KeyDown(std::uint16_t key) {
  if (key == platform::VK_MENU) altHeld_ = true;
  const bool ours = key == platform::VK_F11 || (key == platform::VK_RETURN && altHeld_);
  if (!ours) return false;
  if (switching_ == key) return true;
  switching_ = key;
  // The key is already claimed here, so the form sees neither press nor release although nothing
  // toggles.
  if (Space.ScreenState == stOptions || !form_.VornelScreen1) return true;
  Space.FullScreen = !Space.FullScreen;
  Space.AppliedFullScreen = Space.FullScreen;
  Space.SavedFullScreen = Space.FullScreen;
  form_.VornelScreen1->ToggleFullScreen();
  SaveConfig();
  return true;
}

bool TFullScreenKey::KeyUp(std::uint16_t key) {
  if (key == platform::VK_MENU) altHeld_ = false;
  if (key != switching_) return false;
  switching_ = 0;
  return true;
}
