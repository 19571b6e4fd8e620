// Zeroed blocks and the power-of-two canvases textures are made from.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "platform/ImageCodecs.h"

namespace platform {

namespace imaging {

namespace {

// Pictures sit in the top-left corner of a canvas whose sides are rounded up to powers of two, so
// 800x600 gets 1024x1024, and the texels outside the picture start as zero. MakeCanvas fills a
// canvas row by row and CopyPictureArea takes the picture back out without the padding. The texels
// live in a ZeroedBlock, whose memory several canvases can hold at once through a counted owner.
// Nothing copies on write by itself: code that changes a canvas must call Unshare first, as
// ApplyColorKey does.
int NextPowerOfTwo(int value) {
  int result = 1;
  while (result < value) result *= 2;
  return result;
}

}  // namespace

Canvas EmptyCanvas(int pictureWidth, int pictureHeight) {
  Canvas canvas;
  canvas.pictureWidth = pictureWidth;
  canvas.pictureHeight = pictureHeight;
  canvas.width = NextPowerOfTwo(pictureWidth);
  canvas.height = NextPowerOfTwo(pictureHeight);
  canvas.texels = ZeroedBlock(static_cast<std::size_t>(canvas.width) * canvas.height * 4);
  return canvas;
}

// Turns texels equal to the key into 0; all 32 bits must match, alpha included, and a key of 0
// means no key. The search pass comes first so that a shared block without a match is not copied
// for nothing.
void ApplyColorKey(Canvas& canvas, std::uint32_t colorKey) {
  if (colorKey == 0) return;
  bool found = false;
  for (int y = 0; y < canvas.pictureHeight && !found; ++y) {
    const std::uint32_t* row = canvas.Row(y);
    found = std::find(row, row + canvas.pictureWidth, colorKey) != row + canvas.pictureWidth;
  }
  if (!found) return;
  // Must come before the writable row pointers are taken: it may move the texels to new memory,
  // and without it the other holders would lose their pixels too.
  canvas.texels.Unshare();
  for (int y = 0; y < canvas.pictureHeight; ++y) {
    std::uint32_t* row = canvas.Row(y);
    for (int x = 0; x < canvas.pictureWidth; ++x)
      if (row[x] == colorKey) row[x] = 0;
  }
}

// Built in a local and moved at the end, so `out` stays intact if the allocation throws.
void CopyPictureArea(const Canvas& canvas, Pixels& out) {
  Pixels pixels;
  pixels.width = canvas.pictureWidth;
  pixels.height = canvas.pictureHeight;
  pixels.texels.resize(static_cast<std::size_t>(pixels.width) * pixels.height);
  for (int y = 0; y < pixels.height; ++y)
    std::memcpy(pixels.texels.data() + static_cast<std::size_t>(y) * pixels.width, canvas.Row(y),
                static_cast<std::size_t>(pixels.width) * 4);
  out = std::move(pixels);
}

// Copies no texels: both canvases show the same memory until one of them calls Unshare.
Canvas ShareCanvas(const Canvas& canvas) {
  Canvas shared;
  shared.width = canvas.width;
  shared.height = canvas.height;
  shared.pictureWidth = canvas.pictureWidth;
  shared.pictureHeight = canvas.pictureHeight;
  shared.texels = canvas.texels.Share();
  return shared;
}

void ApplyColorKey(Pixels& pixels, std::uint32_t colorKey) {
  if (colorKey == 0) return;
  for (auto& texel : pixels.texels)
    if (texel == colorKey) texel = 0;
}

}  // namespace imaging

ZeroedBlock::ZeroedBlock(std::size_t bytes) : size_(bytes) {
  if (bytes == 0) return;
  // calloc hands out fresh zero pages for large blocks without writing them, and reuses freed
  // memory otherwise (clearing it then, which is cheaper than faulting in new pages).
  data_ = static_cast<std::uint8_t*>(std::calloc(bytes, 1));
  if (!data_) throw std::bad_alloc();
  // Memory from calloc must go back through free, which runs when the last block sharing it lets
  // go.
  owner_.reset(data_, [](std::uint8_t* data) { std::free(data); });
}

ZeroedBlock::ZeroedBlock(ZeroedBlock&& other) noexcept
    : owner_(std::move(other.owner_)),
      data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)) {}

// Replacing owner_ releases the old memory unless another block still holds it; the source ends up
// empty with size 0.
ZeroedBlock& ZeroedBlock::operator=(ZeroedBlock&& other) noexcept {
  if (this != &other) {
    owner_ = std::move(other.owner_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

ZeroedBlock ZeroedBlock::Share() const {
  ZeroedBlock shared;
  shared.owner_ = owner_;
  shared.data_ = data_;
  shared.size_ = size_;
  return shared;
}

// Does nothing for a sole holder or an empty block. Otherwise it copies the bytes and drops its
// share, so pointers fetched earlier still refer to the old memory.
void ZeroedBlock::Unshare() {
  if (owner_.use_count() <= 1) return;
  ZeroedBlock own(size_);
  std::memcpy(own.data_, data_, size_);
  *this = std::move(own);
}

Canvas MakeCanvas(const Pixels& pixels) {
  Canvas canvas = imaging::EmptyCanvas(pixels.width, pixels.height);
  for (int y = 0; y < pixels.height; ++y)
    std::memcpy(canvas.Row(y), pixels.texels.data() + static_cast<std::size_t>(y) * pixels.width,
                static_cast<std::size_t>(pixels.width) * 4);
  return canvas;
}

}  // namespace platform
