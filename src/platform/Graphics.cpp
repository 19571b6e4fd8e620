// Back-end-neutral parts of the graphics device: managed textures, texel formats, the vertex
// stream and texture creation from pictures.
#include "platform/Graphics.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/Backend.h"
#include "platform/PlatformState.h"

namespace platform {

// CreateTexture reads the 0 for Unknown as a refusal. A Texture constructed directly with Unknown
// gets a pitch of 0 and so an empty block.
int BytesPerTexel(TextureFormat format) {
  switch (format) {
    case TextureFormat::R8G8B8:
      return 3;
    case TextureFormat::A8R8G8B8:
    case TextureFormat::X8R8G8B8:
      return 4;
    case TextureFormat::R5G6B5:
    case TextureFormat::X1R5G5B5:
    case TextureFormat::A1R5G5B5:
    case TextureFormat::A4R4G4B4:
      return 2;
    case TextureFormat::A8:
      return 1;
    case TextureFormat::Unknown:
      return 0;
  }
  return 0;
}

namespace {
// Repeats the top bits in the low ones, so that the full range is reached: 31 gives 248 | 7 = 255,
// 16 gives 128 | 4 = 132 and 0 stays 0.
std::uint32_t Expand5(std::uint32_t v) {
  return (v << 3) | (v >> 2);
}
// Six bits leave only two to fill: 63 gives 252 | 3 = 255.
std::uint32_t Expand6(std::uint32_t v) {
  return (v << 2) | (v >> 4);
}
}  // namespace

std::uint32_t TexelToArgb(TextureFormat format, const std::uint8_t* t) {
  switch (format) {
    case TextureFormat::R8G8B8:
      return 0xFF000000u | (std::uint32_t{t[2]} << 16) | (std::uint32_t{t[1]} << 8) | t[0];
    case TextureFormat::A8R8G8B8: {
      std::uint32_t v;
      // A copy instead of a cast, because t need not be aligned for a 32-bit read. The value is
      // 0xAARRGGBB only where the machine is little-endian itself.
      std::memcpy(&v, t, 4);
      return v;
    }
    case TextureFormat::X8R8G8B8: {
      std::uint32_t v;
      std::memcpy(&v, t, 4);
      return v | 0xFF000000u;
    }
    case TextureFormat::R5G6B5: {
      const std::uint32_t v = t[0] | (t[1] << 8);
      return 0xFF000000u | (Expand5(v >> 11) << 16) | (Expand6((v >> 5) & 63) << 8) |
             Expand5(v & 31);
    }
    case TextureFormat::X1R5G5B5:
    case TextureFormat::A1R5G5B5: {
      const std::uint32_t v = t[0] | (t[1] << 8);
      // The top bit is alpha only in A1R5G5B5, all or nothing; in X1R5G5B5 it is ignored.
      const std::uint32_t a = format == TextureFormat::X1R5G5B5 || (v & 0x8000) ? 255 : 0;
      return (a << 24) | (Expand5((v >> 10) & 31) << 16) | (Expand5((v >> 5) & 31) << 8) |
             Expand5(v & 31);
    }
    case TextureFormat::A4R4G4B4: {
      const std::uint32_t v = t[0] | (t[1] << 8);
      // Times 17 repeats the four bits in both halves of the byte: 10 gives 170 (0xAA) and 15
      // gives 255.
      return (((v >> 12) & 15) * 17u << 24) | (((v >> 8) & 15) * 17u << 16) |
             (((v >> 4) & 15) * 17u << 8) | ((v & 15) * 17u);
    }
    case TextureFormat::A8:
      return std::uint32_t{t[0]} << 24;
    case TextureFormat::Unknown:
      return 0;
  }
  return 0;
}

// The initialisers build on each other in the order the members are declared: the clamped width
// gives the pitch, and the pitch the block's size. Rows have no padding, so 10 x 4 texels of
// R5G6B5 have a pitch of 20 and take 80 bytes.
Texture::Texture(TextureFormat format, int width, int height)
    : format_(format),
      width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      pitch_(width_ * BytesPerTexel(format)),
      usedWidth_(width_),
      usedHeight_(height_),
      texels_(static_cast<std::size_t>(pitch_) * height_) {}

Texture::Texture(Canvas&& canvas)
    : format_(TextureFormat::A8R8G8B8),
      width_(canvas.width),
      height_(canvas.height),
      pitch_(canvas.width * 4),
      usedWidth_(std::min(canvas.pictureWidth, canvas.width)),
      usedHeight_(std::min(canvas.pictureHeight, canvas.height)),
      texels_(std::move(canvas.texels)) {}

Texture::~Texture() = default;

// A texture with no area has no data to lose. It counts as having its texels, or it would look let
// go of and ask a source for them.
bool Texture::HasTexels() const {
  return texels_.Data() != nullptr || static_cast<std::size_t>(pitch_) * height_ == 0;
}

bool Texture::Restore() const {
  if (HasTexels()) return true;
  if (!source_) return false;
  // Filled aside, so that a source that fails leaves texels_ as it was.
  ZeroedBlock texels;
  try {
    if (!source_(texels)) return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Readers step through the block by pitch_ and height_, so a block of another size is refused.
  if (texels.Size() != static_cast<std::size_t>(pitch_) * height_ || !texels.Data()) return false;
  texels_ = std::move(texels);
  return true;
}

const std::uint8_t* Texture::Bits() const {
  if (!HasTexels()) {
    if (!Restore()) return nullptr;
    // Before the first upload this is a look ahead of it, which lets them go again.
    if (HeldByBackEnd()) keep_ = true;
  }
  return texels_.Data();
}

void Texture::SetTexelSource(TexelSource source) {
  source_ = std::move(source);
}

// Without a source TexelsKept is true, so texels that could not be made again are never dropped
// here.
void Texture::ReleaseTexels() {
  if (TexelsKept() || locked_ || !HasTexels()) return;
  texels_ = ZeroedBlock();
  // Ends a borrow under way, so that a later EndBorrow does not drop texels someone else has
  // brought back since.
  borrowed_ = false;
}

const std::uint8_t* Texture::BorrowBits() {
  if (HasTexels()) return texels_.Data();
  if (!Restore()) return nullptr;
  // Set only when this call brought the texels back; those already in memory are not EndBorrow's
  // to drop.
  borrowed_ = true;
  return texels_.Data();
}

void Texture::EndBorrow() {
  if (!borrowed_) return;
  borrowed_ = false;
  // Not yet uploaded, they are about to be needed again.
  if (HeldByBackEnd()) ReleaseTexels();
}

// The state changes only after every step that can fail, so a refused lock leaves the texture
// unlocked with its source in place.
bool Texture::Lock(LockedRect& out, bool readOnly) {
  if (locked_) return false;
  if (!Restore()) return false;
  // The texels may be shared with the decoded-picture memory; a writer gets its own.
  if (!readOnly) {
    try {
      texels_.Unshare();
    } catch (const std::bad_alloc&) {
      return false;
    }
    // Written texels are no longer what the source makes.
    source_ = nullptr;
  }
  keep_ = true;
  locked_ = true;
  lockedForWrite_ = !readOnly;
  out.bits = texels_.Data();
  out.pitch = pitch_;
  out.format = format_;
  out.width = width_;
  out.height = height_;
  return true;
}

void Texture::Unlock() {
  if (!locked_) return;
  // A read-only lock leaves the version alone, so the back end's copy still matches and no upload
  // follows.
  if (lockedForWrite_) ++version_;
  locked_ = false;
  lockedForWrite_ = false;
}

GraphicsDevice::GraphicsDevice() {
  stream_.reserve(64);
}

// Copies the vertices and replaces the earlier ones; a negative count empties the stream.
void GraphicsDevice::LoadVertices(const Vertex* vertices, int count) {
  stream_.assign(vertices, vertices + (count > 0 ? count : 0));
}

TexturePtr GraphicsDevice::CreateTexture(int width, int height, TextureFormat format) {
  if (width < 1 || height < 1 || width > MaxTextureSize() || height > MaxTextureSize() ||
      BytesPerTexel(format) == 0) {
    return nullptr;
  }
  return std::make_shared<Texture>(format, width, height);
}

TexturePtr GraphicsDevice::CreateTextureFromPicture(const Picture& picture, std::uint32_t colorKey,
                                                    std::string* error) {
  Canvas canvas;
  if (!DecodeToCanvas(picture, canvas, error, colorKey)) return nullptr;
  // Checked after decoding, because the canvas can be larger than the picture it holds.
  if (canvas.width > MaxTextureSize() || canvas.height > MaxTextureSize()) {
    if (error) *error = "picture larger than the largest texture";
    return nullptr;
  }
  auto texture = std::make_shared<Texture>(std::move(canvas));
  // The decode above took any canvas the picture held, so this copy shares only its file bytes.
  texture->SetTexelSource([picture, colorKey](ZeroedBlock& texels) {
    Canvas again;
    // The same colour key as the first time, or the texels would come back different.
    if (!DecodeToCanvas(picture, again, nullptr, colorKey)) return false;
    texels = std::move(again.texels);
    return true;
  });
  // Must follow SetTexelSource: without a source the call would do nothing.
  if (KeepsOwnCopies()) texture->ReleaseTexels();
  return texture;
}

void ShowMouseCursor(bool show) {
  CurrentBackend().ShowMouseCursor(show);
}

bool GraphicsAvailable() {
  return CurrentBackend().GraphicsAvailable();
}

std::unique_ptr<GraphicsDevice> CreateGraphicsDevice(DeviceType type, const PresentParams& params,
                                                     CreateResult* result, std::string* error) {
  return CurrentBackend().CreateGraphicsDevice(type, params, result, error);
}

}  // namespace platform
