// The picture of a message box, drawn with the game's own font stack (platform/Text) so that its
// Russian text reads right on any display: the text wrapped to a readable width, an icon, and a
// row of buttons with their answers. A back end shows the picture in a window of its own and
// asks it which button a click or a key means. Texts are Windows-1251.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/MessageBox.h"

namespace platform {

class Font;

struct MessageBoxButton {
  int result = 0;  // IDOK, IDCANCEL, IDYES, IDNO
  std::string label;
  Rect rect;
};

class MessageBoxPicture {
 public:
  // Invalid (Valid() false) only when no font at all can be opened.
  MessageBoxPicture(const std::string& textCp1251, MessageButtons buttons, MessageIcon icon);
  ~MessageBoxPicture();
  MessageBoxPicture(const MessageBoxPicture&) = delete;
  MessageBoxPicture& operator=(const MessageBoxPicture&) = delete;

  bool Valid() const { return font_ != nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The text as shown, one entry a line.
  const std::vector<std::string>& Lines() const { return lines_; }
  const std::vector<MessageBoxButton>& Buttons() const { return buttons_; }
  // The button under a point of the picture, or -1.
  int ButtonAt(Point point) const;
  // The buttons Return and Esc press when no other one has the focus.
  int ReturnButton() const { return 0; }
  int EscapeButton() const { return static_cast<int>(buttons_.size()) - 1; }

  // 0xAARRGGBB pixels, rows top to bottom; the button `focused` carries the focus frame.
  std::vector<std::uint32_t> Render(int focused) const;

 private:
  void Wrap(const std::string& text, int maxWidth);

  std::shared_ptr<Font> font_;
  MessageIcon icon_;
  std::vector<std::string> lines_;
  std::vector<MessageBoxButton> buttons_;
  int width_ = 0;
  int height_ = 0;
  int textLeft_ = 0;
  int textTop_ = 0;
  int lineHeight_ = 0;
  int footerTop_ = 0;
};

}  // namespace platform
