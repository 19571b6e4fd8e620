// Sprites and the sprite engine: Z-ordered list, frame passes, rectangle and pixel collisions.
#include "engine/VornelSprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/MessageBox.h"

namespace engine {

// Implements game sprites and the engine that owns them in a list sorted by Z. Constructing a
// sprite inserts it, SetZ moves it, and its destructor takes it out again. The position and size
// setters maintain a rounded CollisionRect, which CollideAll uses to find overlapping pairs;
// CollideWith then settles for the rectangles or asks PixelTest for a shared solid texel. Kill
// only marks and queues a sprite, and RemoveDead frees it later, so a pass can finish with objects
// that died during it.
int EngineRound(double value) {
  // Rounding to 4 places first absorbs float noise such as 2.49996 (ties to even there).
  auto fourPlaces = [](double v) { return std::nearbyint(v * 10000.0) / 10000.0; };
  // The half pushes the value away from zero before trunc drops the fraction: 2.5 becomes 3, -2.5
  // becomes -3, and 2.4 becomes 2.9 and then 2.
  if (value >= 0) return static_cast<int>(std::trunc(fourPlaces(value + 0.5)));
  return static_cast<int>(std::trunc(fourPlaces(value - 0.5)));
}

TSprite::TSprite(TVornelSprite* engine) : Engine(engine) {
  // The list now owns this object and will delete it, so sprites must be made with new. Z is still
  // 0 here; a derived class changes it through SetZ.
  Engine->Insert(this);
}

TSprite::~TSprite() {
  // References share this cell and may outlive the sprite; emptying it makes them read null.
  if (refCell_) *refCell_ = nullptr;
  if (!Engine) return;
  // RemoveDead loops until this list is empty, so it relies on each dying sprite removing itself
  // here.
  std::erase(Engine->deadList_, this);
  // The engine's owning pointer lets go without deleting: this object is already going.
  Engine->Unlink(this).release();
}

TRect TSprite::GetPatternRect() {
  const int columns = Image->TileWidth != 0 ? Image->ImageWidth / Image->TileWidth : 0;
  const int rows = Image->TileHeight != 0 ? Image->ImageHeight / Image->TileHeight : 0;
  if (PatternIndex < 0) PatternIndex = 0;
  // With a 128x64 image and 32x32 tiles there are 4 columns and 2 rows: index 9 is cut to 7, while
  // index 5 gives column 1, row 1 and the rectangle 32, 32, 64, 64.
  if (PatternIndex >= rows * columns) PatternIndex = rows * columns - 1;
  TRect rect;
  if (columns > 0) {
    rect.Left = (PatternIndex % columns) * Image->TileWidth;
    rect.Top = (PatternIndex / columns) * Image->TileHeight;
  }
  rect.Right = rect.Left + Image->TileWidth;
  rect.Bottom = rect.Top + Image->TileHeight;
  return rect;
}

void TSprite::SetName(const std::string& value) {
  Name = value;
}

void TSprite::UpdateColors() {
  // The casts keep the low 8 bits, so 256 becomes 0 although the int field still holds 256. All
  // four corners are overwritten, including any set separately.
  const D3DCOLOR color =
      MakeARGB(static_cast<std::uint8_t>(Red), static_cast<std::uint8_t>(Green),
               static_cast<std::uint8_t>(Blue), static_cast<std::uint8_t>(Alpha));
  VertexColors.fill(color);
}

void TSprite::SetRed(int value) {
  Red = value;
  UpdateColors();
}
void TSprite::SetGreen(int value) {
  Green = value;
  UpdateColors();
}
void TSprite::SetBlue(int value) {
  Blue = value;
  UpdateColors();
}
void TSprite::SetAlpha(int value) {
  Alpha = value;
  UpdateColors();
}

void TSprite::SetPatternIndex(int value) {
  PatternIndex = value;
  if (!Image) return;
  const int columns = Image->TileWidth != 0 ? Image->ImageWidth / Image->TileWidth : 0;
  const int rows = Image->TileHeight != 0 ? Image->ImageHeight / Image->TileHeight : 0;
  // An image whose size is not known yet has no patterns; its first one starts at the origin.
  PatternLeft = columns > 0 ? (value % columns) * Image->TileWidth : 0;
  // PixelTest adds PatternLeft and PatternTop to find this pattern's texels inside the whole
  // texture.
  PatternTop = columns > 0 ? (value / columns) * Image->TileHeight : 0;
  if (value > rows * columns) PatternIndex = rows * columns;
}

// X is the left edge: corners 1 and 4 lie on it, 2 and 3 on the right. Writing the X field
// directly leaves the corners, MidX and CollisionRect behind.
void TSprite::SetX(float value) {
  X = value;
  X2 = X + Width;
  X3 = X2;
  X4 = X;
  CollisionRect.Left = EngineRound(X);
  // Width is added after rounding so the rectangle is exactly Width wide. X = -0.5 with Width 10
  // gives -1 and 9; rounding 9.5 instead would give 10, one too wide.
  CollisionRect.Right = EngineRound(X) + Width;
  MidX = X + Width / 2.0f;
}

void TSprite::SetY(float value) {
  Y = value;
  Y2 = Y;
  Y3 = Y + Height;
  Y4 = Y3;
  CollisionRect.Top = EngineRound(Y);
  CollisionRect.Bottom = EngineRound(Y) + Height;
  MidY = Y + Height / 2.0f;
}

void TSprite::SetZ(int value) {
  if (value == Z) return;
  // Unlink comes before the change because IndexOf searches by the Z under which the sprite was
  // filed.
  std::unique_ptr<TSprite> self = Engine->Unlink(this);
  Z = value;
  // Insert wraps the same pointer in a new owner, so this one must let go first or the sprite
  // would be deleted on return.
  self.release();
  Engine->Insert(this);
}

void TSprite::SetImage(TImageListItem* value) {
  Image = value;
  Width = value->TileWidth;
  Height = value->TileHeight;
  CollisionRect.Right = CollisionRect.Left + Width;
  CollisionRect.Bottom = CollisionRect.Top + Height;
  // Setting the unchanged position again rebuilds the corners, middle and collision rectangle from
  // the new size.
  SetX(X);
  SetY(Y);
}

void TSprite::SetWidth(int value) {
  Width = value;
  CollisionRect.Right = CollisionRect.Left + value;
}

void TSprite::SetHeight(int value) {
  Height = value;
  CollisionRect.Bottom = CollisionRect.Top + value;
}

void TSprite::Assign(const TSprite& source) {
  SetName(source.Name);
  X = source.X;
  Y = source.Y;
  X2 = source.X2;
  Y2 = source.Y2;
  X3 = source.X3;
  Y3 = source.Y3;
  X4 = source.X4;
  Y4 = source.Y4;
  SetZ(source.Z);
  SetRed(source.Red);
  SetGreen(source.Green);
  SetBlue(source.Blue);
  SetAlpha(source.Alpha);
  // This follows the colour setters because each of them fills all four corners with one colour.
  VertexColors = source.VertexColors;
  SetPatternIndex(source.PatternIndex);
  Collide = source.Collide;
  PixelCheck = source.PixelCheck;
  PixelOnly = source.PixelOnly;
  Angle = source.Angle;
  // SetImage takes Width and Height from the tile size and rebuilds the geometry from X and Y, so
  // those are copied earlier.
  SetImage(source.Image);
  ScaleX = source.ScaleX;
  ScaleY = source.ScaleY;
  DrawOffsetX = source.DrawOffsetX;
  DrawOffsetY = source.DrawOffsetY;
  RotationCenterX = source.RotationCenterX;
  RotationCenterY = source.RotationCenterY;
  MirrorY = source.MirrorY;
  MirrorX = source.MirrorX;
  BlendMode = source.BlendMode;
  Visible = source.Visible;
  FixedOnScreen = source.FixedOnScreen;
}

void TSprite::CollideWith(TSprite* other) {
  // A sprite killed earlier in the pass is still in the list, so the Dead flags keep it from
  // colliding again.
  if (!Collide || !other->Collide || Dead || other->Dead) return;
  TRect overlap;
  overlap.Left = std::max(CollisionRect.Left, other->CollisionRect.Left);
  overlap.Top = std::max(CollisionRect.Top, other->CollisionRect.Top);
  overlap.Right = std::min(CollisionRect.Right, other->CollisionRect.Right);
  overlap.Bottom = std::min(CollisionRect.Bottom, other->CollisionRect.Bottom);
  // Rectangles that only touch do not collide: 0 to 10 against 10 to 20 leaves an overlap 0 wide.
  if (overlap.Right - overlap.Left <= 0 || overlap.Bottom - overlap.Top <= 0) return;
  // PixelOnly on either sprite rules out the plain rectangle hit; PixelTest then reports a miss
  // unless both have PixelCheck.
  if ((PixelCheck && other->PixelCheck) || PixelOnly || other->PixelOnly) {
    const PixelHit hit = PixelTest(*this, *other, overlap);
    if (!hit.hit) return;
    OnCollision(other, hit.ax, hit.ay);
    other->OnCollision(this, hit.bx, hit.by);
    return;
  }
  OnCollision(other, 0, 0);
  other->OnCollision(this, 0, 0);
}

const std::shared_ptr<TSprite*>& TSprite::RefCell() {
  if (!refCell_) refCell_ = std::make_shared<TSprite*>(this);
  return refCell_;
}

void TSprite::Kill() {
  if (Dead) return;
  // The object stays in memory and in the list until RemoveDead, so a sprite can kill itself from
  // its own Move or OnCollision.
  Dead = true;
  Engine->deadList_.push_back(this);
}

// The coordinates are relative to the receiver's own CollisionRect; a rectangle-only hit passes 0,
// 0.
void TSprite::OnCollision(TSprite*, int, int) {}

void TSprite::Move(float) {}

void TSprite::Draw() {
  if (!Image) return;
  // Marked before the first draw uploads the texture, so its texels never leave memory only to
  // come back at the first pixel test.
  if ((PixelCheck || PixelOnly) && Image->Texture) Image->Texture->KeepTexels();
  if (!Visible) return;
  if (!Image->Renderer) {
    platform::ShowMessageBox("No VornelImageList assigned to sprite!", "Error",
                             platform::MessageButtons::OkCancel);
    return;
  }
  int sx = EngineRound(static_cast<double>(X) + DrawOffsetX);
  int sy = EngineRound(static_cast<double>(Y) + DrawOffsetY);
  if (!FixedOnScreen) {
    sx = EngineRound(sx - static_cast<double>(Engine->WorldX));
    sy = EngineRound(sy - static_cast<double>(Engine->WorldY));
  }
  const TVornelSprite& e = *Engine;
  if (e.DrawAreaX1 != 0 || e.DrawAreaY1 != 0 || e.DrawAreaX2 != 0 || e.DrawAreaY2 != 0) {
    if (sx + Width < e.DrawAreaX1 || sx > e.DrawAreaX2 || sy + Height < e.DrawAreaY1 ||
        sy > e.DrawAreaY2) {
      return;
    }
  }
  Image->DrawColors(sx, sy, Angle, RotationCenterX, RotationCenterY, ScaleX, ScaleY,
                    VertexColors[0], VertexColors[1], VertexColors[2], VertexColors[3], MirrorY,
                    MirrorX, PatternIndex, BlendMode);
}

namespace {

// Bytes a texel of `format` takes, 0 for the formats the pixel test does not read.
int TexelSize(platform::TextureFormat format) {
  switch (format) {
    case platform::TextureFormat::R8G8B8:
    case platform::TextureFormat::A8R8G8B8:
    case platform::TextureFormat::X8R8G8B8:
      return 4;
    case platform::TextureFormat::R5G6B5:
    case platform::TextureFormat::X1R5G5B5:
    case platform::TextureFormat::A1R5G5B5:
    case platform::TextureFormat::A4R4G4B4:
      return 2;
    default:
      return 0;
  }
}

// The two sprites' textures locked for reading (one lock when they share a texture), unlocked
// when it goes; `locked` is false when either lock failed, and nothing is then held.
struct TLockedPair {
  TLockedPair(platform::Texture& a, platform::Texture& b) : textureA(a), textureB(b) {
    if (!a.Lock(lockA, true)) return;
    if (&b == &a) {
      lockB = lockA;
    } else if (!b.Lock(lockB, true)) {
      a.Unlock();
      return;
    }
    locked = true;
  }
  ~TLockedPair() {
    if (!locked) return;
    textureA.Unlock();
    if (&textureB != &textureA) textureB.Unlock();
  }
  TLockedPair(const TLockedPair&) = delete;
  TLockedPair& operator=(const TLockedPair&) = delete;

