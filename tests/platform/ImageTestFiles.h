// Small picture files made in the test itself: BMP files of every layout the reader knows, and
// PNG files of colour types our own encoder never writes (grey, palette, 16 bits, interlaced).
#pragma once

#include <png.h>

#include <cstdint>
#include <vector>

#include "platform/Image.h"

namespace testfiles {

// Builds complete BMP and PNG files in memory from short descriptions, so a test can state a
// layout and its pixels and hand the bytes to a decoder. MakeBmp places each header field and
// pixel itself, using Put16 and Put32 for the numbers, while MakePng drives libpng and gathers its
// output through AppendBytes. EncodeOrDie takes finished pixels through the platform's encoder
// instead. The recipes are not checked against themselves: the pixel values or rows must match the
// stated width, height and depth.
struct BmpRecipe {
  int bits = 24;
  int width = 0;
  int height = 0;  // rows of `indices` / `texels`, top row first
  bool topDown = false;
  int headerSize = 40;     // 12, 40, 56, 108 or 124
  bool bitfields = false;  // BI_BITFIELDS with `masks`
  // Red, green, blue, alpha, in BMP order; the fourth is written just for headers of 56 bytes or
  // more.
  std::uint32_t masks[4] = {0, 0, 0, 0};
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB, for 1, 4 and 8 bits
  std::vector<std::uint32_t> values;   // palette indices, or raw texel values for 16/32 bits,
                                       // or 0x00RRGGBB for 24 bits; top row first
};

// Low byte first, as BMP requires: 0x1234 becomes 34 12. It overwrites in place, so `out` must
// already reach `at + 1`.
inline void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  out[at] = static_cast<std::uint8_t>(v);
  out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline std::vector<std::uint8_t> MakeBmp(const BmpRecipe& recipe) {
  // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits give (72 + 31) / 32 = 3 words,
  // 12 bytes for 9 bytes of colour.
  const std::size_t stride = ((static_cast<std::size_t>(recipe.width) * recipe.bits + 31) / 32) * 4;
  const bool core = recipe.headerSize == 12;
  const std::size_t entry = core ? 3 : 4;
  // A 40-byte header has no room for masks, so three follow it and push the palette back by 12
  // bytes; longer headers hold them inside.
  const std::size_t maskBytes = recipe.bitfields && recipe.headerSize == 40 ? 12 : 0;
  const std::size_t offset = 14 + recipe.headerSize + maskBytes + recipe.palette.size() * entry;
  // The zero fill matters: row padding and unset header fields stay zero, and the 1-bit and 4-bit
  // cases below OR into these bytes.
  std::vector<std::uint8_t> out(offset + stride * recipe.height, 0);
  out[0] = 'B';
  out[1] = 'M';
  Put32(out, 2, static_cast<std::uint32_t>(out.size()));
  Put32(out, 10, static_cast<std::uint32_t>(offset));
  Put32(out, 14, static_cast<std::uint32_t>(recipe.headerSize));
  if (core) {
    Put16(out, 18, recipe.width);
    Put16(out, 20, recipe.height);
    Put16(out, 22, 1);
    Put16(out, 24, recipe.bits);
  } else {
    Put32(out, 18, static_cast<std::uint32_t>(recipe.width));
    // A negative height marks a file whose first stored row is the top one.
    Put32(out, 22, static_cast<std::uint32_t>(recipe.topDown ? -recipe.height : recipe.height));
    Put16(out, 26, 1);
    Put16(out, 28, recipe.bits);
    Put32(out, 30, recipe.bitfields ? 3 : 0);
    Put32(out, 46, static_cast<std::uint32_t>(recipe.palette.size()));
    // Byte 54 is 14 + 40, so the masks start at the same place whether they follow a short header
    // or lie within a longer one.
    if (recipe.bitfields)
      for (int i = 0; i < (recipe.headerSize >= 56 ? 4 : 3); ++i)
        Put32(out, 54 + 4 * i, recipe.masks[i]);
  }
  std::size_t at = 14 + recipe.headerSize + maskBytes;
  for (std::uint32_t color : recipe.palette) {
    out[at] = static_cast<std::uint8_t>(color);
    out[at + 1] = static_cast<std::uint8_t>(color >> 8);
    out[at + 2] = static_cast<std::uint8_t>(color >> 16);
    at += entry;
  }
  for (int y = 0; y < recipe.height; ++y) {
    // Bottom-up files store the last row first: with height 3, row 0 goes to file row 2.
    const int fileRow = recipe.topDown ? y : recipe.height - 1 - y;
    std::uint8_t* row = out.data() + offset + fileRow * stride;
    for (int x = 0; x < recipe.width; ++x) {
      const std::uint32_t v = recipe.values[static_cast<std::size_t>(y) * recipe.width + x];
      switch (recipe.bits) {
        case 1:
          // The leftmost pixel takes the highest bit: x = 9 lands in byte 1, bit 6.
          row[x / 8] |= static_cast<std::uint8_t>((v & 1) << (7 - x % 8));
          break;
        case 4:
          row[x / 2] |= static_cast<std::uint8_t>((v & 15) << (x % 2 ? 0 : 4));
          break;
        case 8:
          row[x] = static_cast<std::uint8_t>(v);
          break;
        case 16:
          row[2 * x] = static_cast<std::uint8_t>(v);
          row[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
          break;
        case 24:
          row[3 * x] = static_cast<std::uint8_t>(v);
          row[3 * x + 1] = static_cast<std::uint8_t>(v >> 8);
          row[3 * x + 2] = static_cast<std::uint8_t>(v >> 16);
          break;
        default:
          for (int i = 0; i < 4; ++i) row[4 * x + i] = static_cast<std::uint8_t>(v >> (8 * i));
      }
    }
  }
  return out;
}

// PNG of the given colour type and depth from raw rows (already packed as libpng expects).
struct PngRecipe {
  int width = 0;
  int height = 0;
  int colorType = PNG_COLOR_TYPE_RGB;
  int bitDepth = 8;
  bool interlaced = false;
  std::vector<png_color> palette;
  std::vector<std::uint8_t> transparency;  // tRNS for palette images
  std::vector<std::vector<std::uint8_t>> rows;
};

// libpng calls this with each piece of output; the io pointer is the vector given to
// png_set_write_fn.
inline void AppendBytes(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

inline std::vector<std::uint8_t> MakePng(const PngRecipe& recipe) {
  std::vector<std::uint8_t> out;
  std::vector<png_bytep> rows;
  // These pointers refer to the recipe's own rows without copying; the cast is there because
  // libpng's row type is not const.
  for (const auto& row : recipe.rows) rows.push_back(const_cast<png_bytep>(row.data()));
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here, so a failed encode ends as an empty vector with
  // both structs freed.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, AppendBytes, nullptr);
  png_set_IHDR(png, info, recipe.width, recipe.height, recipe.bitDepth, recipe.colorType,
               recipe.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!recipe.palette.empty())
    png_set_PLTE(png, info, recipe.palette.data(), static_cast<int>(recipe.palette.size()));
  if (!recipe.transparency.empty())
    png_set_tRNS(png, info, recipe.transparency.data(),
                 static_cast<int>(recipe.transparency.size()), nullptr);
  // Palette and transparency must be set before this call, which writes them ahead of the image
  // data.
  png_write_info(png, info);
  // For interlaced files libpng makes all seven passes itself from the same full rows.
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

inline std::vector<std::uint8_t> EncodeOrDie(const platform::Pixels& pixels) {
  std::vector<std::uint8_t> file;
  platform::EncodePng(pixels, file);
  return file;
}

}  // namespace testfiles
