// Image list items: pictures, tiles, textures and the draw operations.
#include "engine/VornelImageList.h"

#include <algorithm>
#include <stdexcept>

#include "platform/App.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"

namespace engine {

namespace {

// Cuts bytes up to and including the space from both ends. The casts keep bytes from 0x80 up, such
// as Windows-1251 letters, from comparing as negative and being cut. Text made only of blanks
// gives an empty string.
std::string Trim(const std::string& text) {
  std::size_t first = 0, last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
  return text.substr(first, last - first);
}

// Parts that cover more of a pattern than this are drawn as the one quad: fewer vertices.
constexpr double kMostInkedShare = 0.7;

// Blend states under which a transparent black texel leaves the frame as it is, so that a
// quad's texels of that kind need not be drawn at all.
bool BlankTexelsLeaveFrame(const platform::GraphicsDevice& device) {
  // With blending off a transparent black texel would overwrite the frame with black, so it has to
  // be drawn.
  if (device.GetRenderState(platform::RenderState::AlphaBlendEnable) == 0) return false;
  const std::uint32_t dest = device.GetRenderState(platform::RenderState::DestBlend);
  // A source of zero adds nothing, and each of these factors then multiplies the frame by one: ONE
  // always, the other two as 1 - 0.
  return dest == platform::BLEND_ONE || dest == platform::BLEND_INVSRCALPHA ||
         dest == platform::BLEND_INVSRCCOLOR;
}

}  // namespace

TImageListItem::TImageListItem(TImageListCollection* collection) : collection_(collection) {
  // A tile of 1 gives the column and row counts a valid divisor before there is a picture; passing
  // 0 here would ask for the image's own size.
  SetTileWidth(1);
  SetTileHeight(1);
}

TImageListItem::~TImageListItem() {
  Texture.reset();
  Device = nullptr;
  Renderer = nullptr;
}

// Null while the item has no collection or the collection no owner, so callers test the result
// before using it.
TVornelScreen* TImageListItem::Screen() const {
  if (!collection_ || !collection_->Owner()) return nullptr;
  return collection_->Owner()->VornelScreen();
}

void TImageListItem::SetPicture(const platform::Picture& value) {
  Picture = value;
  // An empty picture replaces the old one but leaves the sizes and the tile grid as they were.
  if (value.Empty()) return;
  ImageWidth = value.Width();
  ImageHeight = value.Height();
  // The tile becomes the whole image, one pattern; a caller who wants a finer grid sets the tile
  // size after the picture.
  SetTileWidth(ImageWidth);
  SetTileHeight(ImageHeight);
  GetTexWidth();
}

// Zero stands for the full image width, and throws when that is zero too. Only whole tiles count:
// an image 256 wide with tiles of 100 has 2 columns, and the last 56 texels belong to no pattern.
// A tile wider than the image gives 0 columns, which the drawing code treats as 1.
void TImageListItem::SetTileWidth(int value) {
  const int tile = value == 0 ? ImageWidth : value;
  if (tile == 0) throw std::runtime_error("Division by zero");
  // The cached parts were cut along the old tile grid, so they are dropped and found again at the
  // next draw.
  inkedTexture_ = nullptr;
  TileWidth = tile;
  PatternColumns = ImageWidth / TileWidth;
}

void TImageListItem::SetTileHeight(int value) {
  const int tile = value == 0 ? ImageHeight : value;
  if (tile == 0) throw std::runtime_error("Division by zero");
  inkedTexture_ = nullptr;
  TileHeight = tile;
  PatternRows = ImageHeight / TileHeight;
}

int TImageListItem::GetTexWidth() {
  // Worked out only while a size is still below 2: each side is the smallest power of two, at
  // least 2, that holds the image, so 300x200 gives 512x256. LoadTexture later replaces both with
  // the real texture's sizes.
  if (TexWidth < 2 || TexHeight < 2) {
    TexWidth = 2;
    while (TexWidth < ImageWidth) TexWidth *= 2;
    TexHeight = 2;
    while (TexHeight < ImageHeight) TexHeight *= 2;
  }
  return TexWidth;
}

int TImageListItem::GetTexHeight() {
  GetTexWidth();
  return TexHeight;
}

// Brings the item to a drawable state: picture from the file if there is a path, then device and
// renderer, then the texture, then the sizes that depend on it. It returns early without a picture
// or a device, and can be called again later.
void TImageListItem::LoadTexture() {
  Filepath = Trim(Filepath);
  if (!Filepath.empty()) {
    std::string path = Filepath;
    // A colon (a drive), a double backslash or a leading slash marks a path to use as it stands;
    // any other is taken relative to the program data folder.
    const bool asIs = path.find(':') != std::string::npos ||
                      path.find("\\\\") != std::string::npos || path.front() == '/';
    if (!asIs)
      path = platform::ProgramDataFolder() + "/" + platform::HostPath(path);
    else
      path = platform::HostPath(path);
    platform::Picture loaded;
    // A missing or unreadable file leaves the present Picture in place, so one set by hand still
    // serves.
    if (platform::FileExists(path) && loaded.LoadFromFile(path)) Picture = loaded;
  }
  if (Picture.Empty()) return;
  TVornelScreen* screen = Screen();
  if (!screen || !screen->Device()) return;
  Device = screen->Device();
  Renderer = &collection_->Owner()->Renderer();
  // The tile sizes are divisors further down, so values below 1 are replaced by the picture's size
  // first.
  if (TileHeight < 1) TileHeight = Picture.Height();
  if (TileWidth < 1) TileWidth = Picture.Width();
  bool failed = false;
  // A texture kept by ReleaseTexture(false) is used again; then only the device and renderer
  // pointers and the sizes are renewed.
  if (!Texture) {
    // The key colour is made fully opaque, so it stands for the opaque colour in the picture.
    const std::uint32_t colorKey =
        Transparent ? (TColorToARGB(TransparentColor, 0) | 0xFF000000u) : 0;
    Texture = Device->CreateTextureFromPicture(Picture, colorKey);
    if (!Texture) {
      platform::ShowMessageBox("Error creating texture " + Name, "Error",
                               platform::MessageButtons::Ok, platform::MessageIcon::Error);
      platform::Application::Instance().Terminate();
      // Without a texture the item must not be drawn.
      Renderer = nullptr;
      failed = true;
    }
  }
  if (!failed) {
    // The new texture may sit at the address of an old one, and the sizes below may change, so the
    // ink map cannot be kept on the pointer's word.
    inkedTexture_ = nullptr;
    // Texture coordinates are divided by these, so they must be the sizes the texture really got,
    // not the estimate from GetTexWidth.
    TexWidth = std::max(2, Texture->Width());
    TexHeight = std::max(2, Texture->Height());
    ImageHeight = Picture.Height() == 0 ? 1 : Picture.Height();
    ImageWidth = Picture.Width() == 0 ? 1 : Picture.Width();
    PatternRows = ImageHeight / TileHeight;
    PatternColumns = ImageWidth / TileWidth;
  }
  // Items read from files keep no picture in memory; the next load reads the file again.
  if (!Filepath.empty()) Picture.Clear();
}

// Sets the side of the square cells in which InkedParts looks for ink, at least 2 texels. Smaller
// cells follow the picture more closely but give more parts; a change discards the map built with
// the old size.
void TImageListItem::SetInkCell(int texels) {
  texels = std::max(2, texels);
  if (texels == inkCell_) return;
  inkCell_ = texels;
  inkedTexture_ = nullptr;
}

// Finds the rectangles of a pattern that hold ink, relative to the pattern's corner; an empty
// result means one whole quad. The texture is scanned once into a grid of cells, and each
// pattern's parts are cut from that grid on first use. The returned reference points into the
// cache, so use it before calling this for another pattern or changing the tile or cell size.
const std::vector<TRect>& TImageListItem::InkedParts(int patternIndex) {
  static const std::vector<TRect> kOneQuad;
  platform::Texture* texture = Texture.get();
  // The scan reads texels as 32-bit words, which fits only this format.
  if (!texture || texture->Format() != platform::TextureFormat::A8R8G8B8) return kOneQuad;
  if (inkedTexture_ != texture) {
    // One look at every texel, which need not stay in memory for it.
    const std::uint8_t* bits = texture->BorrowBits();
    // The map is not marked as built here, so the next draw tries again.
    if (!bits) return kOneQuad;
    inkedTexture_ = texture;
    // Rounded up so that a partly filled last cell counts: width 100 with cells of 16 gives (100 +
    // 15) / 16 = 7 columns.
    inkedColumns_ = (texture->Width() + inkCell_ - 1) / inkCell_;
    inkedRows_ = (texture->Height() + inkCell_ - 1) / inkCell_;
    inkedCells_.assign(static_cast<std::size_t>(inkedColumns_) * inkedRows_, 0);
    inkedParts_.clear();
    inkedPartsKnown_.clear();
    // A texel marks every cell within one texel of it: a filtered or rounded sample at a part's
    // edge may read a texel next to it.
    const int width = std::min(texture->Width(), ImageWidth + 1);
    const int height = std::min(texture->Height(), ImageHeight + 1);
    for (int y = 0; y < height; ++y) {
      const auto* row =
          reinterpret_cast<const std::uint32_t*>(bits + std::size_t(y) * texture->Pitch());
      // With cells of 16, texel row 16 marks cell rows 15 / 16 = 0 and 17 / 16 = 1, while row 20
      // marks only cell row 1.
      const int top = std::max(0, y - 1) / inkCell_,
                bottom = std::min(inkedRows_ - 1, (y + 1) / inkCell_);
      for (int x = 0; x < width; ++x) {
        // The whole word is tested, not just alpha: a texel with alpha 0 but some colour still
        // changes the frame under additive or inverse-colour blending, so it counts as ink.
        if (row[x] == 0) continue;
        const int left = std::max(0, x - 1) / inkCell_;
        const int right = std::min(inkedColumns_ - 1, (x + 1) / inkCell_);
        for (int cy = top; cy <= bottom; ++cy)
          for (int cx = left; cx <= right; ++cx)
            inkedCells_[std::size_t(cy) * inkedColumns_ + cx] = 1;
      }
    }
    texture->EndBorrow();
  }
  int sx = 0, sy = 0, w = ImageWidth, h = ImageHeight;
  if (patternIndex != -1) {
    const int count = PatternCount();
    // The same clamp as in DrawQuad, so that the parts belong to the pattern whose texture
    // coordinates were set there.
    if (patternIndex >= count) patternIndex = count - 1;
    if (patternIndex < 0) return kOneQuad;
    const int columns = PatternColumns > 0 ? PatternColumns : 1;
    sx = (patternIndex % columns) * TileWidth;
    sy = (patternIndex / columns) * TileHeight;
    w = TileWidth;
    h = TileHeight;
  }
  // Slot 0 holds the whole image (index -1) and slot n + 1 holds pattern n.
  const std::size_t slot = static_cast<std::size_t>(patternIndex + 1);
  if (inkedParts_.size() <= slot) {
    inkedParts_.resize(slot + 1);
    inkedPartsKnown_.resize(slot + 1, 0);
  }
  if (inkedPartsKnown_[slot]) return inkedParts_[slot];
  // Marked before the work, so that an empty answer is remembered as well and not looked for on
  // every draw.
  inkedPartsKnown_[slot] = 1;
  std::vector<TRect>& parts = inkedParts_[slot];
  if (w <= 0 || h <= 0 || sx + w > texture->Width() || sy + h > texture->Height()) return parts;
  // Runs of inked cells along each row of cells, clipped to the pattern; a run below one of the
  // same width lengthens it.
  std::vector<std::size_t> open, next;
  double area = 0;
  // A pattern may begin inside a cell. With cells of 16 and sy = 40 the first row is cell 2,
  // covering texels 32 to 48; clipped to the pattern it becomes top 0, bottom 8.
  for (int cy = sy / inkCell_; cy * inkCell_ < sy + h; ++cy) {
    const int top = std::max(cy * inkCell_, sy) - sy;
    const int bottom = std::min((cy + 1) * inkCell_, sy + h) - sy;
    next.clear();
    for (int cx = sx / inkCell_; cx * inkCell_ < sx + w;) {
      if (!inkedCells_[std::size_t(cy) * inkedColumns_ + cx]) {
        ++cx;
        continue;
      }
      const int first = cx;
      while (cx * inkCell_ < sx + w && inkedCells_[std::size_t(cy) * inkedColumns_ + cx]) ++cx;
      const int left = std::max(first * inkCell_, sx) - sx;
      const int right = std::min(cx * inkCell_, sx + w) - sx;
      area += double(right - left) * (bottom - top);
      // Example with cells of 16 in a 64x48 pattern: cells 1 and 2 inked in the first two rows
      // make one part, 16 to 48 across and 0 to 32 down. Cell 1 alone in the third row has another
      // right edge and starts a second part. The area is 1024 + 256 = 1280 of 3072, about 0.42, so
      // both parts are kept.
      const auto above = std::find_if(open.begin(), open.end(), [&](std::size_t i) {
        return parts[i].Left == left && parts[i].Right == right;
      });
      if (above != open.end()) {
        parts[*above].Bottom = bottom;
        next.push_back(*above);
      } else {
        parts.push_back({left, top, right, bottom});
        next.push_back(parts.size() - 1);
      }
    }
    // Only runs of the row just done can grow in the next one; after a row without ink nothing is
    // open, so parts never bridge a gap.
    open.swap(next);
  }
  // A pattern with no ink at all, or with ink nearly everywhere, is drawn as one quad.
  if (parts.empty() || area > kMostInkedShare * w * h) parts.clear();
  return parts;
}

// Decides whether drawing only the inked parts gives the same picture as the whole quad. Corners
// run top left, top right, bottom right, bottom left, before rotation and scaling. The answer
// depends on the device's current blend states, so the blend mode must be set before the call.
bool TImageListItem::DrawsByParts(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                                  D3DCOLOR color1, D3DCOLOR color2, D3DCOLOR color3,
                                  D3DCOLOR color4, bool flipVertical, bool flipHorizontal) const {
  // Parts cut from a turned or scaled rectangle map their texels exactly as the whole quad
  // would; any other quad, mirrored texels or a colour gradient are drawn whole.
  if (x1 != x4 || x2 != x3 || y1 != y2 || y3 != y4 || x2 <= x1 || y4 <= y1) return false;
  if (flipVertical || flipHorizontal) return false;
  if (color1 != color2 || color1 != color3 || color1 != color4) return false;
  return Renderer && Renderer->Device && BlankTexelsLeaveFrame(*Renderer->Device);
}

// Unbinds the item from the device. Without a renderer DrawQuad does nothing until LoadTexture
// runs again; passing false keeps the texture for that reload.
void TImageListItem::ReleaseTexture(bool freeTexture) {
  if (freeTexture) {
    Texture.reset();
    // A later texture could be created at the same address and pass for the scanned one.
    inkedTexture_ = nullptr;
  }
  Renderer = nullptr;
  Device = nullptr;
}

// Copies the description but not the texture, device or renderer, so a fresh copy draws nothing
// before LoadTexture. A source read from a file may hold no picture any more; its Filepath lets
// the copy read the file itself.
void TImageListItem::Assign(const TImageListItem& source) {
  Name = source.Name;
  Picture = source.Picture;
  ImageWidth = source.ImageWidth;
  ImageHeight = source.ImageHeight;
  TileWidth = source.TileWidth;
  TileHeight = source.TileHeight;
  PatternColumns = source.PatternColumns;
  PatternRows = source.PatternRows;
  TexWidth = source.TexWidth;
  TexHeight = source.TexHeight;
  TransparentColor = source.TransparentColor;
  Transparent = source.Transparent;
  Filepath = source.Filepath;
}

// All draw calls end here. The renderer is shared by the list's items, so colours, flips, texture
// coordinates, texture and positions are set anew each time, then transformed and rendered whole
// or in parts.
void TImageListItem::DrawQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                              float angle, float centerX, float centerY, float scaleX, float scaleY,
                              D3DCOLOR color1, D3DCOLOR color2, D3DCOLOR color3, D3DCOLOR color4,
                              bool flipVertical, bool flipHorizontal, int patternIndex,
                              int blendMode) {
  if (!Renderer || !Texture) return;
  TVornelRenderer& renderer = *Renderer;
  if (scaleX == 0) scaleX = 1.0f;
  if (scaleY == 0) scaleY = 1.0f;
  // Comes before DrawsByParts, which reads the resulting blend states; -1 keeps the mode in force.
  if (blendMode != -1 && renderer.Screen) renderer.Screen->SetBlendMode(blendMode);
  renderer.SetColors(color1, color2, color3, color4);
  renderer.FlipVertical = flipVertical;
  renderer.FlipHorizontal = flipHorizontal;
  float centreX, centreY;
  if (patternIndex != -1) {
    const double iw = 1.0 / TexWidth, ih = 1.0 / TexHeight;
    const int count = PatternCount();
    if (patternIndex >= count) patternIndex = count - 1;
    // An image narrower than its tile has no columns; its one row starts at the left.
    const int columns = PatternColumns > 0 ? PatternColumns : 1;
    // Patterns count along rows. With 4 columns of 64x64 tiles, pattern 6 starts at sx = 2 * 64 =
    // 128, sy = 1 * 64 = 64; in a 256x256 texture that is u 0.5 to 0.75 and v 0.25 to 0.5.
    const int sx = (patternIndex % columns) * TileWidth;
    const int sy = (patternIndex / columns) * TileHeight;
    const auto u1 = static_cast<float>(sx * iw), v1 = static_cast<float>(sy * ih);
    const auto u2 = static_cast<float>((sx + TileWidth) * iw);
    const auto v2 = static_cast<float>((sy + TileHeight) * ih);
    renderer.SetTexCoords(u1, v1, u2, v1, u2, v2, u1, v2);
    // The centre is a fraction of the tile, not of the quad: for a tile of 32, centerX 0.5 lies 16
    // right of x1 even when DrawRect stretches the quad wider.
    centreX = x1 + TileWidth * centerX;
    centreY = y1 + TileHeight * centerY;
  } else {
    const float u = static_cast<float>(ImageWidth) / TexWidth;
    const float v = static_cast<float>(ImageHeight) / TexHeight;
    renderer.SetTexCoords(0, 0, u, 0, u, v, 0, v);
    centreX = x1 + ImageWidth * centerX;
    centreY = y1 + ImageHeight * centerY;
  }
  renderer.SetTexture(Texture.get());
  // Half a pixel back, since Direct3D 9 puts pixel centres on whole coordinates; without it texels
  // would fall between pixels and blur when filtered.
  renderer.SetPositions(x1 - 0.5f, y1 - 0.5f, x2 - 0.5f, y2 - 0.5f, x3 - 0.5f, y3 - 0.5f, x4 - 0.5f,
                        y4 - 0.5f);
  renderer.Transform(centreX, centreY, angle, scaleX, scaleY);
  const std::vector<TRect>* parts = nullptr;
  if (DrawsByParts(x1, y1, x2, y2, x3, y3, x4, y4, color1, color2, color3, color4, flipVertical,
                   flipHorizontal)) {
    parts = &InkedParts(patternIndex);
  }
  if (!parts || parts->empty()) {
    renderer.Render();
    return;
  }
  // Each part is the whole quad's own map of texels to pixels, cut at the part's edges.
  const std::array<platform::Vertex, 4> whole = renderer.Vertices;
  const double w = patternIndex != -1 ? TileWidth : ImageWidth;
  const double h = patternIndex != -1 ? TileHeight : ImageHeight;
  // Maps a fraction of the pattern to a vertex, using the corners after Transform, so parts turn
  // and scale with the quad. Three corners are enough because the quad is a parallelogram. A part
  // starting at texel 16 of 64 has fx 0.25; on an unrotated quad from x 100 to 228 it lands at
  // 132.
  const auto at = [&](double fx, double fy) {
    platform::Vertex v = whole[0];
    v.x = static_cast<float>(whole[0].x + fx * (whole[1].x - whole[0].x) +
                             fy * (whole[3].x - whole[0].x));
    v.y = static_cast<float>(whole[0].y + fx * (whole[1].y - whole[0].y) +
                             fy * (whole[3].y - whole[0].y));
    v.u = static_cast<float>(whole[0].u + fx * (whole[1].u - whole[0].u));
    v.v = static_cast<float>(whole[0].v + fy * (whole[3].v - whole[0].v));
    // One colour serves for every corner, since DrawsByParts refuses gradients.
    v.color = color1;
    return v;
  };
  for (const TRect& part : *parts) {
    const double l = part.Left / w, r = part.Right / w, t = part.Top / h, b = part.Bottom / h;
    renderer.Vertices = {at(l, t), at(r, t), at(r, b), at(l, b)};
    renderer.Render();
  }
}

