// TVornelFont and the glyph textures behind it. Needs platform/Text (fonts) and the device.
#include "engine/VornelFont.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <vector>

#include "engine/EngineState.h"

namespace engine {

using platform::RenderState;
using platform::StageState;

// The letters of one font in one texture, placed on first use. The texture grows when it fills
// up; at the device's size limit it starts again empty. Texels are white with the letter's
// coverage as alpha, and transparent black where there is no ink.
class TGlyphAtlas {
 public:
  // The font must not be null: Font() dereferences it, and Init asks for an atlas only once a font
  // has opened. No texture is made here; the first Draw does that.
  explicit TGlyphAtlas(std::shared_ptr<platform::Font> font) : font_(std::move(font)) {}

  platform::Font& Font() const { return *font_; }
  platform::Texture* Texture() const { return texture_.get(); }
  void Draw(platform::GraphicsDevice& device, int x, int y, std::string_view text, D3DCOLOR color);

 private:
  // Top-left corner of a letter in texels, not texture coordinates, so it stays valid when Grow
  // doubles the texture. `placed` stays false for letters without ink.
  struct Slot {
    int x = 0, y = 0;
    bool placed = false;
  };
  // A block of full coverage that underline and strike-out strokes are drawn from.
  static constexpr int kSolid = 2;

  bool Prepare(platform::GraphicsDevice& device, std::string_view text);
  bool Restart(platform::GraphicsDevice& device, int side);
  bool Grow(platform::GraphicsDevice& device);
  bool Reserve(int width, int height, int& x, int& y);
  void Write(const platform::LockedRect& rect, int x, int y, int width, int height,
             const std::uint8_t* coverage);
  void Quad(platform::GraphicsDevice& device, int x, int y, int width, int height, int u, int v,
            int texWidth, int texHeight, D3DCOLOR color) const;

