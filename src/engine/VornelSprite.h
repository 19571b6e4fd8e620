// Sprites and the sprite engine. TSprite is the base class of every game object; TVornelSprite
// keeps all sprites in one list ordered by Z and runs the frame's passes over it: free the killed
// sprites, draw, test colliding pairs, move.
//
// Ownership: the engine owns every sprite. `engine.Spawn<Derived>(...)` creates one in the
// engine's list and hands back a reference; Kill marks it and the next RemoveDead frees it (a
// sprite deleted outright unlinks itself too), and the engine's destructor frees those left.
// Whatever else keeps a sprite holds a TSpriteRef, which reads null once the sprite is gone. A
// sprite refers to its image item and does not own it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/VornelImageList.h"

namespace engine {

class TVornelSprite;

// Rounds half away from zero after rounding to 4 decimal places (so 2.49996 gives 3).
int EngineRound(double value);

class TSprite {
 public:
  // Puts the sprite into the engine's list, which owns it from then on (see Spawn).
  explicit TSprite(TVornelSprite* engine);
  virtual ~TSprite();
  TSprite(const TSprite&) = delete;
  TSprite& operator=(const TSprite&) = delete;

  TVornelSprite* Engine;
  std::string Name;
  float X = 0, Y = 0;
  float X2 = 10, Y2 = 0;
  float X3 = 10, Y3 = 10;
  float X4 = 0, Y4 = 10;
  int PatternLeft = 0, PatternTop = 0;
  int PatternIndex = 0;
  bool Visible = true;
  bool FixedOnScreen = false;
  float MidX = 0, MidY = 0;
  int BlendMode = 0;
  int Z = 0;
  bool MirrorX = false;
  bool MirrorY = false;
  float RotationCenterX = 0, RotationCenterY = 0;
  std::array<D3DCOLOR, 4> VertexColors{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  int Red = 255, Green = 255, Blue = 255, Alpha = 255;
  bool Collide = false;
  bool PixelCheck = false;
  bool PixelOnly = false;
  float Angle = 0;
  TImageListItem* Image = nullptr;
  float ScaleX = 1.0f, ScaleY = 1.0f;
  float DrawOffsetX = 0, DrawOffsetY = 0;
  int Width = 10, Height = 10;
  TRect CollisionRect;
  bool Dead = false;

  // Clamps PatternIndex into the image's patterns (the field itself changes). Needs Image.
  virtual TRect GetPatternRect();
  virtual void SetName(const std::string& value);
  virtual void SetRed(int value);
  virtual void SetGreen(int value);
  virtual void SetBlue(int value);
  virtual void SetAlpha(int value);
  virtual void SetPatternIndex(int value);
  virtual void SetX(float value);
  virtual void SetY(float value);
  virtual void SetZ(int value);
  // `value` must not be null.
  virtual void SetImage(TImageListItem* value);
  virtual void SetWidth(int value);
  virtual void SetHeight(int value);
  // Copies another sprite's settings; `source` must have an image.
  virtual void Assign(const TSprite& source);
  virtual void CollideWith(TSprite* other);
  virtual void Kill();
  virtual void OnCollision(TSprite* other, int x, int y);
  virtual void Move(float factor);
  virtual void Draw();

  // The cell a TSpriteRef reads the sprite through; the destructor empties it. Made on the first
  // request, so sprites nobody refers to pay nothing.
  const std::shared_ptr<TSprite*>& RefCell();

 private:
  void UpdateColors();

  std::shared_ptr<TSprite*> refCell_;
};

// A reference to a sprite kept by something that does not own it (the engine owns every
// sprite): it reads null once the sprite is freed, so it never dangles. Live() also reads null
// from the moment the sprite is killed. Only setting one needs T's definition; a reference of a
// class that is merely declared can still be read.
template <class T>
class TSpriteRef {
 public:
  TSpriteRef() = default;
  TSpriteRef(std::nullptr_t) {}
  TSpriteRef(T* sprite) { *this = sprite; }
  TSpriteRef& operator=(std::nullptr_t) {
    cell_.reset();
    sprite_ = nullptr;
    return *this;
  }
  TSpriteRef& operator=(T* sprite) {
    cell_ = sprite ? sprite->RefCell() : nullptr;
    sprite_ = sprite;
    return *this;
  }

  T* Get() const { return cell_ && *cell_ ? sprite_ : nullptr; }
  T* Live() const {
    T* sprite = Get();
    return sprite && !sprite->Dead ? sprite : nullptr;
  }
  operator T*() const { return Get(); }
  T* operator->() const { return Get(); }

 private:
  // The cell says whether the sprite still exists; the typed pointer is what it was set to.
  std::shared_ptr<TSprite*> cell_;
  T* sprite_ = nullptr;
};

// Result of the per-pixel test of two sprites over the overlap of their rectangles.
struct PixelHit {
  bool hit = false;
  int ax = 0, ay = 0, bx = 0, by = 0;
};
PixelHit PixelTest(TSprite& a, TSprite& b, const TRect& overlap);

class TVornelSprite : public TComponent {
 public:
  TVornelSprite();
  ~TVornelSprite() override;
  TVornelSprite(const TVornelSprite&) = delete;
  TVornelSprite& operator=(const TVornelSprite&) = delete;

  int DrawAreaX1 = 0, DrawAreaY1 = 0, DrawAreaX2 = 0, DrawAreaY2 = 0;
  float WorldX = 0, WorldY = 0;

  void MoveAll(float factor);
  void RemoveDead();
  void DrawAll();
  void CollideAll();
  TSprite* GetSprite(int index) const;
  // Creates a sprite of class T in this engine, `T(this, args...)`, and hands back a reference
  // to it; the engine keeps it until RemoveDead frees it after Kill (or the engine goes).
  template <class T, class... Args>
  T& Spawn(Args&&... args) {
    // The sprite's constructor puts it into the list (which owns it from then on) before the
    // derived constructor runs, which fixes its place among equal Z against the sprites it makes.
    return *new T(this, std::forward<Args>(args)...);
  }
  int SpriteCount() const { return static_cast<int>(sprites_.size()); }
  // Killed sprites not yet freed, in the order they were killed.
  const std::vector<TSprite*>& DeadList() const { return deadList_; }

 private:
  friend class TSprite;
  void Insert(TSprite* sprite);
  // Takes the sprite out of the list and hands back its ownership.
  std::unique_ptr<TSprite> Unlink(TSprite* sprite);
  int IndexOf(const TSprite* sprite) const;

  std::vector<std::unique_ptr<TSprite>> sprites_;
  std::vector<TSprite*> deadList_;
};

}  // namespace engine