// The quad is always one tile in size, so patternIndex -1 fits the whole image into a tile's area;
// the two agree while the tile is the whole image.
void TImageListItem::DrawColors(int x, int y, float angle, float centerX, float centerY,
                                float scaleX, float scaleY, D3DCOLOR color1, D3DCOLOR color2,
                                D3DCOLOR color3, D3DCOLOR color4, bool flipVertical,
                                bool flipHorizontal, int patternIndex, int blendMode) {
  DrawQuad(x, y, x + TileWidth, y, x + TileWidth, y + TileHeight, x, y + TileHeight, angle, centerX,
           centerY, scaleX, scaleY, color1, color2, color3, color4, flipVertical, flipHorizontal,
           patternIndex, blendMode);
}

void TImageListItem::DrawColor(int x, int y, float angle, float centerX, float centerY,
                               float scaleX, float scaleY, D3DCOLOR color, bool flipVertical,
                               bool flipHorizontal, int patternIndex, int blendMode) {
  DrawColors(x, y, angle, centerX, centerY, scaleX, scaleY, color, color, color, color,
             flipVertical, flipHorizontal, patternIndex, blendMode);
}

void TImageListItem::DrawPattern(int x, int y, int patternIndex) {
  DrawColors(x, y, 0, 0, 0, 1, 1, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, false, false,
             patternIndex, 0);
}

