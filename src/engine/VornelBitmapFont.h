// TVornelBitmapFont: text as one textured quad per character. The glyphs are either the equal
// tiles of an image-list item, in the order of `Characters` (image mode), or a glyph texture the
// font renders itself from a system font in 16-bit A4R4G4B4 (generated mode; the glyph index is
// then the character code). The GUI widgets write their captions and edit texts with it. The
// font owns its renderer and its generated texture; it refers to the screen and the image list.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/VornelImageList.h"
#include "engine/VornelRenderer.h"
#include "engine/VornelScreen.h"
#include "platform/Graphics.h"

namespace engine {

enum class TPositionMode { pmTopLeft, pmCenter };

// GenerateFont flags.
constexpr std::uint8_t gfBold = 1;
constexpr std::uint8_t gfItalic = 2;
constexpr std::uint8_t gfUnderline = 4;
constexpr std::uint8_t gfStrikeOut = 8;
constexpr std::uint8_t gfPlainQuality = 16;
constexpr std::uint8_t gfFixedCells = 32;

struct TGlyphUV {
  float U1 = 0, V1 = 0, U2 = 0, V2 = 0;
};
struct TGlyphSize {
  int Width = 0, Height = 0;
};

class TVornelBitmapFont : public TComponent {
 public:
  TVornelBitmapFont();
  ~TVornelBitmapFont() override = default;
  TVornelBitmapFont(const TVornelBitmapFont&) = delete;
  TVornelBitmapFont& operator=(const TVornelBitmapFont&) = delete;
  ComponentKind Kind() const override { return ComponentKind::BitmapFont; }
  void DeviceInit() override { Init(); }
  void DeviceUninit(bool) override { Uninit(); }

  // The 109 characters used when Characters is set empty (Windows-1251).
  static const std::string& DefaultCharacters();

  // Published properties.
  const std::string& FontName() const { return fontName_; }
  TVornelScreen* VornelScreen() const { return screen_; }
  // Also how the font forgets a screen that goes away (nullptr).
  void SetVornelScreen(TVornelScreen* screen) { screen_ = screen; }
  TVornelImageList* VornelImageList() const { return imageList_; }
  void SetVornelImageList(TVornelImageList* value);
  int VornelImageIndex() const { return imageIndex_; }
  void SetVornelImageIndex(int value);
  const std::string& Characters() const { return characters_; }
  void SetCharacters(const std::string& value);
  int Red() const { return red_; }
  int Green() const { return green_; }
  int Blue() const { return blue_; }
  int Alpha() const { return alpha_; }
  void SetRed(int value);
  void SetGreen(int value);
  void SetBlue(int value);
  void SetAlpha(int value);
  int LineSpace = 10;
  float CenterX = 0, CenterY = 0;
  float ScaleX = 1.0f, ScaleY = 1.0f;
  float Rotation = 0;
  float CharRotation = 0;
  int Spacing = 0;
  TPositionMode PositionMode = TPositionMode::pmTopLeft;

  // Unpublished state.
  platform::GraphicsDevice* Device = nullptr;
  int TexWidth = 0, TexHeight = 0;
  std::array<TGlyphUV, 256> GlyphUV{};
  std::array<TGlyphSize, 256> GlyphSize{};
  float GlyphScale = 1.0f;
  bool Generated = false;
  platform::TexturePtr GeneratedTexture;
  std::array<int, 256> CharIndex{};
  int CharWidth = 0, CharHeight = 0;
  std::array<D3DCOLOR, 4> VertexColors{};
  TVornelRenderer& Renderer() { return renderer_; }

  // Renders the glyph texture from the system font `faceName` at `size` points; flags as above.
  void GenerateFont(const std::string& faceName, const std::string& chars, std::uint8_t flags,
                    int size);
  void DrawText(int x, int y, float angle, float scaleX, float scaleY, D3DCOLOR color,
                const std::string& text, int blendMode);
  // Carriage return starts a new line at x; characters without a glyph take no room.
  void DrawTextColors(int x, int y, float angle, float scaleX, float scaleY, D3DCOLOR color1,
                      D3DCOLOR color2, D3DCOLOR color3, D3DCOLOR color4, const std::string& text,
                      int blendMode);
  int TextWidth(const std::string& text) const;
  int TextHeight() const;

  void Init();
  void Uninit();

 private:
  void RebuildVertexColors();

  std::string fontName_;
  TVornelScreen* screen_ = nullptr;
  TVornelImageList* imageList_ = nullptr;
  int imageIndex_ = 0;
  std::string characters_;
  int red_ = 255, green_ = 255, blue_ = 255, alpha_ = 255;
  TVornelRenderer renderer_;
};

}  // namespace engine
