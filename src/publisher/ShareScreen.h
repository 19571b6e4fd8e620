// The exit promotion screen defined by the "wdata" folder, shown before the program ends: a
// full-field background picture, picture buttons that open web shortcuts, and an exit button
// that works only once a countdown has run out.
//
// "wdata\config.ini" is read line by line (leading spaces ignored, numbers as decimal integers
// one space apart):
//   ButtonCount (1..32)
//   background picture
//   per ordinary button: hot X Y W H / normal X Y W H (the click area) / normal picture /
//     hot picture / target
//   the exit button: hot X Y W H / normal X Y W H (on the 800x600 field) / disabled X Y W H /
//     normal picture / hot picture / disabled picture
//   CountX CountY / seconds S (1..60, more counts as 60) / three colour numbers /
//   "TRUE" to give the countdown font size on the next line
// Every file named is a path relative to the game's folder (the working directory) inside that
// folder; pictures are .png or .bmp files of at most 2048 pixels a side. Anything else leaves the
// screen without content, and the program then ends without showing it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Messages.h"

namespace engine {
class TVornelImageList;
class TVornelFont;
}  // namespace engine

// A picture button of the promotion screen (not a window control).
class TButton {
 public:
  bool Hot = false;
  bool Enabled = true;
  bool Shown = true;
  std::int32_t HotX = 0, HotY = 0;
  std::int32_t NormalX = 0, NormalY = 0, AreaHeight = 0, AreaWidth = 0;
  std::int32_t DisabledX = 0, DisabledY = 0;
  std::string Target;  // a file of the game's folder, or "exit"
  std::string HotPicture, NormalPicture, DisabledPicture;
  std::int32_t HotImage = -1, NormalImage = -1, DisabledImage = -1;
};

constexpr int kMaxShareButtons = 32;
constexpr int kMaxCountdownSeconds = 60;
constexpr int kMaxSharePictureSide = 2048;
constexpr std::uintmax_t kMaxSharePictureBytes = 16u << 20;
// All pictures together, in pixels (the textures' memory).
constexpr std::uint64_t kMaxSharePixels = 32u << 20;
constexpr std::uintmax_t kMaxShareConfigBytes = 64u << 10;
constexpr int kMaxCountFontSize = 600;

class TShareScreen {
 public:
  // Pictures go into `shareList` (their textures are made at once when it has a device); the
  // countdown is drawn with `countFont`. Either may be null: pictures are then only checked, and
  // nothing is drawn with what is missing.
  TShareScreen(engine::TVornelImageList* shareList, engine::TVornelFont* countFont);

  bool HasContent = true;
  std::int32_t ButtonCount = 0;
  std::vector<TButton> Buttons;  // in file order, the exit button last
  std::string BackgroundFile;
  std::int32_t BackgroundImage = -1;
  std::int32_t Countdown = 0;  // frames left before the exit button works
  bool CustomFontSize = false;
  std::int32_t FontSize = 0;
  std::int32_t CountX = 0, CountY = 0;
  std::int32_t CountColor1 = 0, CountColor2 = 0, CountColor3 = 0;

  // Reads "wdata\config.ini"; without it, or with anything wrong in it, HasContent is false.
  void LoadShareScreen();
  // The same from the file's text, the named files looked up in the working directory.
  void ReadDefinition(std::string_view text);
  // The window reported the mouse at (clientX, clientY) of its client area.
  void PointerAt(int clientX, int clientY);
  // Hot := the pointer, on the 800x600 field, is over the button's click area. The pointer is
  // where the window last reported the mouse, or, before any report, where the desktop has it.
  void UpdateHot();
  void DrawShareScreen();
  // A press of `button`: the left one clicks every hot button (the exit closes the main
  // window, which refuses while the countdown runs; others open their web shortcut).
  void ClickAt(platform::MouseButton button);
  // A press reported by the window at (clientX, clientY): the buttons there are hot, then
  // ClickAt.
  void ClickAt(platform::MouseButton button, int clientX, int clientY);

  // Keys and pads: arrows (virtual-key codes 37..40) move a focus between the shown buttons,
  // starting on the exit; Enter or Space presses the focused one as a click would. The first key
  // only shows the focus (drawn as the button's hot look); a move of the mouse hides it again.
  void KeyDown(std::uint16_t key);
  std::int32_t Focus = -1;  // index into Buttons
  bool FocusShown = false;

  // The number shown for a countdown of `countdown` frames.
  static std::int32_t CountdownNumber(std::int32_t countdown);

 private:
  // The picture's index in the list (-1 without a list), or -2 when it cannot be used.
  std::int32_t LoadPicture(const std::string& file);
  void SetCountdownFont();
  void Press(const TButton& button);

  engine::TVornelImageList* list_;
  engine::TVornelFont* font_;
  std::uint64_t pixels_ = 0;
  bool pointerKnown_ = false;
  double pointerX_ = 0, pointerY_ = 0;
};
