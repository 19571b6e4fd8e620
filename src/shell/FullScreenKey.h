// Full screen by key, beside the options screen's switch: F11, or Enter with Alt held, switch
// between the window and full screen anywhere but on the options screen (whose switch and apply
// stand for the same setting there). The switch is kept in Config.cfg as the options keep it.
#pragma once

#include <cstdint>

class TForm1;

class TFullScreenKey {
 public:
  explicit TFullScreenKey(TForm1& form) : form_(form) {}
  // True when the key belongs to the switch, which the form must then not see.
  bool KeyDown(std::uint16_t key);
  bool KeyUp(std::uint16_t key);

 private:
  TForm1& form_;
  bool altHeld_ = false;
  // The key that switched, until it is let go: a held key repeats, one press switches once.
  std::uint16_t switching_ = 0;
};
