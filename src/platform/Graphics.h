// The graphics device: what the screen, image lists, fonts and GUI draw through. One device per
// main window, pre-transformed textured quads with per-corner colours, blend factors set as render
// states, textures that keep their pixels in memory (the managed pool), or can make them again
// from their picture, so that a lost device and a reset lose nothing. Back ends: SDL_Renderer
// (sdl/SdlGraphics) and a recording one without a window (headless/HeadlessGraphics). Vertex
// positions follow the convention the engine was written for: pixel centres at integer
// coordinates.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Image.h"
#include "platform/Messages.h"

namespace platform {

// Texel formats of textures and back buffers.
enum class TextureFormat {
  Unknown,
  R8G8B8,
  A8R8G8B8,
  X8R8G8B8,
  R5G6B5,
  X1R5G5B5,
  A1R5G5B5,
  A4R4G4B4,
  A8,
};

// Bytes per texel as stored in memory (0 for Unknown).
int BytesPerTexel(TextureFormat format);
// One texel of `format` (little-endian bytes at `texel`) as 0xAARRGGBB; formats without alpha
// read as opaque.
std::uint32_t TexelToArgb(TextureFormat format, const std::uint8_t* texel);

// Blend factors, with the numbering the engine's blend-mode table was written against.
enum BlendFactor : std::uint32_t {
  BLEND_ZERO = 1,
  BLEND_ONE = 2,
  BLEND_SRCCOLOR = 3,
  BLEND_INVSRCCOLOR = 4,
  BLEND_SRCALPHA = 5,
  BLEND_INVSRCALPHA = 6,
  BLEND_DESTALPHA = 7,
  BLEND_INVDESTALPHA = 8,
  BLEND_DESTCOLOR = 9,
  BLEND_INVDESTCOLOR = 10,
};

enum TextureFilter : std::uint32_t { FILTER_NONE = 0, FILTER_POINT = 1, FILTER_LINEAR = 2 };
enum CullMode : std::uint32_t { CULL_NONE = 1, CULL_CW = 2, CULL_CCW = 3 };
enum FillMode : std::uint32_t { FILL_POINT = 1, FILL_WIREFRAME = 2, FILL_SOLID = 3 };
enum TextureOp : std::uint32_t { TOP_DISABLE = 1, TOP_SELECTARG1 = 2, TOP_MODULATE = 4 };
enum TextureArg : std::uint32_t { TA_DIFFUSE = 0, TA_CURRENT = 1, TA_TEXTURE = 2 };

// Render states the engine sets. Only blending and filtering change what is drawn here; the
// others are kept so that they can be saved and restored.
enum class RenderState {
  Lighting,
  LastPixel,
  CullMode,
  ZEnable,
  AlphaBlendEnable,
  SrcBlend,
  DestBlend,
  DitherEnable,
  FillMode,
  Count
};
enum class StageState {
  ColorOp,
  ColorArg1,
  ColorArg2,
  AlphaOp,
  AlphaArg1,
  AlphaArg2,
  MagFilter,
  MinFilter,
  Count
};

// A pre-transformed vertex: position (pixels), depth, reciprocal w, diffuse colour 0xAARRGGBB,
// texture coordinate. 28 bytes, in this order.
struct Vertex {
  float x = 0, y = 0, z = 0, rhw = 1;
  std::uint32_t color = 0xFFFFFFFF;
  float u = 0, v = 0;
};
static_assert(sizeof(Vertex) == 28);

struct LockedRect {
  std::uint8_t* bits = nullptr;
  int pitch = 0;
  TextureFormat format = TextureFormat::Unknown;
  int width = 0;
  int height = 0;
};

class GraphicsDevice;

// A texture of the managed pool: one level, its texels in memory in its own format. The device
// uploads them to the back end when the texture is next drawn after an unlock for writing (or
// after the back end lost its copy). Shared: whoever holds a reference keeps it alive; a texture
// may outlive its device, keeping its texels.
//
// A texture that can make its texels again (a source, e.g. the picture it was decoded from) may
// let go of them (ReleaseTexels): a back end that keeps its own copies does so when the texture
// is made and after each upload. They come back from the source whenever they are read; read
// after an upload, by a lock or for a pixel test, they stay from then on. On the headless back
// end, and for a texture without a source, the texels are always in memory.
class Texture {
 public:
  // Fills `texels` (Pitch() x Height() bytes) exactly as the texture's texels were made; false
  // when it cannot.
  using TexelSource = std::function<bool(ZeroedBlock& texels)>;

