// Fuzz target: one picture decoder (PNG or BMP, chosen at build time) on any bytes.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Image.h"

#ifndef FUZZ_PICTURE_FORMAT
#error "FUZZ_PICTURE_FORMAT must name a platform::PictureFormat"
#endif

namespace {

// Mutations would almost never keep a chunk's CRC right, and libpng stops at a wrong one; so
// every complete chunk gets its CRC recomputed and the mutations reach the decoder proper.
std::vector<std::uint8_t> FixPngChunkCrcs(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> fixed(data, data + size);
  std::size_t at = 8;
  while (at + 12 <= fixed.size()) {
    const std::size_t length = (std::size_t{fixed[at]} << 24) | (std::size_t{fixed[at + 1]} << 16) |
                               (std::size_t{fixed[at + 2]} << 8) | fixed[at + 3];
    if (length > fixed.size() - at - 12) break;
    const uLong crc =
        crc32(crc32(0, nullptr, 0), fixed.data() + at + 4, static_cast<uInt>(length + 4));
    for (int i = 0; i < 4; ++i)
      fixed[at + 8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    at += length + 12;
  }
  return fixed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t inputSize) {
  constexpr auto format = platform::PictureFormat::FUZZ_PICTURE_FORMAT;
  std::vector<std::uint8_t> bytes(input, input + inputSize);
  if (format == platform::PictureFormat::Png) bytes = FixPngChunkCrcs(input, inputSize);
  const std::uint8_t* data = bytes.data();
  const std::size_t size = bytes.size();
  platform::Pixels pixels;
  std::string error;
  if (platform::DecodePicture(data, size, format, pixels, &error, 0xFFFF00FF)) {
    // A decoded picture must be exactly as large as it says.
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.texels.size() != static_cast<std::size_t>(pixels.width) * pixels.height)
      __builtin_trap();
  }
  // The texture path: the same picture in the corner of its power-of-two canvas.
  platform::Canvas canvas;
  if (platform::DecodeToCanvas(data, size, format, canvas, &error, 0xFFFF00FF)) {
    if (canvas.pictureWidth > canvas.width || canvas.pictureHeight > canvas.height ||
        canvas.texels.Size() != static_cast<std::size_t>(canvas.width) * canvas.height * 4)
      __builtin_trap();
  }
  platform::Picture picture;
  if (picture.Assign(format, std::vector<std::uint8_t>(data, data + size))) {
    platform::Pixels again;
    platform::DecodePicture(picture, again);
  }
  return 0;
}
