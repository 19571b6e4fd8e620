// PNG writing for the archives: colour type chosen from the texels, then every combination of
// a few filters and strategies tried, the shortest kept.
#include "oilpack/PngCompact.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <unordered_map>

namespace oil {

namespace {

// How texels become samples: ChooseLayout fills it once, then Rows and Encode both follow it, so
// the bytes in the rows agree with the colour type in the file's header.
struct Layout {
  int colorType = PNG_COLOR_TYPE_RGB_ALPHA;
  int channels = 4;
  std::vector<png_color> palette;
  std::vector<png_byte> alphas;                  // tRNS: one per palette entry, leading ones
  std::unordered_map<std::uint32_t, int> index;  // texel -> palette entry
};

// One pass gathers three facts: whether every texel is opaque, whether every one is grey, and
// which distinct texels occur. A palette is preferred whenever the distinct texels fit in 256
// entries; otherwise the layout drops whatever channels carry nothing, with RGBA as the fallback.
Layout ChooseLayout(const platform::Pixels& pixels) {
  bool opaque = true, grey = true;
  std::unordered_map<std::uint32_t, int> colours;
  for (const std::uint32_t t : pixels.texels) {
    const std::uint32_t a = t >> 24, r = (t >> 16) & 255, g = (t >> 8) & 255, b = t & 255;
    opaque = opaque && a == 255;
    grey = grey && r == g && g == b;
    // Collecting stops at 257 entries, enough to rule out a palette without storing every colour
    // of a photo-like picture.
    if (colours.size() <= 256) colours.emplace(t, 0);
  }
  Layout layout;
  if (colours.size() <= 256) {
    // Entries with alpha first, so that the transparency chunk stops where they end.
    std::vector<std::uint32_t> entries;
    for (const auto& entry : colours) entries.push_back(entry.first);
    // Ties within each group go by texel value, so the palette doesn't depend on the hash map's
    // iteration order and the same picture gives the same file.
    std::sort(entries.begin(), entries.end(), [](std::uint32_t x, std::uint32_t y) {
      const bool xo = (x >> 24) == 255, yo = (y >> 24) == 255;
      return xo != yo ? yo : x < y;
    });
    layout.colorType = PNG_COLOR_TYPE_PALETTE;
    layout.channels = 1;
    for (const std::uint32_t t : entries) {
      layout.index[t] = static_cast<int>(layout.palette.size());
      layout.palette.push_back({static_cast<png_byte>((t >> 16) & 255),
                                static_cast<png_byte>((t >> 8) & 255),
                                static_cast<png_byte>(t & 255)});
      // Entries past the end of this list count as opaque in PNG. Texels 0x00000000, 0x80FF0000
      // and 0xFFFFFFFF give three palette entries but only the alphas 0 and 128.
      if ((t >> 24) != 255) layout.alphas.push_back(static_cast<png_byte>(t >> 24));
    }
  } else if (grey) {
    layout.colorType = opaque ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_GRAY_ALPHA;
    layout.channels = opaque ? 1 : 2;
  } else if (opaque) {
    layout.colorType = PNG_COLOR_TYPE_RGB;
    layout.channels = 3;
  }
  return layout;
}

// Needs the layout made from these same pixels: the palette lookup throws for a texel that the
// index lacks.
std::vector<std::vector<png_byte>> Rows(const platform::Pixels& pixels, const Layout& layout) {
  std::vector<std::vector<png_byte>> rows(static_cast<std::size_t>(pixels.height));
  for (int y = 0; y < pixels.height; ++y) {
    std::vector<png_byte>& row = rows[static_cast<std::size_t>(y)];
    row.reserve(static_cast<std::size_t>(pixels.width) * layout.channels);
    for (int x = 0; x < pixels.width; ++x) {
      const std::uint32_t t = pixels.texels[static_cast<std::size_t>(y) * pixels.width + x];
      const png_byte a = t >> 24, r = (t >> 16) & 255, g = (t >> 8) & 255, b = t & 255;
      switch (layout.colorType) {
        case PNG_COLOR_TYPE_PALETTE:
          row.push_back(static_cast<png_byte>(layout.index.at(t)));
          break;
        case PNG_COLOR_TYPE_GRAY:
          row.push_back(r);
          break;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
          row.insert(row.end(), {r, a});
          break;
        case PNG_COLOR_TYPE_RGB:
          row.insert(row.end(), {r, g, b});
          break;
        default:
          row.insert(row.end(), {r, g, b, a});
      }
    }
  }
  return rows;
}

// The io pointer is the vector that Encode handed to png_set_write_fn; libpng calls this
// repeatedly as it produces output.
void Append(png_structp png, png_bytep data, png_size_t size) {
  auto* file = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  file->insert(file->end(), data, data + size);
}

// Memory needs no flushing, but a null callback would let libpng fall back on its own, which takes
// the io pointer for a FILE.
void Flush(png_structp) {}

bool Encode(const platform::Pixels& pixels, const Layout& layout,
            std::vector<std::vector<png_byte>>& rows, int filters, int strategy,
            std::vector<std::uint8_t>& file) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here, so this branch serves both a failed info struct
  // and any later failure. The file may then hold a partial PNG, which the caller must discard.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_set_write_fn(png, &file, Append, Flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.width),
               static_cast<png_uint_32>(pixels.height), 8, layout.colorType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (layout.colorType == PNG_COLOR_TYPE_PALETTE) {
    png_set_PLTE(png, info, layout.palette.data(), static_cast<int>(layout.palette.size()));
    if (!layout.alphas.empty()) {
      png_set_tRNS(png, info, layout.alphas.data(), static_cast<int>(layout.alphas.size()),
                   nullptr);
    }
  }
  png_set_compression_level(png, Z_BEST_COMPRESSION);
  png_set_compression_mem_level(png, 9);
  png_set_compression_strategy(png, strategy);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
  // libpng keeps only these pointers, so they and the rows must outlive png_write_png.
  std::vector<png_bytep> pointers;
  for (auto& row : rows) pointers.push_back(row.data());
  png_set_rows(png, info, pointers.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

// The rows depend on the layout alone, so they are built once and shared by all six tries. A
// failed try is skipped, and a tie keeps the earlier one.
std::vector<std::uint8_t> CompactPng(const platform::Pixels& pixels) {
  if (pixels.width <= 0 || pixels.height <= 0) return {};
  const Layout layout = ChooseLayout(pixels);
  std::vector<std::vector<png_byte>> rows = Rows(pixels, layout);
  std::vector<std::uint8_t> best;
  // The first and last masks force a single filter on every row, while PNG_ALL_FILTERS lets libpng
  // choose row by row. Its choice is a heuristic, so none of the three is sure to win.
  for (const int filters : {PNG_FILTER_NONE, PNG_ALL_FILTERS, PNG_FILTER_PAETH}) {
    for (const int strategy : {Z_DEFAULT_STRATEGY, Z_FILTERED}) {
      std::vector<std::uint8_t> file;
      if (Encode(pixels, layout, rows, filters, strategy, file) &&
          (best.empty() || file.size() < best.size())) {
        best = std::move(file);
      }
    }
  }
  return best;
}

}  // namespace oil
