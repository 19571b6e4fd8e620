// Planets of the sky: "planets1" (four large worlds: banded gas giants, one ringed) and
// "planets2" (eight smaller worlds: cratered moons, a small giant, an ocean world, lava and ice),
// which is also the drifting planet of the menus. The game darkens them to 150/255, so they are
// drawn bright and saturated; each sits centred in its square tile, lit from the upper left.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Art.h"
#include "fx_paint.h"

namespace art {
namespace {

using fx::Canvas;
using fx::Clamp01;
using fx::Mix;
using fx::MixColor;
using fx::Ramp;
using fx::SmoothStep;

// Renders planets as shaded spheres, one pixel at a time, from tables of World descriptions. The
// draw callbacks pick an entry by pattern number and pass it to DrawWorld, which layers the halo,
// the back half of the rings, the sphere and the front half of the rings. For each sphere pixel
// SurfaceColor supplies the unlit colour and a brightness bump, and DrawWorld adds light,
// atmosphere and glint. Noise, craters and rings are all seeded from the World, so a description
// gives the same picture each time.
constexpr int kLargeTile = 256;
constexpr int kSmallTile = 192;

// Light direction (towards the light), unit length.
constexpr double kLx = -0.55, kLy = -0.45, kLz = 0.70;

// Selects the branch in SurfaceColor. Rock and Ice share one and differ by palette and by the
// glint that DrawWorld adds to Ice.
enum class Surface { Bands, Rock, Ocean, Lava, Ice };

// All three values are angles in radians on the unit sphere.
struct Crater {
  double lon, lat, radius;
};

// The tables fill this by position, so a field inserted or moved here shifts the values after it
// in the entries.
struct World {
  Surface surface;
  Ramp palette;
  std::uint32_t seed;
  double bandCount = 9;      // bands of a giant
  double turbulence = 0.15;  // swirl of the bands
  // Zero alpha switches off both the halo behind the disc and the tinted rim on it.
  Rgba atmosphere{0, 0, 0, 0};
  // Only Rock and Ice surfaces show them.
  int craters = 0;
  double rings = 0;  // ring outer radius in planet radii, 0 = none
  Rgba ringColor{0, 0, 0, 0};
  double tiltDeg = 0;  // axis tilt of bands and rings
};

// Surface colour at longitude/latitude (radians) and the sphere point (px, py, pz).
Rgba SurfaceColor(const World& w, double lon, double lat, double px, double py, double pz,
                  const std::vector<Crater>& craters, double& bump) {
  bump = 0;
  const std::uint32_t s = w.seed;
  switch (w.surface) {
    case Surface::Bands: {
      const double swirl = fx::Fractal3(px * 2.2, py * 5.0, pz * 2.2, 4, s) - 0.5;
      // Maps latitude from pole to pole onto 0 to bandCount, so the equator of a 14-band world is
      // at 7 before the swirl shifts it.
      const double v = (lat / M_PI + 0.5) * w.bandCount + swirl * w.turbulence * w.bandCount;
      // One unit of v is half a sine cycle, so bandCount counts light and dark bands together. The
      // inner sine makes their widths uneven.
      const double band = 0.5 + 0.5 * std::sin(v * M_PI * 2 * 0.5 + std::sin(v * 1.7) * 0.8);
      const double detail = fx::Fractal3(px * 6, py * 14, pz * 6, 3, s + 7);
      return w.palette.At(Clamp01(band * 0.8 + detail * 0.25));
    }
    case Surface::Rock:
    case Surface::Ice: {
      const double n = fx::Fractal3(px * 3, py * 3, pz * 3, 5, s);
      Rgba c = w.palette.At(Clamp01((n - 0.25) * 1.8));
      // Craters: a darker floor, a bright raised rim; bump tilts the lighting.
      for (const Crater& k : craters) {
        // Wraps the difference to the short way round: longitudes 3.1 and -3.1 are about 0.08
        // apart, not 6.2.
        const double dlon = std::remainder(lon - k.lon, 2 * M_PI);
        // Distance in crater radii; the cosine accounts for meridians drawing together towards the
        // poles. Beyond 1.25 the rim has faded to nothing, so the crater can be skipped.
        const double d = std::hypot(dlon * std::cos(lat), lat - k.lat) / k.radius;
        if (d < 1.25) {
          const double floor = 1 - SmoothStep(0.7, 0.95, d);
          const double rim = SmoothStep(0.75, 0.97, d) * (1 - SmoothStep(0.97, 1.25, d));
          c = MixColor(c, MixColor(c, Rgba{0, 0, 0, 1}, 0.3), floor * 0.8);
          c = MixColor(c, Rgba{1, 1, 1, 1}, rim * 0.12);
          // Overlapping craters add up. One rim raises the value by up to 0.5 and a floor lowers
          // it by 0.2.
          bump += (rim - floor * 0.4) * 0.5;
        }
      }
      return c;
    }
    case Surface::Ocean: {
      const double n = fx::Fractal3(px * 2.5, py * 2.5, pz * 2.5, 5, s);
      const double cloud = fx::Fractal3(px * 4 + 9, py * 7, pz * 4, 4, s + 3);
      // Noise above 0.55 is land, shading from green to tan; below it the water gets lighter
      // towards the shore. The palette is not used here.
      Rgba c = n > 0.55 ? MixColor(Hex(0x3f7a3a), Hex(0xa08a5a), SmoothStep(0.6, 0.75, n))
                        : MixColor(Hex(0x0c3a7a), Hex(0x1d6fb0), SmoothStep(0.3, 0.55, n));
      // Ice begins at 75% of the way to the pole, 67.5 degrees, and is full at 85.5. Clouds are
      // mixed in afterwards and so cover it too.
      const double polar = SmoothStep(0.75, 0.95, std::fabs(lat) / (M_PI / 2));
      c = MixColor(c, Hex(0xeef4ff), polar);
      return MixColor(c, Hex(0xffffff), SmoothStep(0.52, 0.72, cloud) * 0.85);
    }
    case Surface::Lava: {
      const double n = fx::Fractal3(px * 3, py * 3, pz * 3, 5, s);
      // Folds the noise so that its middle value 0.5 becomes a ridge of 1. The eighth power then
      // thins the ridges to lines: 0.9 leaves 0.43 but 0.7 only 0.06.
      const double crack = 1 - std::fabs(2 * fx::Fractal3(px * 5, py * 5, pz * 5, 3, s + 1) - 1);
      Rgba c = w.palette.At(Clamp01(n));
      return MixColor(c, Hex(0xff7a1a), std::pow(crack, 8.0));
    }
  }
  return {1, 0, 1, 1};
}

void DrawRings(cairo_t* cr, double cx, double cy, double r, const World& w, bool front) {
  // Front half only when `front`; the back half is drawn before the planet.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, w.tiltDeg * M_PI / 180);
  // The clip is set after the rotation, so the split follows the ring's own long axis; the lower
  // half is the front.
  cairo_rectangle(cr, -r * 3, front ? 0 : -r * 3, r * 6, r * 3);
  cairo_clip(cr);
  cairo_scale(cr, 1, 0.28);
  // Both passes restart from the same seed, so every ringlet has the same opacity in front and
  // behind and the halves join.
  Random rnd(w.seed);
  for (double rr = 1.3; rr < w.rings; rr += 0.012) {
    const double a =
        w.ringColor.a * (0.35 + 0.65 * rnd.Uniform()) * (rr > 1.75 && rr < 1.82 ? 0.15 : 1.0);
    cairo_set_source_rgba(cr, w.ringColor.r, w.ringColor.g, w.ringColor.b, a);
    // Slightly wider than the 0.012 step, so neighbouring ringlets overlap and leave no gaps.
    cairo_set_line_width(cr, r * 0.014);
    cairo_arc(cr, 0, 0, r * rr, 0, 2 * M_PI);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void DrawWorld(cairo_t* cr, int size, const World& w) {
  const double cx = size / 2.0, cy = size / 2.0;
  // Rings shrink the planet so that they fit the tile: 256 pixels with rings of 2.05 give a radius
  // of about 61, against 116 without.
  const double r = w.rings > 0 ? size / 2.0 / (w.rings + 0.05) : size / 2.0 - 12;
  std::vector<Crater> craters;
  Random rnd(w.seed * 7 + 1);
  for (int i = 0; i < w.craters; ++i) {
    const double big = rnd.Uniform();
    // The arcsine spreads craters evenly by area instead of crowding them at the poles, and stops
    // near 72 degrees. Cubing favours small ones: 0.5 gives a radius of 0.085, 1 gives 0.33.
    craters.push_back(
        {rnd.Range(-M_PI, M_PI), std::asin(rnd.Range(-0.95, 0.95)), 0.05 + 0.28 * big * big * big});
  }
  // Atmosphere halo behind the disc.
  if (w.atmosphere.a > 0) {
    // Starts inside the disc, at 0.9 r, so no gap shows under its softened edge.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r * 0.9, cx, cy, r * 1.12);
    cairo_pattern_add_color_stop_rgba(p, 0, w.atmosphere.r, w.atmosphere.g, w.atmosphere.b,
                                      w.atmosphere.a);
    cairo_pattern_add_color_stop_rgba(p, 1, w.atmosphere.r, w.atmosphere.g, w.atmosphere.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r * 1.12, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  if (w.rings > 0) DrawRings(cr, cx, cy, r, w, false);
  Canvas c(size, size);
  const double tilt = w.tiltDeg * M_PI / 180;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double dx = (x + 0.5 - cx) / r, dy = (y + 0.5 - cy) / r;
      const double d2 = dx * dx + dy * dy;
      // Pixels off the sphere stay unpainted, and the square root below never gets a negative
      // value.
      if (d2 >= 1.0) continue;
      const double dz = std::sqrt(1 - d2);
      // Body coordinates: undo the axis tilt so bands and rings share it.
      const double bx = dx * std::cos(tilt) + dy * std::sin(tilt);
      const double by = -dx * std::sin(tilt) + dy * std::cos(tilt);
      const double lon = std::atan2(bx, dz), lat = std::asin(std::clamp(by, -1.0, 1.0));
      double bump = 0;
      Rgba col = SurfaceColor(w, lon, lat, bx, by, dz, craters, bump);
      // Uses the untilted dx and dy, so tilting a planet turns its bands but not the light.
      double light = dx * kLx + dy * kLy + dz * kLz + bump * 0.25;
      const double lit = SmoothStep(-0.15, 0.55, light);
      const double limb = 0.75 + 0.25 * dz;
      // The night side keeps a tenth of the surface colour instead of going black.
      Rgba shaded = MixColor(MixColor(col, Hex(0x05070c), 0.9), col, lit);
      shaded.r *= limb;
      shaded.g *= limb;
      shaded.b *= limb;
      if (w.surface == Surface::Lava) {
        // Glowing cracks show on the night side too.
        const double glow = Clamp01((col.r - col.b) - 0.6) * (1 - lit);
        shaded = MixColor(shaded, Hex(0xff6a10), glow * 0.9);
      }
      if (w.atmosphere.a > 0) {
        // The cube confines the tint to the edge: dz = 0.5 gives 0.125, dz = 0.1 gives 0.73. The
        // second factor fades it on the night side.
        const double rim = std::pow(1 - dz, 3.0) * SmoothStep(-0.3, 0.4, light);
        shaded = MixColor(shaded, w.atmosphere, Clamp01(rim * 1.4));
      }
      // A soft specular glint on ice and ocean.
      if (w.surface == Surface::Ice || w.surface == Surface::Ocean) {
        // Halfway vector between the light and a viewer straight ahead; the glint peaks where the
        // surface faces it.
        const double hz = kLz + 1, hx = kLx, hy = kLy;
        const double hn = std::sqrt(hx * hx + hy * hy + hz * hz);
        const double spec = std::pow(Clamp01((dx * hx + dy * hy + dz * hz) / hn), 40.0);
        shaded = MixColor(shaded, Rgba{1, 1, 1, 1}, spec * 0.5);
      }
      // Anti-aliased edge.
      shaded.a = Clamp01((1 - std::sqrt(d2)) * r * 1.2);
      // Alpha is set just before this, after all colour mixing, and falls from 1 to 0 over the
      // last 0.83 pixel of the radius.
      c.Set(x, y, shaded);
    }
  }
  c.PaintTo(cr);
  if (w.rings > 0) DrawRings(cr, cx, cy, r, w, true);
}

// Zeros such as the crater count are there to reach later fields by position.
std::vector<World> LargeWorlds() {
  return {
      World{
          Surface::Bands,
          Ramp{{0, Hex(0x8a4a22)}, {0.35, Hex(0xd89a5a)}, {0.6, Hex(0xf2dcb0)}, {1, Hex(0xb86a3a)}},
          101, 11, 0.13, Hex(0xffd9a0, 0.5)},
      World{
          Surface::Bands,
          Ramp{{0, Hex(0x1b3f8a)}, {0.4, Hex(0x3f86d6)}, {0.75, Hex(0x9fd8f0)}, {1, Hex(0xe6f6ff)}},
          102, 7, 0.12, Hex(0x8fd0ff, 0.55)},
      World{
          Surface::Bands,
          Ramp{{0, Hex(0x9a7a4a)}, {0.4, Hex(0xd8c08a)}, {0.7, Hex(0xf4e8c4)}, {1, Hex(0xc0a070)}},
          103, 14, 0.08, Hex(0xfff0c0, 0.35), 0, 2.05, Hex(0xe0d0a8, 0.55), -18},
      World{
          Surface::Bands,
          Ramp{
              {0, Hex(0x4a1e6a)}, {0.35, Hex(0x9a4ab0)}, {0.65, Hex(0xe08ac0)}, {1, Hex(0xffd0e8)}},
          104,
          9,
          0.18,
          Hex(0xff9ad8, 0.5),
          0,
          0,
          {},
          12},
  };
}

std::vector<World> SmallWorlds() {
  return {
      World{Surface::Rock, Ramp{{0, Hex(0x55575c)}, {0.5, Hex(0x9a9ca2)}, {1, Hex(0xd4d6da)}}, 201,
            0, 0, Rgba{0, 0, 0, 0}, 26},
      World{
          Surface::Bands,
          Ramp{{0, Hex(0x2a6a5a)}, {0.45, Hex(0x5ab8a0)}, {0.8, Hex(0xc0f0e0)}, {1, Hex(0xf0fff8)}},
          202, 8, 0.2, Hex(0x9affe0, 0.5), 0, 1.9, Hex(0xb0e8e0, 0.45), 22},
      World{Surface::Ocean, Ramp{{0, Hex(0)}, {1, Hex(0)}}, 203, 0, 0, Hex(0x7ac8ff, 0.7)},
      World{Surface::Rock, Ramp{{0, Hex(0x5a2a18)}, {0.5, Hex(0xb05a30)}, {1, Hex(0xe8a070)}}, 204,
            0, 0, Hex(0xffa070, 0.35), 18},
      World{
          Surface::Lava,
          Ramp{{0, Hex(0x1a0c08)}, {0.5, Hex(0x3a1a10)}, {0.8, Hex(0x6a2a14)}, {1, Hex(0x9a3a18)}},
          205, 0, 0, Hex(0xff7030, 0.45)},
      World{Surface::Ice, Ramp{{0, Hex(0x7aa0c8)}, {0.5, Hex(0xc0dcf0)}, {1, Hex(0xf4fbff)}}, 206,
            0, 0, Hex(0xc8ecff, 0.5), 12},
      World{
          Surface::Bands,
          Ramp{{0, Hex(0x7a1a1a)}, {0.4, Hex(0xc84a2a)}, {0.75, Hex(0xf0a060)}, {1, Hex(0xffe0b0)}},
          207,
          6,
          0.35,
          Hex(0xffa080, 0.45),
          0,
          0,
          {},
          -8},
      World{Surface::Rock, Ramp{{0, Hex(0x4a4030)}, {0.5, Hex(0x8a7a5a)}, {1, Hex(0xc8b890)}}, 208,
            0, 0, Rgba{0, 0, 0, 0}, 34},
  };
}

void DrawLarge(cairo_t* cr, int pattern, int, int w, int) {
  // Built on the first call and then reused; the modulo wraps pattern numbers past the end of the
  // table.
  static const std::vector<World> worlds = LargeWorlds();
  DrawWorld(cr, w, worlds[pattern % worlds.size()]);
}

void DrawSmall(cairo_t* cr, int pattern, int, int w, int) {
  static const std::vector<World> worlds = SmallWorlds();
  DrawWorld(cr, w, worlds[pattern % worlds.size()]);
}

const Registrar kLarge{Picture{Archive::Play, "planets1", kLargeTile, kLargeTile, 4, DrawLarge}};
// The 8 matches the entries in SmallWorlds, as the 4 above matches LargeWorlds; change them
// together.
const Registrar kSmall{Picture{Archive::Play, "planets2", kSmallTile, kSmallTile, 8, DrawSmall},
                       Archive::Menu};

}  // namespace
}  // namespace art
