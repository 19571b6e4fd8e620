// Pictures as the image lists keep them: the complete file (BMP or PNG) in memory, plus the
// decoders that turn such a file into 32-bit pixels for a texture.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class PictureFormat { None, Bitmap, Png };

struct Pixels;
struct Canvas;

// A picture object: holds one graphic as its file bytes (empty = no graphic). Width and height
// are read from the file's header when it is assigned.
class Picture {
 public:
  PictureFormat Format() const { return format_; }
  bool Empty() const { return format_ == PictureFormat::None; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<std::uint8_t>& Bytes() const;

  // Takes a complete BMP or PNG file. Returns false (and leaves the picture empty) when the
  // header is not one of ours or is damaged; `error` then says why.
  bool Assign(PictureFormat format, std::vector<std::uint8_t> bytes, std::string* error = nullptr);
  // Loads a .bmp or .png file by its extension.
  bool LoadFromFile(const std::string& hostPath, std::string* error = nullptr);
  void Clear();

  // A canvas already decoded from these bytes (the archive reader decodes every picture to check
  // it). The next DecodePicture or DecodeToCanvas of this picture takes it instead of decoding
  // the file again.
  void KeepDecoded(Canvas canvas);
  bool HasDecoded() const { return decoded_ != nullptr; }

 private:
  friend bool DecodePicture(const Picture&, Pixels&, std::string*, std::uint32_t);
  friend bool DecodeToCanvas(const Picture&, Canvas&, std::string*, std::uint32_t);
  mutable std::shared_ptr<Canvas> decoded_;
  PictureFormat format_ = PictureFormat::None;
  // Copies of a picture share its file bytes; nothing changes them once assigned.
  std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
  int width_ = 0;
  int height_ = 0;
};

// Decoded pixels: rows top to bottom, each texel 0xAARRGGBB (straight alpha) in native
// 32-bit words, pitch = width * 4 bytes.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> texels;
};

// A heap block that comes zeroed (calloc): large fresh blocks are zero pages from the system that
// cost nothing until written, so a texture canvas that is mostly padding stays cheap. Holders may
// share one block (Share); whoever writes into a block that may be shared calls Unshare first.
class ZeroedBlock {
 public:
  ZeroedBlock() = default;
  // Throws std::bad_alloc when the memory is not there.
  explicit ZeroedBlock(std::size_t bytes);
  ZeroedBlock(ZeroedBlock&& other) noexcept;
  ZeroedBlock& operator=(ZeroedBlock&& other) noexcept;
  ZeroedBlock(const ZeroedBlock&) = delete;
  ZeroedBlock& operator=(const ZeroedBlock&) = delete;

  std::uint8_t* Data() const { return data_; }
  std::size_t Size() const { return size_; }

  // Another holder of the same bytes, without copying them.
  ZeroedBlock Share() const;
  // Makes the bytes this holder's alone, copying them if another holder shares them. Throws
  // std::bad_alloc when the copy's memory is not there.
  void Unshare();

 private:
  std::shared_ptr<std::uint8_t> owner_;
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

// A picture decoded for a texture: its texels (0xAARRGGBB, as in Pixels) in the top-left corner
// of a canvas whose width and height are the next powers of two, the rest transparent black.
// Rows are `width` texels apart.
struct Canvas {
  int width = 0;
  int height = 0;
  int pictureWidth = 0;
  int pictureHeight = 0;
  ZeroedBlock texels;

  std::uint32_t* Row(int y) const {
    return reinterpret_cast<std::uint32_t*>(texels.Data()) + static_cast<std::size_t>(y) * width;
  }
};

// The canvas for pixels: a copy of them in the corner of a zeroed power-of-two canvas.
Canvas MakeCanvas(const Pixels& pixels);

// Decodes a BMP (1, 4, 8, 16, 24 and 32 bits, uncompressed, bottom-up or top-down) or PNG file.
// With `colorKey` set (0xFFRRGGBB), every texel of that colour becomes transparent black (0).
// Never crashes on damaged input: returns false with a reason in `error`.
bool DecodePicture(const std::uint8_t* data, std::size_t size, PictureFormat format, Pixels& out,
                   std::string* error = nullptr, std::uint32_t colorKey = 0);
bool DecodePicture(const Picture& picture, Pixels& out, std::string* error = nullptr,
                   std::uint32_t colorKey = 0);

// The same decoders, writing into a canvas (PNG rows go straight into it).
bool DecodeToCanvas(const std::uint8_t* data, std::size_t size, PictureFormat format, Canvas& out,
                    std::string* error = nullptr, std::uint32_t colorKey = 0);
bool DecodeToCanvas(const Picture& picture, Canvas& out, std::string* error = nullptr,
                    std::uint32_t colorKey = 0);

// With this on, a PNG whose exact bytes were decoded to a canvas before is copied from that
// first result instead of decoded again; off (the default) forgets them all. The test program
// turns it on: hundreds of fixtures load the same archives, and inflating them was most of its
// time. The game decodes each archive once and leaves it off.
void RememberDecodedPictures(bool on);

// Writes pixels as a PNG file (screenshots, test scenes). Returns false on failure.
bool WritePng(const std::string& hostPath, const Pixels& pixels);
// The same PNG file, in memory.
bool EncodePng(const Pixels& pixels, std::vector<std::uint8_t>& file);

}  // namespace platform