  platform::Texture& textureA;
  platform::Texture& textureB;
  platform::LockedRect lockA, lockB;
  bool locked = false;
};

// One sprite's side of the scan: texel (column, row) of the overlap's scan position (c, r) is at
// column `base + step * c` and row `rowBase + rowStep * r` of the locked level.
struct TScanSide {
  const platform::LockedRect& lock;
  int base, step, rowBase, rowStep;

  TScanSide(const TSprite& s, const platform::LockedRect& locked, const TRect& r) : lock(locked) {
    const TRect& sr = s.CollisionRect;
    const int dx = r.Left - sr.Left, dy = r.Top - sr.Top;
    const int sw = sr.Right - sr.Left, sh = sr.Bottom - sr.Top;
    base = (s.MirrorX ? sw - dx - 1 : dx + 1) + s.PatternLeft;
    step = s.MirrorX ? -1 : 1;
    rowBase = (s.MirrorY ? sh - dy - 1 : dy + 1) + s.PatternTop;
    rowStep = s.MirrorY ? -1 : 1;
  }

  // Positions outside a texture read as empty, so only the scan columns where both texels lie
  // inside their textures are read; the scan order, and so the first hit, stays the same.
  // Inside means within the level's width and within its bytes (pitch x height). Narrows
  // [lo, hi] to this side's columns of scan row `scanRow`; false when none is left.
  bool ColumnsInside(int scanRow, int texelSize, int& lo, int& hi) const {
    const int row = rowBase + rowStep * scanRow;
    if (row < 0 || row >= lock.height) return false;
    const long long bytesLeft = static_cast<long long>(lock.height - row) * lock.pitch;
    const int limit = static_cast<int>(std::min<long long>(lock.width, bytesLeft / texelSize));
    if (step > 0) {
      lo = std::max(lo, -base);
      hi = std::min(hi, limit - 1 - base);
    } else {
      lo = std::max(lo, base - limit + 1);
      hi = std::min(hi, base);
    }
    return lo <= hi;
  }