  // Blank: every texel zero (transparent black).
  Texture(TextureFormat format, int width, int height);
  // A8R8G8B8, the size of the canvas, taking over its texels without a copy.
  explicit Texture(Canvas&& canvas);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  TextureFormat Format() const { return format_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Pitch() const { return pitch_; }
  // The part of the texture its picture covers (the whole texture when made otherwise); the
  // texels past it are transparent black.
  int UsedWidth() const { return usedWidth_; }
  int UsedHeight() const { return usedHeight_; }
  // The texels for a reader, brought back from the source if they were let go; read after a back
  // end took its copy, they are then kept. Null only when the source failed.
  const std::uint8_t* Bits() const;

  // Locks the whole level. A lock for writing marks the texels for upload at Unlock. Returns
  // false while the texture is already locked, or when let-go texels cannot be brought back.
  // Whatever locks a texture reads its texels again: they are kept from then on.
  bool Lock(LockedRect& out, bool readOnly);
  void Unlock();
  bool Locked() const { return locked_; }

  // With a source the texels may be let go of (see ReleaseTexels).
  void SetTexelSource(TexelSource source);
  // Whether the texels are still what the source makes (no write since).
  bool HasTexelSource() const { return static_cast<bool>(source_); }
  // Something reads the texels again and again (the pixel collision test): they stay in memory.
  void KeepTexels() { keep_ = true; }
  bool TexelsKept() const { return keep_ || !source_; }
  // Whether the texels are in memory now.
  bool HasTexels() const;
  // Lets go of the texels unless they are kept or locked (a back end, once it holds its own
  // copy of this version).
  void ReleaseTexels();
  // The texels for one read that keeps nothing (an upload, a look for ink): brought back if they
  // were let go, and let go again by EndBorrow. Null when the source failed.
  const std::uint8_t* BorrowBits();
  void EndBorrow();

  // Bumped after every write; the back end compares it with the version it uploaded.
  std::uint64_t Version() const { return version_; }

  // Back-end data (the native texture and what it was last set to); owned by the back end.
  struct Native {
    virtual ~Native() = default;
    // Whether the back end holds a copy of the texels of this version.
    virtual bool Holds(std::uint64_t /*version*/) const { return false; }
  };
  Native* NativeData() const { return native_.get(); }
  void SetNativeData(std::unique_ptr<Native> native) { native_ = std::move(native); }

 private:
  TextureFormat format_;
  int width_;
  int height_;
  int pitch_;
  int usedWidth_;
  int usedHeight_;
  // Bringing let-go texels back changes nothing a reader can see, so const readers may.
  bool Restore() const;
  bool HeldByBackEnd() const { return native_ && native_->Holds(version_); }

  mutable ZeroedBlock texels_;
  TexelSource source_;
  mutable bool keep_ = false;
  bool borrowed_ = false;
  bool locked_ = false;
  bool lockedForWrite_ = false;
  std::uint64_t version_ = 1;
  std::unique_ptr<Native> native_;
};

using TexturePtr = std::shared_ptr<Texture>;

enum class DeviceType { Hardware, Reference };

struct PresentParams {
  WindowHandle window = 0;
  int backBufferWidth = 800;
  int backBufferHeight = 600;
  TextureFormat backBufferFormat = TextureFormat::X8R8G8B8;
  int backBufferCount = 0;
  bool windowed = true;
  bool lockableBackBuffer = false;
  bool autoDepthStencil = false;
  int refreshRate = 0;
  bool vsync = false;
};

enum class CooperativeLevel { Ok, Lost, NotReset };

enum class CreateResult { Ok, NoDevice, NoCustomBlend };

class GraphicsDevice {
 public:
  virtual ~GraphicsDevice() = default;

