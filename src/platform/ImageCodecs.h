// What the picture files share inside the platform layer: the decoders of each format
// (BmpImage.cpp, PngImage.cpp) and the canvas helpers (Canvas.cpp) that Image.cpp puts together.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Image.h"

namespace platform::imaging {

// Neither decoder accepts pictures wider or taller than this; no texture of the game comes near.
constexpr std::uint32_t kMaxDimension = 16384;

inline void SetError(std::string* error, const char* text) {
  if (error) *error = text;
}

// BMP: the size from a checked header, and the whole picture.
bool ReadBmpSize(const std::uint8_t* data, std::size_t size, int& width, int& height,
                 std::string* error);
bool DecodeBmp(const std::uint8_t* data, std::size_t size, Pixels& out, std::string* error);

// PNG: the size from the signature and IHDR, and the whole picture.
bool ReadPngSize(const std::uint8_t* data, std::size_t size, int& width, int& height,
                 std::string* error);
bool DecodePng(const std::uint8_t* data, std::size_t size, Pixels& out, std::string* error);
// Decodes a PNG file into rows that `prepare(width, height, pitch)` provides once the header is
// read: it returns the first row (or null) and sets the distance between rows in texels.
using RowsFor = std::function<std::uint32_t*(int width, int height, std::size_t& pitch)>;
bool DecodePngRows(const std::uint8_t* data, std::size_t size, std::string* error,
                   const RowsFor& prepare);

// Canvases: a zeroed one for a picture's size, shared ones, and the colour key (which writes into a
// shared canvas only after making its texels its own).
Canvas EmptyCanvas(int pictureWidth, int pictureHeight);
// Another canvas on the same texels, without copying them.
Canvas ShareCanvas(const Canvas& canvas);
void CopyPictureArea(const Canvas& canvas, Pixels& out);
void ApplyColorKey(Pixels& pixels, std::uint32_t colorKey);
void ApplyColorKey(Canvas& canvas, std::uint32_t colorKey);

}  // namespace platform::imaging
