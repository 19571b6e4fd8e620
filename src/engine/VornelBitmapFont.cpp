// TVornelBitmapFont: glyph tables from image tiles or from a rendered system font, and drawing
// one quad per character through the font's renderer. Needs platform/Text for generated glyphs.
#include "engine/VornelBitmapFont.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Encoding.h"
#include "platform/Text.h"

namespace engine {

namespace {

// Round half to even, as the engine's text measures round.
int RoundEven(double value) {
  // nearbyint follows the current rounding mode, by default to nearest even: 2.5 gives 2 and 3.5
  // gives 4.
  return static_cast<int>(std::nearbyint(value));
}

// The order is part of the format: in an image font a character's position here is its tile
// number. Space is tile 0, codes 33 to 64 are tiles 1 to 32, and the first Cyrillic letter is tile
// 33. The letters go through CP1251 so that each takes one byte.
std::string BuildDefaultCharacters() {
  std::string set = " ";
  for (int code = 33; code <= 64; ++code) set += static_cast<char>(code);
  set += platform::Utf8ToCp1251("ЯФЙЦЫЧСВУКАМИПЕНРТЬОГШЛБЮДЩЗЖЁЪХЭ");
  set += "[\\]^_`";
  set += platform::Utf8ToCp1251("йфячыцувсмакепитрнгоьблшщдюжзёъхэ");
  set += "{|}~";
  return set;
}

// The side of a generated font's square texture before it meets the device's limit: for fixed
// cells the least power of two that holds two cells a character, else by the size alone.
int GeneratedTextureSide(std::size_t characters, int size, bool fixedCells) {
  if (!fixedCells) return size > 40 ? 1024 : (size > 20 ? 512 : 256);
  const double area = static_cast<double>(characters) * 2.0 * (size + 1.0) * (size + 1.0);
  const double least = std::nearbyint(std::sqrt(area));
  int side = 1;
  while (side < least && side < (1 << 16)) side *= 2;
  return side;
}

// Lays the first `count` characters out in rows `side` texels wide, two texels apart, and calls
// place(code, x, y, w, h) with each one's place and cell, in order.
template <class Place>
void LayOutGlyphs(platform::Font& font, const std::string& chars, std::size_t count,
                  bool fixedCells, bool italic, int side, Place&& place) {
  const int referenceW = font.TextWidth(fixedCells ? "W" : "a");
  int x = 0, y = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const auto code = static_cast<std::uint8_t>(chars[i]);
    int w = referenceW, h = font.Height();
    if (!fixedCells) {
      w = font.Advance(code);
      if (italic) {
        w += 1;
        h += 2;
      }
    }
    if (x + w + 2 > side) {
      y += h + 2;
      x = 0;
    }
    place(code, x, y, w, h);
    x += w + 2;
  }
}

// White with the coverage, in four bits, as alpha.
void CopyCoverage(const platform::CoverageBitmap& coverage, platform::Texture& texture, int width,
                  int height) {
  platform::LockedRect rect;
  if (!texture.Lock(rect, false)) return;
  for (int row = 0; row < height; ++row) {
    std::uint8_t* line = rect.bits + static_cast<std::ptrdiff_t>(row) * rect.pitch;
    for (int col = 0; col < width; ++col) {
      const int m = coverage.At(col, row) >> 4;
      const std::uint16_t texel = m > 0 ? static_cast<std::uint16_t>((m << 12) | 0x0FFF) : 0;
      line[col * 2] = static_cast<std::uint8_t>(texel);
      line[col * 2 + 1] = static_cast<std::uint8_t>(texel >> 8);
    }
  }
  texture.Unlock();
}

}  // namespace

const std::string& TVornelBitmapFont::DefaultCharacters() {
  static const std::string set = BuildDefaultCharacters();
  return set;
}

TVornelBitmapFont::TVornelBitmapFont() {
  VertexColors.fill(0xFFFFFFFF);
}

