// Islands: rocky green-brown land with beaches, surf and shallows on a transparent sea, lit from
// the upper left by the night sky, with a few glowing plants. The land always covers the places
// where island cannons are set (16 px right of and below their offsets from the island's corner).
// Also the invisible core that the player rams, shared by islands and both kinds of station.
#include <algorithm>
#include <cmath>

#include "Art.h"
#include "ships_common.h"
#include "ships_structures.h"

namespace art::ships {
namespace {

constexpr int kIslandW = 170, kIslandH = 150;

// Cannon places of the three island layouts.
const Point kEmplacements[] = {{76, 91}, {48, 91}, {98, 91}, {76, 111}, {48, 66}, {98, 66}};

struct Shape {
  double cx, cy, rx, ry, tilt;
  std::uint32_t seed;
};
const Shape kShapes[] = {
    {80, 84, 70, 58, 0.15, 11}, {82, 80, 76, 54, -0.25, 23}, {78, 86, 66, 60, 0.5, 37}};

double Height(const Shape& s, double x, double y) {
  const double c = std::cos(s.tilt), n = std::sin(s.tilt);
  const double dx = x - s.cx, dy = y - s.cy;
  const double u = (dx * c + dy * n) / s.rx, v = (-dx * n + dy * c) / s.ry;
  const double dome = 1 - (u * u + v * v);
  const double noise = Fractal2(x / 22.0, y / 22.0, 0, 0, 5, s.seed) - 0.5;
  return dome * 0.9 + noise * 0.75;
}

Rgba Lerp(Rgba a, Rgba b, double t) {
  return Mix(a, b, std::clamp(t, 0.0, 1.0));
}

void DrawIsland(cairo_t* cr, int pattern, int, int w, int h) {
  const Shape& s = kShapes[pattern % 3];
  cairo_surface_t* surface = cairo_get_target(cr);
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const Rgba sand = Hex(0xc9b486), sandWet = Hex(0x8e7c58);
  const Rgba grass = Hex(0x4a7a36), jungle = Hex(0x2a5126), rock = Hex(0x5a5242),
             peak = Hex(0x7c776a);
  const Rgba shallow = Hex(0x2fb5b0), foam = Hex(0xe8fbff);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double e = Height(s, x, y);
      // Light from the upper left, from the slope of the height field.
      const double gx = Height(s, x + 1, y) - Height(s, x - 1, y);
      const double gy = Height(s, x, y + 1) - Height(s, x, y - 1);
      const double light = std::clamp(1.0 - (gx + gy) * 9.0, 0.55, 1.45);
      Rgba c{0, 0, 0, 0};
      if (e < -0.16) {
        c = {0, 0, 0, 0};
      } else if (e < 0) {
        // Shallows fading out to sea, with two lines of surf.
        const double depth = -e / 0.16;
        c = Rgba{shallow.r, shallow.g, shallow.b, 0.55 * (1 - depth)};
        const double surf1 = std::exp(-std::pow((e + 0.025) / 0.012, 2));
        const double surf2 = 0.6 * std::exp(-std::pow((e + 0.085) / 0.01, 2)) *
                             (0.5 + 0.5 * Noise2(x / 6.0, y / 6.0, 0, 0, s.seed + 5));
        const double f = std::max(surf1, surf2);
        c = Mix(c, Rgba{foam.r, foam.g, foam.b, 0.9}, f);
      } else if (e < 0.07) {
        c = Lerp(sandWet, sand, e / 0.03);
      } else {
        const double t = (e - 0.07);
        const double moss = Fractal2(x / 9.0, y / 9.0, 0, 0, 3, s.seed + 9);
        c = Lerp(grass, jungle, t / 0.3 + (moss - 0.5) * 0.8);
        if (t > 0.5) c = Lerp(c, rock, (t - 0.5) / 0.25);
        if (t > 0.8) c = Lerp(c, peak, (t - 0.8) / 0.2);
        c.r *= light;
        c.g *= light;
        c.b *= light;
        // Night: a blue cast over everything but the highlights.
        c = Mix(c, Rgba{0.12, 0.2, 0.32, 1}, 0.18);
      }
      unsigned char* px = data + y * stride + x * 4;
      const double a = std::clamp(c.a, 0.0, 1.0);
      px[3] = static_cast<unsigned char>(std::lround(a * 255));
      px[2] = static_cast<unsigned char>(std::lround(std::clamp(c.r, 0.0, 1.0) * a * 255));
      px[1] = static_cast<unsigned char>(std::lround(std::clamp(c.g, 0.0, 1.0) * a * 255));
      px[0] = static_cast<unsigned char>(std::lround(std::clamp(c.b, 0.0, 1.0) * a * 255));
    }
  }
  cairo_surface_mark_dirty(surface);
  // Trees with their shadows, and glowing plants, kept off the emplacements.
  Random rnd = Rng(s.seed * 7 + 1);
  for (int i = 0; i < 220; ++i) {
    const double x = rnd.Range(4, w - 4), y = rnd.Range(4, h - 4);
    const double e = Height(s, x, y);
    bool clear = e > 0.12 && e < 0.65;
    for (const Point& p : kEmplacements) clear = clear && std::hypot(x - p.x, y - p.y) > 14;
    if (!clear) continue;
    const double r = rnd.Range(2.2, 4.2);
    FillEllipse(cr, x + 1.8, y + 2.2, r, r * 0.8,
                {{0, Rgba{0, 0.03, 0.02, 0.45}}, {1, Rgba{0, 0, 0, 0}}});
    FillEllipse(cr, x, y, r, r,
                {{0, Rgba{0.35, 0.6, 0.3, 1}},
                 {0.7, Rgba{0.16, 0.36, 0.17, 1}},
                 {1, Rgba{0.1, 0.22, 0.12, 0.9}}});
    if (rnd.Uniform() < 0.18) Glow(cr, x, y, 3.2, Rgba{0.35, 1, 0.85, 0.8});
  }
  // Trodden earth where emplacements are dug in.
  for (const Point& p : kEmplacements) {
    FillEllipse(cr, p.x, p.y, 11, 10,
                {{0, Rgba{0.34, 0.29, 0.21, 0.45}},
                 {0.7, Rgba{0.3, 0.25, 0.18, 0.25}},
                 {1, Rgba{0.3, 0.25, 0.18, 0}}});
  }
  // A jetty with a beacon on its end.
  const double jx = s.cx + s.rx * 0.55, jy = s.cy + s.ry * 0.62;
  cairo_move_to(cr, jx - 10, jy - 8);
  cairo_line_to(cr, jx + 6, jy + 8);
  cairo_set_source_rgba(cr, 0.35, 0.3, 0.25, 1);
  cairo_set_line_width(cr, 2.6);
  cairo_stroke(cr);
  Beacon(cr, jx + 6, jy + 8, 1.2, Rgba{1, 0.83, 0.3, 1});
  Crisp(cr, 6);
}

// Invisible core: only its texels matter, solid over the island's heart, a station's keep and a
// mega-station's citadel (each places it at its own offset).
void DrawCore(cairo_t* cr, int, int, int w, int h) {
  EllipsePath(cr, w / 2.0 - 5, h / 2.0 + 7, w / 2.0 - 25, h / 2.0 - 25);
  cairo_set_source_rgba(cr, 0.9, 0.3, 0.2, 0.3);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 1, 0.4, 0.3, 0.8);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

const Registrar kIsland{Picture{Archive::Play, "ostrovbok", kIslandW, kIslandH, 3, DrawIsland}};
const Registrar kCore{Picture{Archive::Play, "islandround", kIslandW, kIslandH, 1, DrawCore}};

}  // namespace
}  // namespace art::ships