  // The bytes of scan row `scanRow`, which must be inside.
  const std::uint8_t* RowBits(int scanRow) const {
    return lock.bits + static_cast<std::size_t>(rowBase + rowStep * scanRow) * lock.pitch;
  }
  // The texel of scan column `scanColumn` in `rowBits`, `texelSize` bytes wide. The size is the
  // caller's one value rather than each side's own, so its test leaves the scan loop.
  std::uint32_t Texel(const std::uint8_t* rowBits, int scanColumn, int texelSize) const {
    const auto column = static_cast<std::size_t>(base + step * scanColumn);
    if (texelSize == 4) {
      std::uint32_t value;
      std::memcpy(&value, rowBits + column * 4, 4);
      return value;
    }
    std::uint16_t value;
    std::memcpy(&value, rowBits + column * 2, 2);
    return value;
  }
};

}  // namespace

PixelHit PixelTest(TSprite& a, TSprite& b, const TRect& r) {
  PixelHit result;
  if (!a.PixelCheck || !b.PixelCheck) return result;
  if (&a == &b) {
    result.hit = true;
    return result;
  }
  platform::Texture* textureA = a.Image ? a.Image->Texture.get() : nullptr;
  platform::Texture* textureB = b.Image ? b.Image->Texture.get() : nullptr;
  // Nothing to lock counts as a failed lock.
  if (!textureA || !textureB) return result;
  if (textureA->Format() != textureB->Format()) {
    result.hit = true;
    return result;
  }
  const TLockedPair locks(*textureA, *textureB);
  if (!locks.locked) return result;
  const int texelSize = TexelSize(locks.lockA.format);
  if (texelSize == 0) return result;

  const TScanSide sa(a, locks.lockA, r), sb(b, locks.lockB, r);
  const int lastCol = r.Right - r.Left - 2, lastRow = r.Bottom - r.Top - 2;
  for (int row = 0; row <= lastRow; ++row) {
    int lo = 0, hi = lastCol;
    if (!sa.ColumnsInside(row, texelSize, lo, hi) || !sb.ColumnsInside(row, texelSize, lo, hi)) {
      continue;
    }
    const std::uint8_t* bitsA = sa.RowBits(row);
    const std::uint8_t* bitsB = sb.RowBits(row);
    for (int col = lo; col <= hi; ++col) {
      if (sa.Texel(bitsA, col, texelSize) == 0 || sb.Texel(bitsB, col, texelSize) == 0) continue;
      result.hit = true;
      result.ax = r.Left + col - a.CollisionRect.Left;
      result.ay = r.Top + row - a.CollisionRect.Top;
      result.bx = r.Left + col - b.CollisionRect.Left;
      result.by = r.Top + row - b.CollisionRect.Top;
      return result;
    }
  }
  return result;
}

TVornelSprite::TVornelSprite() = default;

TVornelSprite::~TVornelSprite() {
  // Each sprite's destructor unlinks it.
  while (!sprites_.empty()) delete sprites_.back().get();
  deadList_.clear();
}

int TVornelSprite::IndexOf(const TSprite* sprite) const {
  // The list is sorted by Z: look among the sprites of the same Z first.
  auto first = std::lower_bound(sprites_.begin(), sprites_.end(), sprite->Z,
                                [](const std::unique_ptr<TSprite>& s, int z) { return s->Z < z; });
  for (auto it = first; it != sprites_.end() && (*it)->Z == sprite->Z; ++it) {
    if (it->get() == sprite) return static_cast<int>(it - sprites_.begin());
  }
  // Z is a public field; if it was written directly, the search by Z can miss, and this full scan
  // still finds the sprite.
  for (std::size_t i = 0; i < sprites_.size(); ++i) {
    if (sprites_[i].get() == sprite) return static_cast<int>(i);
  }
  return -1;
}

void TVornelSprite::Insert(TSprite* sprite) {
  int low = 0, high = SpriteCount() - 1;
  while (low <= high) {
    const int mid = (low + high) / 2;
    if (sprites_[mid]->Z < sprite->Z) {
      low = mid + 1;
    } else {
      high = mid - 1;
    }
  }
  // low is the first position whose Z is not smaller, so a newcomer goes before its equals: 3 into
  // 1, 3, 3, 5 lands at index 1 and is drawn before the other 3s.
  sprites_.insert(sprites_.begin() + low, std::unique_ptr<TSprite>(sprite));
}

std::unique_ptr<TSprite> TVornelSprite::Unlink(TSprite* sprite) {
  const int index = IndexOf(sprite);
  if (index < 0) return nullptr;
  // Ownership moves out first because erasing a filled slot would delete the sprite.
  std::unique_ptr<TSprite> owned = std::move(sprites_[index]);
  sprites_.erase(sprites_.begin() + index);
  return owned;
}

void TVornelSprite::MoveAll(float factor) {
  const int count = SpriteCount();
  // Move may create or free sprites, so the loop goes by index and checks the current size each
  // time.
  for (int i = 0; i < count && i < SpriteCount(); ++i) sprites_[i]->Move(factor);
}

// The last killed goes first. A sprite that gets killed by a destructor during this loop is freed
// as well.
void TVornelSprite::RemoveDead() {
  while (!deadList_.empty()) delete deadList_.back();
}

void TVornelSprite::DrawAll() {
  const int count = SpriteCount();
  for (int i = 0; i < count && i < SpriteCount(); ++i) sprites_[i]->Draw();
}

void TVornelSprite::CollideAll() {
  const int count = SpriteCount();
  for (int i = 0; i < count && i < SpriteCount(); ++i) {
    const int inner = SpriteCount();
    // Starting at i + 1 visits each pair once, as CollideWith notifies both sides.
    for (int j = i + 1; j < inner; ++j) {
      // A handler may free sprites outright; stop where the list now ends.
      if (j >= SpriteCount()) break;
      TSprite* a = sprites_[i].get();
      TSprite* b = sprites_[j].get();
      if (a->Collide && b->Collide) a->CollideWith(b);
    }
  }
}

TSprite* TVornelSprite::GetSprite(int index) const {
  if (index < 0 || index >= SpriteCount()) return nullptr;
  return sprites_[index].get();
}

}  // namespace engine