void TImageListItem::DrawRGBA(int x, int y, float angle, float centerX, float centerY, float scaleX,
                              float scaleY, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                              std::uint8_t alpha, bool additive, int patternIndex, int blendMode) {
  // Written past the screen's blend-mode cache on purpose: it stays in force for later draws
  // with the same mode.
  if (TVornelScreen* screen = Screen(); screen && screen->Device()) {
    // Both factors are among those BlankTexelsLeaveFrame accepts, so drawing by parts stays
    // possible while they hold. A blendMode other than -1 is applied after this, in DrawQuad.
    screen->Device()->SetRenderState(platform::RenderState::DestBlend,
                                     additive ? platform::BLEND_ONE : platform::BLEND_INVSRCALPHA);
  }
  const D3DCOLOR color = MakeARGB(red, green, blue, alpha);
  DrawColors(x, y, angle, centerX, centerY, scaleX, scaleY, color, color, color, color, false,
             false, patternIndex, blendMode);
}

// Stretches the pattern over the rectangle moved by the offset; scaleX and scaleY then apply on
// top of that.
void TImageListItem::DrawRect(const TRect& rect, int offsetX, int offsetY, float angle,
                              float centerX, float centerY, float scaleX, float scaleY,
                              std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                              std::uint8_t alpha, bool flipVertical, bool flipHorizontal,
                              int patternIndex, int blendMode) {
  const D3DCOLOR color = MakeARGB(red, green, blue, alpha);
  const int left = rect.Left + offsetX, top = rect.Top + offsetY;
  const int right = rect.Right + offsetX, bottom = rect.Bottom + offsetY;
  DrawQuad(left, top, right, top, right, bottom, left, bottom, angle, centerX, centerY, scaleX,
           scaleY, color, color, color, color, flipVertical, flipHorizontal, patternIndex,
           blendMode);
}