  virtual CooperativeLevel TestCooperativeLevel() = 0;
  // The back end lost its resources (the window's device-reset message): the device reports
  // NotReset until Reset runs.
  virtual void MarkLost() = 0;
  virtual bool Reset(const PresentParams& params) = 0;
  const PresentParams& Params() const { return params_; }

  virtual void Clear(std::uint32_t argb, bool clearDepth) = 0;
  virtual bool BeginScene() = 0;
  virtual void EndScene() = 0;
  virtual void Present() = 0;

  void SetRenderState(RenderState state, std::uint32_t value) {
    renderStates_[static_cast<int>(state)] = value;
  }
  std::uint32_t GetRenderState(RenderState state) const {
    return renderStates_[static_cast<int>(state)];
  }
  // Stage 0 is the only stage.
  void SetTextureStageState(StageState state, std::uint32_t value) {
    stageStates_[static_cast<int>(state)] = value;
  }
  std::uint32_t GetTextureStageState(StageState state) const {
    return stageStates_[static_cast<int>(state)];
  }

  void SetTexture(Texture* texture) { texture_ = texture; }
  Texture* CurrentTexture() const { return texture_; }

  // The stream of vertices the next draw reads (the dynamic vertex buffer).
  void LoadVertices(const Vertex* vertices, int count);
  // Draws `primitiveCount` triangles of a fan starting at `startVertex` of the loaded vertices,
  // with the current texture, blend states and filter.
  virtual void DrawTriangleFan(int startVertex, int primitiveCount) = 0;

  // Textures of the managed pool. Blank textures start as transparent black.
  TexturePtr CreateTexture(int width, int height, TextureFormat format);
  // From a complete BMP or PNG file: A8R8G8B8, power-of-two size at least the picture's, the
  // picture unscaled in the top-left corner, the rest transparent black. With colorKey
  // (0xFFRRGGBB) set, texels of that colour become transparent black. Null with a reason in
  // `error` when the file cannot be decoded or is larger than the device allows.
  TexturePtr CreateTextureFromPicture(const Picture& picture, std::uint32_t colorKey,
                                      std::string* error = nullptr);
  virtual int MaxTextureSize() const = 0;
  // Whether the back end keeps its own copy of every texture it draws: then a texture made from
  // a picture waits for its first draw without texels, which come from the picture again.
  virtual bool KeepsOwnCopies() const { return false; }

  // The frame drawn so far (the back buffer), 0xAARRGGBB with alpha 255.
  virtual bool ReadPixels(Pixels& out) = 0;

 protected:
  GraphicsDevice();
  PresentParams params_;
  const Vertex* StreamVertices() const { return stream_.data(); }
  int StreamCount() const { return static_cast<int>(stream_.size()); }

 private:
  std::uint32_t renderStates_[static_cast<int>(RenderState::Count)] = {};
  std::uint32_t stageStates_[static_cast<int>(StageState::Count)] = {};
  Texture* texture_ = nullptr;
  std::vector<Vertex> stream_;
};

// Whether the graphics back end can make a device at all (the video system is up).
bool GraphicsAvailable();
// Shows or hides the mouse cursor over the main window.
void ShowMouseCursor(bool show);

// Creates the device of the current back end for the main window.
std::unique_ptr<GraphicsDevice> CreateGraphicsDevice(DeviceType type, const PresentParams& params,
                                                     CreateResult* result = nullptr,
                                                     std::string* error = nullptr);

}  // namespace platform
