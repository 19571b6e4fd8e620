// Image lists: named pictures (TImageListItem) cut into equal tiles called patterns, numbered row
// by row from the top left. An item turns its picture into a texture of the managed pool when the
// device is ready and draws one pattern as a textured quad through its image list's renderer.
// The image list owns its collection, the collection owns its items, an item owns its picture and
// shares its texture; items refer to the list's renderer and the screen's device without owning
// them. The archive reader (LoadFromFile/LoadFromStream) lives in VornelImageListArchive.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/VornelRenderer.h"
#include "engine/VornelScreen.h"
#include "platform/Graphics.h"
#include "platform/Image.h"

namespace engine {

class TImageListCollection;
class TVornelImageList;

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

class TImageListItem {
 public:
  explicit TImageListItem(TImageListCollection* collection);
  ~TImageListItem();
  TImageListItem(const TImageListItem&) = delete;
  TImageListItem& operator=(const TImageListItem&) = delete;

  int PatternRows = 0;
  int PatternColumns = 0;
  std::string Name;  // Windows-1251; compared exactly
  TVornelRenderer* Renderer = nullptr;
  platform::GraphicsDevice* Device = nullptr;
  platform::TexturePtr Texture;
  platform::Picture Picture;
  int ImageHeight = 0, ImageWidth = 0;
  int TileHeight = 0, TileWidth = 0;
  int TexHeight = 0, TexWidth = 0;
  std::string Filepath;
  TColor TransparentColor = 0;
  bool Transparent = false;

  // Rectangles of a pattern (-1: the whole image) in texels relative to its top-left corner
  // that hold every texel which is not transparent black, or with one more texel around it;
  // empty when the pattern is best drawn as one quad. Worked out once per texture.
  const std::vector<TRect>& InkedParts(int patternIndex);
  // Ink is looked for in cells of this many texels a side: small enough that sparse pictures
  // (stars, frames, panels with empty margins) lose most of their area, large enough that the
  // parts stay few. A picture drawn enlarged looks in cells as much smaller (at least 2), so
  // that its parts cover as few pixels of the screen.
  static constexpr int kDefaultInkCell = 8;
  void SetInkCell(int texels);

  TImageListCollection* Collection() const { return collection_; }
  const std::string& DisplayName() const { return Name; }
  int PatternCount() const { return PatternRows * PatternColumns; }

  void SetPicture(const platform::Picture& value);
  // 0 means the image's width (height). Throws std::runtime_error when that is still 0.
  void SetTileWidth(int value);
  void SetTileHeight(int value);
  void SetTransparentColor(TColor value) { TransparentColor = value; }
  int GetTexWidth();
  int GetTexHeight();
  void LoadTexture();
  void ReleaseTexture(bool freeTexture);
  // Copies the stored settings (name, picture, tiles, colour key, file path).
  void Assign(const TImageListItem& source);

  void DrawQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, float angle,
                float centerX, float centerY, float scaleX, float scaleY, D3DCOLOR color1,
                D3DCOLOR color2, D3DCOLOR color3, D3DCOLOR color4, bool flipVertical,
                bool flipHorizontal, int patternIndex, int blendMode);
  void DrawColors(int x, int y, float angle, float centerX, float centerY, float scaleX,
                  float scaleY, D3DCOLOR color1, D3DCOLOR color2, D3DCOLOR color3, D3DCOLOR color4,
                  bool flipVertical, bool flipHorizontal, int patternIndex, int blendMode);
  void DrawColor(int x, int y, float angle, float centerX, float centerY, float scaleX,
                 float scaleY, D3DCOLOR color, bool flipVertical, bool flipHorizontal,
                 int patternIndex, int blendMode);
  void DrawPattern(int x, int y, int patternIndex);
  void DrawRGBA(int x, int y, float angle, float centerX, float centerY, float scaleX, float scaleY,
                std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha,
                bool additive, int patternIndex, int blendMode);
  void DrawRect(const TRect& rect, int offsetX, int offsetY, float angle, float centerX,
                float centerY, float scaleX, float scaleY, std::uint8_t red, std::uint8_t green,
                std::uint8_t blue, std::uint8_t alpha, bool flipVertical, bool flipHorizontal,
                int patternIndex, int blendMode);

