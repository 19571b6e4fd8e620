// TVornelFont: text in a system font (face, size in points, style), drawn with its top-left
// corner at a point and measured without a device. Letters are rasterised once per font into a
// glyph texture shared by every component using the same font, so per-frame text costs one quad
// per letter and no rasterising. Drawing uses its own states (alpha blending, point sampling)
// and puts the device's back afterwards, so the screen's blend-mode cache stays true. The font
// refers to the screen and its device and owns neither.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/VornelScreen.h"
#include "platform/Text.h"

namespace engine {

// Font style bits: bold, italic, underline, strike-out.
using TFontStyles = std::uint8_t;
constexpr TFontStyles fsBold = 1;
constexpr TFontStyles fsItalic = 2;
constexpr TFontStyles fsUnderline = 4;
constexpr TFontStyles fsStrikeOut = 8;

class TGlyphAtlas;

class TVornelFont : public TComponent {
 public:
  TVornelFont() = default;
  ~TVornelFont() override;
  TVornelFont(const TVornelFont&) = delete;
  TVornelFont& operator=(const TVornelFont&) = delete;
  ComponentKind Kind() const override { return ComponentKind::Font; }
  void DeviceInit() override { Init(); }
  void DeviceUninit(bool) override { Uninit(); }

  TVornelScreen* VornelScreen() const { return screen_; }
  void SetVornelScreen(TVornelScreen* screen) { screen_ = screen; }

  std::string FontName;  // Windows-1251
  int Size = 0;          // points
  TFontStyles Style = 0;
  // The colour TextOut uses; the game writes these bytes directly too.
  std::uint8_t Red = 0, Blue = 0, Green = 0, Alpha = 0;
  D3DCOLOR Color = 0;  // the value last given to SetColor

  // Stores face, size and style, makes the colour opaque white and makes the font again.
  bool SetFont(const std::string& name, int size, TFontStyles style = 0);
  void SetColor(D3DCOLOR color);
  void TextOut(int x, int y, const std::string& text);
  // Draws `text` (Windows-1251; a line feed starts a new line) with its top-left corner at
  // (x, y), unclipped. Nothing without a drawing font or a device.
  void TextOutRGBA(int x, int y, const std::string& text, std::uint8_t r, std::uint8_t g,
                   std::uint8_t b, std::uint8_t a);
  // Width and height of one line in pixels, as the window's device context measures them;
  // 0 before the font is made.
  int TextWidth(const std::string& text) const;
  int TextHeight(const std::string& text) const;

  // Device-ready: makes the measuring font, and the drawing font when the screen has a device.
  void Init();
  void Uninit();

  bool HasDrawingFont() const { return drawFont_ != nullptr; }
  platform::Font* MeasureFont() const { return measureFont_.get(); }
  // The glyph texture of the drawing font (null without one).
  platform::Texture* GlyphTexture() const;

 private:
  TVornelScreen* screen_ = nullptr;
  std::shared_ptr<TGlyphAtlas> drawFont_;
  std::shared_ptr<platform::Font> measureFont_;
};

}  // namespace engine
