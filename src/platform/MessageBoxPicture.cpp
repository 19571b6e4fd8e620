// Message box layout and drawing on the game's fonts.
#include "platform/MessageBoxPicture.h"

#include <algorithm>
#include <cmath>

#include "platform/Text.h"

namespace platform {
namespace {

// Lays out a message box once and then paints it into a pixel array on request. The constructor
// opens the font, wraps the text by measured width, and derives the box size and button rectangles
// from the result; ButtonAt and Render both work from those stored rectangles, so what is drawn
// and what is clicked agree. Render fills the flat areas first and collects glyphs in coverage
// masks, which it blends over the finished background at the end. Without a font the size stays
// zero and the picture is empty.
constexpr const char* kFace = "Verdana";
constexpr int kMargin = 16;
constexpr int kIconSize = 32;
constexpr int kMaxTextWidth = 520;
constexpr int kMinWidth = 260;
constexpr int kButtonHeight = 26;
constexpr int kButtonMinWidth = 88;
constexpr int kButtonGap = 8;

constexpr std::uint32_t kBody = 0xFFFFFFFF;
constexpr std::uint32_t kFooter = 0xFFF0F0F0;
constexpr std::uint32_t kFrame = 0xFF7A7A7A;
constexpr std::uint32_t kButtonFace = 0xFFE1E1E1;
constexpr std::uint32_t kButtonEdge = 0xFFADADAD;
constexpr std::uint32_t kFocusEdge = 0xFF0078D7;
constexpr std::uint32_t kInk = 0xFF000000;

struct IconLook {
  std::uint32_t colour;
  const char* mark;
};

IconLook LookOf(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Error:
      return {0xFFD83B3B, "X"};
    case MessageIcon::Warning:
      return {0xFFE0A000, "!"};
    case MessageIcon::Information:
      return {0xFF2B78D0, "i"};
    case MessageIcon::None:
      break;
  }
  return {0, ""};
}

std::vector<MessageBoxButton> ButtonsOf(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok:
      return {{IDOK, "OK", {}}};
    case MessageButtons::OkCancel:
      return {{IDOK, "OK", {}}, {IDCANCEL, "Cancel", {}}};
    case MessageButtons::YesNo:
      return {{IDYES, "Yes", {}}, {IDNO, "No", {}}};
  }
  return {{IDOK, "OK", {}}};
}

// Mixes each colour channel by coverage, 0 keeping `under` and 255 giving `over`; the 127 rounds
// to nearest. White under black at coverage 128 gives (255 * 127 + 0 + 127) / 255 = 127. The
// result is opaque whatever alpha the inputs have.
std::uint32_t Blend(std::uint32_t under, std::uint32_t over, int coverage) {
  std::uint32_t out = 0xFF000000;
  for (const int shift : {0, 8, 16}) {
    const int a = static_cast<int>((under >> shift) & 0xFF);
    const int b = static_cast<int>((over >> shift) & 0xFF);
    out |= static_cast<std::uint32_t>((a * (255 - coverage) + b * coverage + 127) / 255) << shift;
  }
  return out;
}

}  // namespace

MessageBoxPicture::MessageBoxPicture(const std::string& textCp1251, MessageButtons buttons,
                                     MessageIcon icon)
    : icon_(icon), buttons_(ButtonsOf(buttons)) {
  std::string error;
  font_ = Font::Open(kFace, FontHeightForPoints(10), {}, true, &error);
  // All measuring below needs the font, so without one the layout is skipped and width and height
  // stay 0.
  if (!font_) return;
  lineHeight_ = font_->Height() + 2;
  Wrap(textCp1251, kMaxTextWidth);

  int textWidth = 0;
  for (const std::string& line : lines_) textWidth = std::max(textWidth, font_->TextWidth(line));
  const bool hasIcon = icon != MessageIcon::None;
  textLeft_ = kMargin + (hasIcon ? kIconSize + 12 : 0);
  const int textHeight = static_cast<int>(lines_.size()) * lineHeight_;
  textTop_ = kMargin + std::max(0, ((hasIcon ? kIconSize : 0) - textHeight) / 2);

  int buttonsWidth = 0;
  std::vector<int> widths;
  for (const MessageBoxButton& button : buttons_) {
    widths.push_back(std::max(kButtonMinWidth, font_->TextWidth(button.label) + 24));
    buttonsWidth += widths.back() + kButtonGap;
  }
  // The loop adds a gap after the last button too; ButtonsOf never returns an empty list, so there
  // is one to take back.
  buttonsWidth -= kButtonGap;

  // The widest of the three demands wins. Two buttons of minimum width need 88 + 8 + 88 + 2 * 16 =
  // 216, so with short text the box is 260 wide and the buttons span 60..148 and 156..244, ending
  // one margin from the right edge.
  width_ = std::max({kMinWidth, textLeft_ + textWidth + kMargin, buttonsWidth + 2 * kMargin});
  const int bodyBottom = std::max(textTop_ + textHeight, hasIcon ? kMargin + kIconSize : 0);
  footerTop_ = bodyBottom + kMargin;
  height_ = footerTop_ + kButtonHeight + 2 * 10;

  // Buttons sit at the right of the footer, first one leftmost.
  int x = width_ - kMargin - buttonsWidth;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    buttons_[i].rect = {x, footerTop_ + 10, x + widths[i], footerTop_ + 10 + kButtonHeight};
    x += widths[i] + kButtonGap;
  }
}

MessageBoxPicture::~MessageBoxPicture() = default;