  // Shared ownership keeps the font alive as long as the atlas, so AtlasFor can compare fonts by
  // address without meeting a reused one.
  std::shared_ptr<platform::Font> font_;
  platform::TexturePtr texture_;
  Slot slots_[256];
  Slot solid_;
  // Letters are packed in rows: the cursor is the next free corner, and `shelf_` is the height of
  // the tallest letter in the current row, which is how far down the next row starts.
  int cursorX_ = 0, cursorY_ = 0, shelf_ = 0;
};

// Takes the next free rectangle, opening a new row when the current one is too short. With side
// 128, a cursor at 120 and width 12 the sum is 132, so the row ends and x becomes 0. `x` and `y`
// are set only on success. A failure for height may already have opened the new row; the retry
// after Grow simply continues from there.
bool TGlyphAtlas::Reserve(int width, int height, int& x, int& y) {
  const int side = texture_->Width();
  if (width > side || height > side) return false;
  if (cursorX_ + width > side) {
    cursorY_ += shelf_;
    cursorX_ = 0;
    shelf_ = 0;
  }
  if (cursorY_ + height > texture_->Height()) return false;
  x = cursorX_;
  y = cursorY_;
  cursorX_ += width;
  shelf_ = std::max(shelf_, height);
  return true;
}

void TGlyphAtlas::Write(const platform::LockedRect& rect, int x, int y, int width, int height,
                        const std::uint8_t* coverage) {
  // Coverage rows are packed with no padding, while texture rows are `pitch` bytes apart, so the
  // two are indexed separately. A null `coverage` means full ink everywhere.
  for (int row = 0; row < height; ++row) {
    std::uint8_t* dest = rect.bits + static_cast<std::ptrdiff_t>(y + row) * rect.pitch + x * 4;
    for (int col = 0; col < width; ++col) {
      const std::uint32_t ink = coverage ? coverage[row * width + col] : 255;
      // Ink 0x80 gives 0x80FFFFFF, and ink 0 gives 0.
      const std::uint32_t texel = ink ? (ink << 24) | 0x00FFFFFFu : 0;
      std::memcpy(dest + col * 4, &texel, 4);
    }
  }
}

bool TGlyphAtlas::Restart(platform::GraphicsDevice& device, int side) {
  // The new texture is made before the old one is dropped, so a failure leaves the atlas and its
  // slots as they were.
  platform::TexturePtr texture =
      device.CreateTexture(side, side, platform::TextureFormat::A8R8G8B8);
  if (!texture) return false;
  texture_ = std::move(texture);
  // Every slot pointed into the old texture; any still marked as placed would draw from texels
  // that were never written.
  for (Slot& slot : slots_) slot.placed = false;
  cursorX_ = cursorY_ = shelf_ = 0;
  int x = 0, y = 0;
  // With the cursor just reset, this takes the top-left corner. As for letters, one texel more
  // than the drawn size is reserved each way to keep neighbours apart.
  Reserve(kSolid + 1, kSolid + 1, x, y);
  platform::LockedRect rect;
  if (texture_->Lock(rect, false)) {
    Write(rect, x, y, kSolid, kSolid, nullptr);
    texture_->Unlock();
  }
  solid_ = {x, y, true};
  return true;
}

// Doubles the side and copies the old texels to the same offsets, so slots, cursor and places
// reserved but not yet written all remain valid. Returns false at the device's limit or when a
// texture cannot be made or read.
bool TGlyphAtlas::Grow(platform::GraphicsDevice& device) {
  const int side = texture_->Width() * 2;
  if (side > device.MaxTextureSize()) return false;
  platform::TexturePtr bigger = device.CreateTexture(side, side, platform::TextureFormat::A8R8G8B8);
  if (!bigger) return false;
  platform::LockedRect from, to;
  if (!texture_->Lock(from, true)) return false;
  if (bigger->Lock(to, false)) {
    for (int row = 0; row < from.height; ++row) {
      std::memcpy(to.bits + static_cast<std::ptrdiff_t>(row) * to.pitch,
                  from.bits + static_cast<std::ptrdiff_t>(row) * from.pitch,
                  static_cast<std::size_t>(from.width) * 4);
    }
    bigger->Unlock();
  }
  texture_->Unlock();
  texture_ = std::move(bigger);
  return true;
}

// Makes sure the letters of `text` are in the texture before Draw uses it. All room is reserved
// first and the texels are written afterwards under one lock, because reserving may call Grow,
// which locks and replaces the texture itself. False means nothing can be drawn this time.
bool TGlyphAtlas::Prepare(platform::GraphicsDevice& device, std::string_view text) {
  if (!texture_) {
    // Room for a few dozen cells to begin with; most texts use few distinct letters.
    const int cell = font_->Height() + 2;
    // A font height of 16 gives a cell of 18 and 18 * 18 * 32 = 10368 texels, which fit in 128 *
    // 128 = 16384. A height of 30 gives 32768 texels, so the side becomes 256.
    int side = 128;
    while (side < device.MaxTextureSize() && side * side < cell * cell * 32) side *= 2;
    if (!Restart(device, std::min(side, device.MaxTextureSize()))) return false;
  }
  struct Placement {
    std::uint8_t code;
    int x, y;
  };
  std::vector<Placement> placements;
  // Finds room for every letter of the text not yet in the texture, growing it when needed.
  auto reserveAll = [&]() {
    placements.clear();
    // Slots are marked only after writing, so without this a letter occurring twice in the text
    // would be given two places.
    bool seen[256] = {};
    for (char c : text) {
      const auto code = static_cast<std::uint8_t>(c);
      if (seen[code] || slots_[code].placed) continue;
      seen[code] = true;
      const platform::GlyphImage& glyph = font_->Glyph(code);
      if (glyph.width <= 0) continue;
      int x = 0, y = 0;
      // Each round doubles the texture, so the loop ends either with room found or with Grow
      // refusing.
      while (!Reserve(glyph.width + 1, glyph.height + 1, x, y)) {
        if (!Grow(device)) return false;
      }
      placements.push_back({code, x, y});
    }
    return true;
  };
  if (!reserveAll()) {
    // Full at the largest size: start again with only this text's letters; what still does
    // not fit is left out.
    if (!Restart(device, texture_->Width())) return false;
    reserveAll();
  }
  if (placements.empty()) return true;
  platform::LockedRect rect;
  // If the lock fails the slots stay unplaced, and the next Draw tries these letters again.
  if (!texture_->Lock(rect, false)) return false;
  for (const Placement& p : placements) {
    const platform::GlyphImage& glyph = font_->Glyph(p.code);
    Write(rect, p.x, p.y, glyph.width, glyph.height, glyph.coverage.data());
    slots_[p.code] = {p.x, p.y, true};
  }
  texture_->Unlock();
  return true;
}

void TGlyphAtlas::Quad(platform::GraphicsDevice& device, int x, int y, int width, int height, int u,
                       int v, int texWidth, int texHeight, D3DCOLOR color) const {
  // Pixel centres lie at integer coordinates: edges half a pixel out put each texel on a pixel.
  const float left = static_cast<float>(x) - 0.5f, top = static_cast<float>(y) - 0.5f;
  const float right = left + static_cast<float>(width), bottom = top + static_cast<float>(height);
  // Slots are in texels, so the division must use the texture's present size: u = 32 and width 8
  // in a 128-texel texture give 0.25 to 0.3125, but half of that once it has grown to 256.
  const float u1 = static_cast<float>(u) / static_cast<float>(texWidth);
  const float v1 = static_cast<float>(v) / static_cast<float>(texHeight);
  const float u2 = static_cast<float>(u + width) / static_cast<float>(texWidth);
  const float v2 = static_cast<float>(v + height) / static_cast<float>(texHeight);
  const platform::Vertex quad[4] = {{left, top, 0, 1, color, u1, v1},
                                    {right, top, 0, 1, color, u2, v1},
                                    {right, bottom, 0, 1, color, u2, v2},
                                    {left, bottom, 0, 1, color, u1, v2}};
  device.LoadVertices(quad, 4);
  device.DrawTriangleFan(0, 2);
}

void TGlyphAtlas::Draw(platform::GraphicsDevice& device, int x, int y, std::string_view text,
                       D3DCOLOR color) {
  // This has to come before the texture is bound and its size is read, since it may replace the
  // texture.
  if (!Prepare(device, text)) return;
  static constexpr RenderState kRenderStates[] = {RenderState::AlphaBlendEnable,
                                                  RenderState::SrcBlend, RenderState::DestBlend};
  static constexpr StageState kStageStates[] = {
      StageState::ColorOp,   StageState::ColorArg1, StageState::ColorArg2, StageState::AlphaOp,
      StageState::AlphaArg1, StageState::AlphaArg2, StageState::MagFilter, StageState::MinFilter};
  std::uint32_t savedRender[std::size(kRenderStates)];
  std::uint32_t savedStage[std::size(kStageStates)];
  for (std::size_t i = 0; i < std::size(kRenderStates); ++i) {
    savedRender[i] = device.GetRenderState(kRenderStates[i]);
  }
  for (std::size_t i = 0; i < std::size(kStageStates); ++i) {
    savedStage[i] = device.GetTextureStageState(kStageStates[i]);
  }
  platform::Texture* savedTexture = device.CurrentTexture();

  device.SetRenderState(RenderState::AlphaBlendEnable, 1);
  device.SetRenderState(RenderState::SrcBlend, platform::BLEND_SRCALPHA);
  device.SetRenderState(RenderState::DestBlend, platform::BLEND_INVSRCALPHA);
  // Texels are white, so the product takes its colour from the vertices alone, while alpha is
  // coverage times the colour's alpha: half coverage at half alpha gives a quarter.
  device.SetTextureStageState(StageState::ColorOp, platform::TOP_MODULATE);
  device.SetTextureStageState(StageState::ColorArg1, platform::TA_TEXTURE);
  device.SetTextureStageState(StageState::ColorArg2, platform::TA_DIFFUSE);
  device.SetTextureStageState(StageState::AlphaOp, platform::TOP_MODULATE);
  device.SetTextureStageState(StageState::AlphaArg1, platform::TA_TEXTURE);
  device.SetTextureStageState(StageState::AlphaArg2, platform::TA_DIFFUSE);
  // Quads are as large in pixels as in texels, so point sampling copies the letter exactly and
  // takes nothing from its neighbours.
  device.SetTextureStageState(StageState::MagFilter, platform::FILTER_POINT);
  device.SetTextureStageState(StageState::MinFilter, platform::FILTER_POINT);
  device.SetTexture(texture_.get());

  const int texWidth = texture_->Width(), texHeight = texture_->Height();
  const platform::FontStyle style = font_->Style();
  int pen = x, lineTop = y;
  for (char c : text) {
    if (c == '\n') {
      pen = x;
      lineTop += font_->Height();
      continue;
    }
    const auto code = static_cast<std::uint8_t>(c);
    const platform::GlyphImage& glyph = font_->Glyph(code);
    const Slot& slot = slots_[code];
    // Letters without ink, such as a space, and letters that found no room draw nothing here, but
    // the pen still moves on by their advance.
    if (glyph.width > 0 && slot.placed) {
      Quad(device, pen + glyph.left, lineTop + glyph.top, glyph.width, glyph.height, slot.x, slot.y,
           texWidth, texHeight, color);
    }
    if (style.underline && glyph.advance > 0) {
      const platform::FontStroke stroke = font_->Underline();
      Quad(device, pen, lineTop + stroke.top, glyph.advance, stroke.thickness, solid_.x, solid_.y,
           texWidth, texHeight, color);
    }
    if (style.strikeOut && glyph.advance > 0) {
      const platform::FontStroke stroke = font_->StrikeOut();
      Quad(device, pen, lineTop + stroke.top, glyph.advance, stroke.thickness, solid_.x, solid_.y,
           texWidth, texHeight, color);
    }
    pen += glyph.advance;
  }

  device.SetTexture(savedTexture);
  for (std::size_t i = 0; i < std::size(kRenderStates); ++i) {
    device.SetRenderState(kRenderStates[i], savedRender[i]);
  }
  for (std::size_t i = 0; i < std::size(kStageStates); ++i) {
    device.SetTextureStageState(kStageStates[i], savedStage[i]);
  }
}

namespace {

// Glyph textures of recently used fonts, most recent first. Kept beyond the components using
// them: a screen that sets its font every frame must not rasterise and upload every frame.
constexpr std::size_t kKeptAtlases = 16;

// Finds or makes the atlas of this very font object; equal names in two separate objects do not
// match. A hit moves to the front, so the order follows requests made by Init, not drawing.
std::shared_ptr<TGlyphAtlas> AtlasFor(const std::shared_ptr<platform::Font>& font) {
  std::list<std::shared_ptr<TGlyphAtlas>>& atlases = Engine().Atlases;
  for (auto it = atlases.begin(); it != atlases.end(); ++it) {
    if (&(*it)->Font() == font.get()) {
      atlases.splice(atlases.begin(), atlases, it);
      return atlases.front();
    }
  }
  atlases.push_front(std::make_shared<TGlyphAtlas>(font));
  // The copy keeps the atlas alive for the caller. An atlas dropped from the end of the list
  // likewise lives on while a component still holds it.
  auto result = atlases.front();
  while (atlases.size() > kKeptAtlases) atlases.pop_back();
  return result;
}

}  // namespace

TVornelFont::~TVornelFont() {
  Uninit();
}

// The fields are stored first because Init reads them. The result is true even when no font could
// be opened; HasDrawingFont and MeasureFont tell what was made.
bool TVornelFont::SetFont(const std::string& name, int size, TFontStyles style) {
  FontName = name;
  Size = size;
  Style = style;
  SetColor(0xFFFFFFFF);
  Uninit();
  Init();
  return true;
}

// 0x80FF4020 gives Alpha 128, Red 255, Green 64 and Blue 32. TextOut reads these bytes, not
// `Color`, so a later direct write to them changes the drawing and leaves `Color` behind.
void TVornelFont::SetColor(D3DCOLOR color) {
  Color = color;
  Red = static_cast<std::uint8_t>(color >> 16);
  Blue = static_cast<std::uint8_t>(color);
  Green = static_cast<std::uint8_t>(color >> 8);
  Alpha = static_cast<std::uint8_t>(color >> 24);
}

void TVornelFont::TextOut(int x, int y, const std::string& text) {
  TextOutRGBA(x, y, text, Red, Green, Blue, Alpha);
}

void TVornelFont::TextOutRGBA(int x, int y, const std::string& text, std::uint8_t r, std::uint8_t g,
                              std::uint8_t b, std::uint8_t a) {
  if (!drawFont_ || !screen_ || !screen_->Device()) return;
  // The observer hears only of text that has a drawing font and a device, and before it is drawn.
  if (Engine().Observers.Text) Engine().Observers.Text(x, y, text);
  drawFont_->Draw(*screen_->Device(), x, y, text, MakeARGB(r, g, b, a));
}

int TVornelFont::TextWidth(const std::string& text) const {
  return measureFont_ ? measureFont_->TextWidth(text) : 0;
}

int TVornelFont::TextHeight(const std::string&) const {
  return measureFont_ ? measureFont_->Height() : 0;
}

void TVornelFont::Init() {
  // Sizes are points as the form library takes them: height -MulDiv(Size, 96, 72).
  measureFont_ = platform::Font::Open(FontName, platform::FontHeightForPoints(Size),
                                      platform::FontStyle::FromBits(Style));
  // Dropped first, so that a failed open or a screen without a device leaves no atlas of the
  // previous font. A screen set after this point gets a drawing font only when Init runs again.
  drawFont_.reset();
  if (measureFont_ && screen_ && screen_->Device()) drawFont_ = AtlasFor(measureFont_);
}

// Gives up this component's references only; the atlas and its texture may stay in the engine's
// list for the next Init.
void TVornelFont::Uninit() {
  drawFont_.reset();
  measureFont_.reset();
}

// Also null until the first text is drawn. Drawing may replace the texture, so the pointer should
// not be kept across draws.
platform::Texture* TVornelFont::GlyphTexture() const {
  return drawFont_ ? drawFont_->Texture() : nullptr;
}

}  // namespace engine