// Compares names exactly, case included. The first of several equal names wins, and null means
// there is none.
TImageListItem* TImageListCollection::Find(const std::string& name) const {
  for (const auto& item : items_) {
    if (item->Name == name) return item.get();
  }
  return nullptr;
}

TImageListItem* TImageListCollection::Items(int index) const {
  if (index < 0 || index >= Count()) {
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  }
  return items_[index].get();
}

// Items are held by pointer, so the returned address stays valid as more are added, until Clear or
// Assign destroys them.
TImageListItem* TImageListCollection::Add() {
  items_.push_back(std::make_unique<TImageListItem>(this));
  return items_.back().get();
}

void TImageListCollection::Clear() {
  items_.clear();
}

void TImageListCollection::Assign(const TImageListCollection& source) {
  // Clearing first would empty the source as well if a collection were assigned to itself.
  if (&source == this) return;
  Clear();
  for (const auto& item : source.items_) Add()->Assign(*item);
}

TVornelImageList::TVornelImageList() : collection_(std::make_unique<TImageListCollection>(this)) {}

TVornelImageList::~TVornelImageList() = default;

// Binds the renderer to the screen before the items take a pointer to it, then loads each one.
// Items added afterwards need their own LoadTexture call.
void TVornelImageList::Init() {
  if (!screen_) return;
  renderer_.SetScreen(screen_);
  renderer_.Init();
  if (!screen_->Device()) return;
  for (int i = 0; i < collection_->Count(); ++i) collection_->Items(i)->LoadTexture();
}

// With false the textures survive, and the next Init only binds them again.
void TVornelImageList::Uninit(bool freeTextures) {
  for (int i = 0; i < collection_->Count(); ++i)
    collection_->Items(i)->ReleaseTexture(freeTextures);
}

}  // namespace engine