void TVornelBitmapFont::RebuildVertexColors() {
  // The casts keep the low eight bits, so a component of 256 becomes 0. DrawTextColors takes its
  // colours as arguments and does not read this array.
  VertexColors.fill(MakeARGB(static_cast<std::uint8_t>(red_), static_cast<std::uint8_t>(green_),
                             static_cast<std::uint8_t>(blue_), static_cast<std::uint8_t>(alpha_)));
}

void TVornelBitmapFont::SetRed(int value) {
  red_ = value;
  RebuildVertexColors();
}
void TVornelBitmapFont::SetGreen(int value) {
  green_ = value;
  RebuildVertexColors();
}
void TVornelBitmapFont::SetBlue(int value) {
  blue_ = value;
  RebuildVertexColors();
}
void TVornelBitmapFont::SetAlpha(int value) {
  alpha_ = value;
  RebuildVertexColors();
}

// A new list is applied at once with the remembered index. Null only drops the pointer; the glyph
// tables stay as they are.
void TVornelBitmapFont::SetVornelImageList(TVornelImageList* value) {
  if (value == imageList_) return;
  imageList_ = value;
  if (imageList_) SetVornelImageIndex(imageIndex_);
}

// CharIndex maps a character's byte to its row in GlyphSize and GlyphUV, with -1 for a character
// outside the set. For "ABA", A maps to 0 and B to 1.
void TVornelBitmapFont::SetCharacters(const std::string& value) {
  characters_ = value.empty() ? DefaultCharacters() : value;
  CharIndex.fill(-1);
  // From the last position back, so that the first occurrence of a character wins.
  for (int p = static_cast<int>(characters_.size()) - 1; p >= 0; --p) {
    CharIndex[static_cast<std::uint8_t>(characters_[p])] = p;
  }
  // A set without a space borrows glyph 0 for its width. Left at -1, DrawTextColors would skip the
  // space and run the words together.
  if (CharIndex[32] < 0) CharIndex[32] = 0;
}

void TVornelBitmapFont::SetVornelImageIndex(int value) {
  if (value < 0) return;
  // Remembered even when no list or item fits it yet, so that SetVornelImageList or Init can apply
  // it later.
  imageIndex_ = value;
  if (!imageList_ || value > imageList_->ImageList().Count() - 1) return;
  TImageListItem* item = imageList_->ImageList().Items(value);

  // From here DrawTextColors takes its texture from the image list.
  Generated = false;
  fontName_ = item->Name;
  GlyphScale = 1.0f;
  GeneratedTexture.reset();

  CharWidth = item->TileWidth;
  CharHeight = item->TileHeight;
  const int texWidth = item->GetTexWidth();
  const int texHeight = item->GetTexHeight();
  // A tile size of 0 gives no columns or rows instead of a division by zero.
  const int columns = CharWidth > 0 ? item->ImageWidth / CharWidth : 0;
  const int rows = CharHeight > 0 ? item->ImageHeight / CharHeight : 0;
  for (int i = 0; i < 256; ++i) {
    GlyphSize[i] = {CharWidth, CharHeight};
    // Past the last tile every glyph takes the tile just beyond it.
    const int j = i > rows * columns ? rows * columns : i;
    int left = 0, top = 0;
    if (columns > 0) {
      left = (j % columns) * CharWidth;
      top = (j / columns) * CharHeight;
    }
    // Tiles are laid out in image pixels but the coordinates are fractions of the texture, which
    // may have another size. With 16x16 tiles, a 256-wide image and a 256x256 texture, glyph 17
    // starts at (16, 16), so U1 and V1 are 0.0625 and U2 and V2 are 0.125.
    GlyphUV[i] = {static_cast<float>(left) / static_cast<float>(texWidth),
                  static_cast<float>(top) / static_cast<float>(texHeight),
                  static_cast<float>(left + CharWidth) / static_cast<float>(texWidth),
                  static_cast<float>(top + CharHeight) / static_cast<float>(texHeight)};
  }
}