 private:
  TVornelScreen* Screen() const;
  // Whether a quad of this item may be drawn by its inked parts alone, with these settings.
  bool DrawsByParts(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, D3DCOLOR color1,
                    D3DCOLOR color2, D3DCOLOR color3, D3DCOLOR color4, bool flipVertical,
                    bool flipHorizontal) const;
  TImageListCollection* collection_;
  // Cells that hold ink, per texture, and the parts of each pattern drawn so far.
  int inkCell_ = kDefaultInkCell;
  const platform::Texture* inkedTexture_ = nullptr;
  int inkedColumns_ = 0, inkedRows_ = 0;
  std::vector<std::uint8_t> inkedCells_;
  std::vector<std::vector<TRect>> inkedParts_;
  std::vector<std::uint8_t> inkedPartsKnown_;
};

class TImageListCollection {
 public:
  explicit TImageListCollection(TVornelImageList* owner = nullptr) : owner_(owner) {}
  TImageListCollection(const TImageListCollection&) = delete;
  TImageListCollection& operator=(const TImageListCollection&) = delete;

  // Replaces the stream read from an archive before it is parsed; unset in the game.
  std::function<std::vector<std::uint8_t>(std::vector<std::uint8_t>)> StreamHook;

  TVornelImageList* Owner() const { return owner_; }
  // First item whose Name equals `name` exactly, or nullptr.
  TImageListItem* Find(const std::string& name) const;
  // Throws std::out_of_range on a bad index.
  TImageListItem* Items(int index) const;
  TImageListItem* Add();
  int Count() const { return static_cast<int>(items_.size()); }
  void Clear();
  // Replaces the items by copies of `source`'s.
  void Assign(const TImageListCollection& source);

  // True when the whole archive was read; after a failure (already reported in a box) the
  // collection holds what it held before (unreadable file) or the items read so far.
  bool LoadFromFile(const std::string& fileName);
  bool LoadFromStream(std::vector<std::uint8_t> stream);

 private:
  TVornelImageList* owner_;
  std::vector<std::unique_ptr<TImageListItem>> items_;
};

class TVornelImageList : public TComponent {
 public:
  TVornelImageList();
  ~TVornelImageList() override;
  ComponentKind Kind() const override { return ComponentKind::ImageList; }
  void DeviceInit() override { Init(); }
  void DeviceUninit(bool freeTextures) override { Uninit(freeTextures); }

  TImageListCollection& ImageList() { return *collection_; }
  const TImageListCollection& ImageList() const { return *collection_; }
  void SetImageList(const TImageListCollection& value) { collection_->Assign(value); }
  TVornelScreen* VornelScreen() const { return screen_; }
  void SetVornelScreen(TVornelScreen* screen) { screen_ = screen; }
  TVornelRenderer& Renderer() { return renderer_; }

  // Four sampling values; stored for the form's settings, read by nothing.
  std::array<float, 4> SamplingValues{0.1f, 1.0f, 0.0f, -0.5f};

  TImageListItem* Find(const std::string& name) const { return collection_->Find(name); }
  void Init();
  void Uninit(bool freeTextures);
  void BeginDraw() {}
  void EndDraw() {}

 private:
  std::unique_ptr<TImageListCollection> collection_;
  TVornelScreen* screen_ = nullptr;
  TVornelRenderer renderer_;
};

// Root object of an image archive: a component whose one property is the collection it fills.
class TImageListCollectionComponent : public TComponent {
 public:
  std::string ComponentName;
  TImageListCollection* List = nullptr;
};

}  // namespace engine