// Appends to lines_ one paragraph per newline, each broken at spaces. The outer test is <= so that
// empty text still yields one empty line; after the last paragraph start becomes size + 1 and ends
// the loop. Blank lines inside the text are kept, those at the end dropped.
void MessageBoxPicture::Wrap(const std::string& text, int maxWidth) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string paragraph = text.substr(start, end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    // Greedy: as many words as fit; a word wider than the box is cut where it stops fitting.
    std::string line;
    std::size_t pos = 0;
    while (pos < paragraph.size()) {
      std::size_t wordEnd = paragraph.find(' ', pos);
      if (wordEnd == std::string::npos) wordEnd = paragraph.size();
      const std::string word = paragraph.substr(pos, wordEnd - pos);
      // Two spaces in a row make an empty word, so inner runs of spaces survive within a line,
      // while spaces at the start of a line vanish because nothing is joined to an empty line.
      const std::string joined = line.empty() ? word : line + " " + word;
      if (font_->TextWidth(joined) <= maxWidth) {
        line = joined;
      } else if (!line.empty() && font_->TextWidth(word) <= maxWidth) {
        lines_.push_back(line);
        line = word;
      } else {
        if (!line.empty()) lines_.push_back(line);
        line.clear();
        for (const char c : word) {
          // Text is one byte per character, so a cut between bytes never splits a letter. A line
          // takes at least one character even if that alone is too wide, which avoids empty lines.
          // The rest of the word stays in `line`, and the next word may join it.
          if (!line.empty() && font_->TextWidth(line + c) > maxWidth) {
            lines_.push_back(line);
            line.clear();
          }
          line += c;
        }
      }
      pos = wordEnd + 1;
    }
    lines_.push_back(line);
    start = end + 1;
  }
  while (lines_.size() > 1 && lines_.back().empty()) lines_.pop_back();
}

int MessageBoxPicture::ButtonAt(Point point) const {
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const Rect& r = buttons_[i].rect;
    // Right and bottom edges lie outside the button, matching the pixels that fill covers in
    // Render.
    if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

std::vector<std::uint32_t> MessageBoxPicture::Render(int focused) const {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width_) * height_, kBody);
  if (!font_) return pixels;
  const auto fill = [&](int left, int top, int right, int bottom, std::uint32_t colour) {
    for (int y = std::max(0, top); y < std::min(height_, bottom); ++y) {
      for (int x = std::max(0, left); x < std::min(width_, right); ++x) {
        pixels[static_cast<std::size_t>(y) * width_ + x] = colour;
      }
    }
  };
  const auto frame = [&](const Rect& r, int thickness, std::uint32_t colour) {
    fill(r.left, r.top, r.right, r.top + thickness, colour);
    fill(r.left, r.bottom - thickness, r.right, r.bottom, colour);
    fill(r.left, r.top, r.left + thickness, r.bottom, colour);
    fill(r.right - thickness, r.top, r.right, r.bottom, colour);
  };
  // Ink of one colour laid over what is drawn so far.
  const auto ink = [&](const CoverageBitmap& coverage, std::uint32_t colour) {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const int c = coverage.At(x, y);
        if (c == 0) continue;
        std::uint32_t& pixel = pixels[static_cast<std::size_t>(y) * width_ + x];
        pixel = Blend(pixel, colour, c);
      }
    }
  };

  fill(0, footerTop_, width_, height_, kFooter);
  // Glyphs are gathered by colour, black in one mask and white in the other, and inked only after
  // the icon disc and button faces are painted; inked earlier, the labels would be covered by the
  // faces.
  CoverageBitmap dark(width_, height_);
  CoverageBitmap light(width_, height_);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    font_->Draw(dark, textLeft_, textTop_ + static_cast<int>(i) * lineHeight_, lines_[i]);
  }
  if (icon_ != MessageIcon::None) {
    const IconLook look = LookOf(icon_);
    const double r = kIconSize / 2.0;
    for (int y = 0; y < kIconSize; ++y) {
      for (int x = 0; x < kIconSize; ++x) {
        const double dx = x + 0.5 - r;
        const double dy = y + 0.5 - r;
        // Share of the pixel inside the disc, measured from the pixel's centre, which gives a soft
        // edge one pixel wide. At x = 0, y = 16 the distance is about 15.51, so inside is 0.99 and
        // the coverage 252; at the corner the value clamps to 0 and the pixel is skipped.
        const double inside = std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5, 0.0, 1.0);
        if (inside <= 0) continue;
        std::uint32_t& pixel = pixels[static_cast<std::size_t>(kMargin + y) * width_ + kMargin + x];
        pixel = Blend(pixel, look.colour, static_cast<int>(inside * 255));
      }
    }
    std::string error;
    // If the bold font cannot be opened, the disc is simply left without its mark.
    if (auto bold = Font::Open(kFace, -20, {true}, true, &error)) {
      const int markWidth = bold->TextWidth(look.mark);
      bold->Draw(light, kMargin + (kIconSize - markWidth) / 2,
                 kMargin + (kIconSize - bold->Height()) / 2, look.mark);
    }
  }
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const MessageBoxButton& button = buttons_[i];
    fill(button.rect.left, button.rect.top, button.rect.right, button.rect.bottom, kButtonFace);
    // An index that matches no button, such as -1, draws every button with the plain edge.
    const bool hasFocus = static_cast<int>(i) == focused;
    frame(button.rect, hasFocus ? 2 : 1, hasFocus ? kFocusEdge : kButtonEdge);
    const int labelWidth = font_->TextWidth(button.label);
    font_->Draw(dark, button.rect.left + (button.rect.Width() - labelWidth) / 2,
                button.rect.top + (button.rect.Height() - font_->Height()) / 2, button.label);
  }
  ink(dark, kInk);
  ink(light, 0xFFFFFFFF);
  frame({0, 0, width_, height_}, 1, kFrame);
  return pixels;
}

}  // namespace platform
