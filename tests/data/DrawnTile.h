// One pattern of a generated picture drawn into a surface of its own, read texel by texel: what
// the picture checks look at.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "Art.h"

namespace testart {

struct DrawnTile {
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> s{nullptr,
                                                                       cairo_surface_destroy};
  int width = 0, height = 0;

  // Premultiplied 0xAARRGGBB as cairo keeps it; 0 outside the tile.
  std::uint32_t Texel(int x, int y) const {
    if (!s || x < 0 || y < 0 || x >= width || y >= height) return 0;
    const unsigned char* data = cairo_image_surface_get_data(s.get());
    return reinterpret_cast<const std::uint32_t*>(data +
                                                  y * cairo_image_surface_get_stride(s.get()))[x];
  }
  unsigned Alpha(int x, int y) const { return Texel(x, y) >> 24; }
  // Highest alpha in the box of half-size r around (x, y).
  unsigned MaxAlphaNear(double x, double y, int r) const {
    unsigned best = 0;
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        best = std::max(best, Alpha(static_cast<int>(x) + dx, static_cast<int>(y) + dy));
    return best;
  }
  // Luminance 0..1 of the straight colour of texel (x, y); 0 where it is transparent.
  double Luminance(int x, int y) const {
    const std::uint32_t t = Texel(x, y);
    const unsigned a = t >> 24;
    if (a == 0) return 0;
    const double r = ((t >> 16) & 0xFF) * 255.0 / a, g = ((t >> 8) & 0xFF) * 255.0 / a,
                 b = (t & 0xFF) * 255.0 / a;
    return (0.3 * r + 0.59 * g + 0.11 * b) / 255.0;
  }
  // Sum of absolute channel differences (premultiplied) between two texels.
  static int Distance(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int shift = 0; shift < 32; shift += 8)
      d += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    return d;
  }
};

inline DrawnTile DrawTile(const art::Picture& p, int pattern) {
  DrawnTile t;
  t.width = p.tileWidth;
  t.height = p.tileHeight;
  t.s.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.tileWidth, p.tileHeight));
  cairo_t* cr = cairo_create(t.s.get());
  p.draw(cr, pattern, p.patterns, p.tileWidth, p.tileHeight);
  cairo_destroy(cr);
  cairo_surface_flush(t.s.get());
  return t;
}

}  // namespace testart