void TVornelBitmapFont::GenerateFont(const std::string& faceName, const std::string& chars,
                                     std::uint8_t flags, int size) {
  if (Generated) GeneratedTexture.reset();
  fontName_ = faceName;
  GlyphScale = 1.0f;

  const bool bold = flags & gfBold, italic = flags & gfItalic;
  const bool antialiased = !(flags & gfPlainQuality), fixedCells = flags & gfFixedCells;

  const int side = GeneratedTextureSide(chars.size(), size, fixedCells);
  TexWidth = TexHeight = side;
  // Without a device the texture is made all the same (textures keep their texels in memory),
  // within a size every device takes.
  const int maxSide = Device ? Device->MaxTextureSize() : 4096;
  if (maxSide < side) {
    GlyphScale = static_cast<float>(maxSide) / static_cast<float>(side);
    TexWidth = TexHeight = maxSide;
  }

  const int height = platform::MulDiv(
      size, static_cast<int>(std::trunc(96 * static_cast<double>(GlyphScale))), 72);
  platform::FontStyle style;
  style.bold = bold;
  style.italic = italic;
  style.underline = flags & gfUnderline;
  style.strikeOut = flags & gfStrikeOut;
  auto font = platform::Font::Open(faceName, -height, style, antialiased);
  const std::size_t count = chars.size() % 256;

  // The size rule was made for the original faces; ours may be wider or taller, and glyphs laid
  // out below the texture would be lost. Such a texture grows until they all fit.
  if (font && GlyphScale == 1.0f) {
    auto bottomOfLayout = [&](int side) {
      int bottom = 0;
      LayOutGlyphs(
          *font, chars, count, fixedCells, italic, side,
          [&](std::uint8_t, int, int y, int, int h) { bottom = std::max(bottom, y + h + 1); });
      return bottom;
    };
    while (bottomOfLayout(TexWidth) > TexHeight && TexWidth * 2 <= maxSide) {
      TexWidth *= 2;
      TexHeight *= 2;
    }
  }

  GeneratedTexture =
      Device ? Device->CreateTexture(TexWidth, TexHeight, platform::TextureFormat::A4R4G4B4)
             : std::make_shared<platform::Texture>(platform::TextureFormat::A4R4G4B4, TexWidth,
                                                   TexHeight);
  if (!font || !GeneratedTexture) return;

  // Glyphs of characters outside `chars` keep nothing from an earlier face or image.
  GlyphSize.fill({});
  GlyphUV.fill({});

  platform::CoverageBitmap dib(TexWidth, TexHeight);
  CharWidth = font->TextWidth(fixedCells ? "W" : "a");
  CharHeight = font->Height();

  const int k = italic && !fixedCells ? -1 : 1;
  LayOutGlyphs(*font, chars, count, fixedCells, italic, TexWidth,
               [&](std::uint8_t code, int x, int y, int w, int h) {
                 const char c = static_cast<char>(code);
                 font->Draw(dib, x, y, std::string_view(&c, 1), true);
                 GlyphSize[code] = {w, h};
                 GlyphUV[code] = {static_cast<float>(x) / static_cast<float>(TexWidth),
                                  static_cast<float>(y) / static_cast<float>(TexHeight),
                                  static_cast<float>(x + w + k) / static_cast<float>(TexWidth),
                                  static_cast<float>(y + h + 1) / static_cast<float>(TexHeight)};
               });
  CopyCoverage(dib, *GeneratedTexture, TexWidth, TexHeight);

  Generated = true;
  SetCharacters(chars);
  for (int i = 0; i < 256; ++i) CharIndex[i] = i;
}

void TVornelBitmapFont::DrawText(int x, int y, float angle, float scaleX, float scaleY,
                                 D3DCOLOR color, const std::string& text, int blendMode) {
  DrawTextColors(x, y, angle, scaleX, scaleY, color, color, color, color, text, blendMode);
}

