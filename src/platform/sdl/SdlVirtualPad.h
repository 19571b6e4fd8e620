// A game controller made of SDL's virtual joystick, worked by lines a test writes into a file, so
// that the real program can be played by a pad where no pad (and no uinput) exists. Its events
// come through SDL's game-controller events like a real pad's.
//
// The file (a plain file the test appends to, or a FIFO) is named by ZV_VIRTUAL_PAD; only that
// path is read. One command a line, with SDL's names of the controls:
//   button <a|b|x|y|back|guide|start|leftstick|rightstick|leftshoulder|rightshoulder|
//           dpup|dpdown|dpleft|dpright> <1|0>
//   axis <leftx|lefty|rightx|righty|lefttrigger|righttrigger> <-32768..32767>
// Each line is one change of the pad, reported by SDL as its own event. A malformed line is
// ignored, the first few reported on stderr. Anything but a file or a FIFO is refused, and a
// poll reads a bounded amount. Main thread only.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

namespace platform {

class SdlVirtualPad {
 public:
  // Attaches the pad and opens `path`; nullptr, said on stderr, when either fails. The game
  // controller subsystem must be running.
  static std::unique_ptr<SdlVirtualPad> Attach(const std::string& path);
  ~SdlVirtualPad();
  SdlVirtualPad(const SdlVirtualPad&) = delete;
  SdlVirtualPad& operator=(const SdlVirtualPad&) = delete;

  // Reads what was written since the last call, without blocking, and sets the pad's controls.
  void Poll();

 private:
  SdlVirtualPad(int file, SDL_Joystick* joystick);
  void Apply(const std::string& line);
  void Refuse(const std::string& what);

  int file_;
  SDL_Joystick* joystick_;
  std::string pending_;    // the start of a line not yet ended
  bool skipping_ = false;  // inside a line too long to be a command
  int refused_ = 0;
};

// The pad named by ZV_VIRTUAL_PAD, or nullptr when the variable is unset or empty.
std::unique_ptr<SdlVirtualPad> AttachVirtualPadFromEnvironment();

}  // namespace platform