void TVornelBitmapFont::DrawTextColors(int x, int y, float angle, float scaleX, float scaleY,
                                       D3DCOLOR color1, D3DCOLOR color2, D3DCOLOR color3,
                                       D3DCOLOR color4, const std::string& text, int blendMode) {
  platform::Texture* texture = nullptr;
  if (Generated) {
    texture = GeneratedTexture.get();
  } else if (imageList_ && imageIndex_ < imageList_->ImageList().Count()) {
    texture = imageList_->ImageList().Items(imageIndex_)->Texture.get();
  }
  // Without glyphs there is nothing to draw (an untextured quad would be a white box).
  if (!texture) return;
  renderer_.SetTexture(texture);

  int px = x, py = y;
  // Half the estimated text width and a quarter of the height are taken off: ten characters of 8
  // by 16 start 40 left of x and 4 above y.
  if (PositionMode == TPositionMode::pmCenter) {
    px = x - RoundEven(static_cast<double>(text.size()) * 0.5 * CharWidth);
    py = y - RoundEven(CharHeight * 0.25);
  }
  // A blend mode of -1 keeps the one already set on the screen.
  if (blendMode != -1 && screen_) screen_->SetBlendMode(blendMode);

  for (const char c : text) {
    const auto code = static_cast<std::uint8_t>(c);
    const int g = CharIndex[code];
    if (code == 13) {
      py += CharHeight + LineSpace;
      px = x;
    }
    // A character outside the set takes no room either: the pen stays where it is.
    if (g < 0) continue;
    const int w = GlyphSize[g].Width, h = GlyphSize[g].Height;
    // A glyph of no size (a character outside a generated set) shows nothing.
    if (code != 32 && w > 0 && h > 0) {
      const auto fx = static_cast<float>(px), fy = static_cast<float>(py);
      const auto fw = static_cast<float>(w), fh = static_cast<float>(h);
      const TGlyphUV& uv = GlyphUV[g];
      // Corners run top left, top right, bottom right, bottom left; the texture coordinates below
      // must keep this order or the glyph is twisted.
      renderer_.SetPositions(fx, fy, fx + fw, fy, fx + fw, fy + fh, fx, fy + fh);
      renderer_.SetColors(color1, color2, color3, color4);
      renderer_.SetTexCoords(uv.U1, uv.V1, uv.U2, uv.V1, uv.U2, uv.V2, uv.U1, uv.V2);
      // Each glyph is first turned about its own centre, then placed with the whole text about (x
      // + CenterX, y + CenterY). The scale is applied there, which is why the pen advances by
      // unscaled widths.
      renderer_.Rotate(fx + fw * 0.5f, fy + fh * 0.5f, CharRotation);
      renderer_.Transform(static_cast<float>(x) + CenterX, static_cast<float>(y) + CenterY, angle,
                          scaleX * GlyphScale, scaleY * GlyphScale);
      renderer_.Render();
    }
    px += w + Spacing;
  }
}

// Each glyph is scaled and rounded on its own: two of width 5 at ScaleX 1.5 give 8 + 8 = 16, not
// 15. Spacing is not counted, and the scale is the member, not the argument given to DrawText. The
// result is at least 1, even for empty text.
int TVornelBitmapFont::TextWidth(const std::string& text) const {
  int width = 0;
  for (const char c : text) {
    const int g = CharIndex[static_cast<std::uint8_t>(c)];
    if (g >= 0) width += RoundEven(GlyphSize[g].Width * static_cast<double>(ScaleX));
  }
  return width == 0 ? 1 : width;
}

// The height of a single line, whatever the text, and never 0.
int TVornelBitmapFont::TextHeight() const {
  const int height = RoundEven(CharHeight * static_cast<double>(ScaleY));
  return height == 0 ? 1 : height;
}

// Rebuilds the font for a new or reset device. The image index comes back first, then the
// character map. Without an image list the font becomes bold Arial 12, so a face chosen earlier
// with GenerateFont has to be generated again afterwards.
void TVornelBitmapFont::Init() {
  if (!screen_) return;
  renderer_.SetScreen(screen_);
  renderer_.Init();
  if (!screen_->Device()) return;
  Device = screen_->Device();
  Generated = false;
  SetVornelImageIndex(imageIndex_);
  SetCharacters(characters_);
  if (!imageList_) GenerateFont("Arial", DefaultCharacters(), gfBold, 12);
}

void TVornelBitmapFont::Uninit() {
  // The device is going away or being reset: forget it until the next device-ready call.
  renderer_.Device = nullptr;
  // Until the next Init, GenerateFont makes its texture in memory, with sides of up to 4096.
  Device = nullptr;
}

}  // namespace engine
