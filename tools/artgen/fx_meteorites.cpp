// Meteorites and their flame trails. "meteorit", "firemeteorit" and "icemeteorit" are small
// bodies ray-marched per pixel and turned one tenth of a revolution per pattern, so the ten
// patterns loop as a tumble. "fireshleif" and "iceshleif" are the trails the game hangs above
// the fire and ice meteorites: the game pins each trail's bottom centre to the meteorite's
// centre (trail tile width = meteorite width − 2 × its sideways offset, height = its upward
// offset + half the meteorite), and the 16 patterns stream upward in a seamless loop.
#include <algorithm>
#include <cmath>
#include <functional>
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

constexpr int kRock = 64;
constexpr int kPatterns = 10;
constexpr int kTrailPatterns = 16;
// The fire trail hangs 120 px above the meteorite's corner, the ice trail 80 px and 12 px in.
constexpr int kFireTrailW = kRock, kFireTrailH = 120 + kRock / 2;
constexpr int kIceTrailW = kRock - 24, kIceTrailH = 80 + kRock / 2;

struct Vec {
  double x, y, z;
};
Vec operator+(Vec a, Vec b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator*(Vec a, double s) {
  return {a.x * s, a.y * s, a.z * s};
}
double Dot(Vec a, Vec b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
double Length(Vec a) {
  return std::sqrt(Dot(a, a));
}
Vec Normalize(Vec a) {
  return a * (1.0 / Length(a));
}

const Vec kLight = Normalize({-0.6, -0.65, 0.5});

enum class Kind { Plain, Fire, Ice };

struct Body {
  Kind kind;
  std::uint32_t seed;
  Vec axis;
  std::vector<Vec> craters;  // unit directions in body space; radius in the length
  std::vector<Vec> facets;   // ice: plane normals scaled by their distance
};

Body MakeBody(Kind kind, std::uint32_t seed, Vec axis) {
  Body b{kind, seed, Normalize(axis), {}, {}};
  Random rnd(seed);
  auto direction = [&] {
    const double z = rnd.Range(-1, 1), a = rnd.Range(0, 2 * M_PI);
    const double s = std::sqrt(1 - z * z);
    return Vec{s * std::cos(a), s * std::sin(a), z};
  };
  for (int i = 0; i < 9; ++i) b.craters.push_back(direction() * rnd.Range(0.18, 0.42));
  for (int i = 0; i < 18; ++i) b.facets.push_back(direction() * rnd.Range(0.5, 0.64));
  return b;
}

// Signed distance estimate of the body at body-space point p (about 0.8 units of radius).
double Shape(const Body& b, Vec p) {
  if (b.kind == Kind::Ice) {
    double d = -1e9;
    for (const Vec& f : b.facets) {
      const double dist = Length(f);
      d = std::max(d, Dot(p, f * (1 / dist)) - dist);
    }
    return d;
  }
  // A lumpy potato with bowl craters.
  const Vec q{p.x / 1.18, p.y, p.z / 0.92};
  const double r = Length(q);
  const Vec dir = q * (1 / std::max(r, 1e-6));
  double surface =
      0.62 + 0.3 * (fx::Fractal3(dir.x * 1.4 + 3, dir.y * 1.4, dir.z * 1.4, 3, b.seed) - 0.5);
  for (const Vec& c : b.craters) {
    const double size = Length(c);
    const double d = Length(dir + c * (-1 / size)) / size;
    if (d < 1.3) {
      surface -= 0.07 * size * 3 * (1 - SmoothStep(0.0, 1.0, d));
      surface += 0.03 * size * 3 * std::exp(-std::pow((d - 1.0) / 0.18, 2));
    }
  }
  return (r - surface) * 0.7;
}

Rgba Shade(const Body& b, Vec p, Vec n) {
  const double diffuse = std::max(0.0, Dot(n, kLight));
  const double fres = std::pow(1 - std::max(0.0, n.z), 2.0);
  switch (b.kind) {
    case Kind::Plain: {
      const double t = fx::Fractal3(p.x * 5, p.y * 5, p.z * 5, 4, b.seed + 9);
      Rgba c = MixColor(Hex(0x6a5a4c), Hex(0xb8a690), SmoothStep(0.3, 0.7, t));
      const double light = 0.2 + 1.05 * diffuse;
      c = {c.r * light, c.g * light, c.b * light, 1};
      return MixColor(c, Hex(0x8aa8c8), fres * 0.18);
    }
    case Kind::Fire: {
      const double t = fx::Fractal3(p.x * 5, p.y * 5, p.z * 5, 4, b.seed + 9);
      Rgba c = MixColor(Hex(0x2e2420), Hex(0x6a5040), SmoothStep(0.3, 0.7, t));
      const double light = 0.12 + 0.8 * diffuse;
      c = {c.r * light, c.g * light, c.b * light, 1};
      // Glowing veins, hottest on the leading (lower) face.
      const double v =
          1 - std::fabs(2 * fx::Fractal3(p.x * 3.5, p.y * 3.5, p.z * 3.5, 3, b.seed + 17) - 1);
      const Vec world = n;
      const double lead = SmoothStep(-0.2, 0.9, world.y);
      const double vein = std::pow(v, 7.0) * (0.6 + 0.6 * lead);
      c = MixColor(c, Hex(0xff6a12), Clamp01(vein * 1.4));
      c = MixColor(c, Hex(0xffd060), Clamp01(std::pow(v, 16.0) * 1.5 * lead));
      return MixColor(c, Hex(0xff5a10), Clamp01(lead * fres * 0.8));
    }
    case Kind::Ice: {
      const double frost = fx::Fractal3(p.x * 7, p.y * 7, p.z * 7, 3, b.seed + 9);
      Rgba c = MixColor(Hex(0x24508e), Hex(0xbfe4ff), Clamp01(0.1 + diffuse * 1.0));
      c = MixColor(c, Hex(0xeaf6ff), SmoothStep(0.55, 0.8, frost) * 0.5);
      const Vec h = Normalize(kLight + Vec{0, 0, 1});
      const double spec = std::pow(std::max(0.0, Dot(n, h)), 60.0);
      c = MixColor(c, Hex(0xffffff), Clamp01(spec * 1.2 + fres * 0.35));
      return c;
    }
  }
  return {1, 0, 1, 1};
}

void DrawBody(cairo_t* cr, const Body& b, int pattern, int patterns, int size) {
  const double angle = 2 * M_PI * pattern / patterns;
  const double half = size / 2.0;
  const double scale = 1.0 / (half * 1.12);  // pixels to body units
  if (b.kind == Kind::Fire) Glow(cr, half, half + 2, half, Rgba{1.0, 0.45, 0.08, 0.55});
  if (b.kind == Kind::Ice) Glow(cr, half, half, half * 0.95, Rgba{0.55, 0.8, 1.0, 0.3});
  auto field = [&](Vec p) {
    fx::Rotate(p.x, p.y, p.z, b.axis.x, b.axis.y, b.axis.z, -angle);
    return Shape(b, p);
  };
  Canvas c(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double px = (x + 0.5 - half) * scale, py = (y + 0.5 - half) * scale;
      if (px * px + py * py > 0.81) continue;
      // March from the front of the bounding sphere toward the back.
      double z = std::sqrt(0.81 - px * px - py * py);
      double minD = 1e9;
      bool hit = false;
      for (int step = 0; step < 48 && z > -1.0; ++step) {
        const double d = field({px, py, z});
        minD = std::min(minD, d);
        if (d < 0.002) {
          hit = true;
          break;
        }
        z -= std::max(d, 0.01);
      }
      // Silhouette pixels get partial cover from how near the ray passed.
      const double cover = hit ? 1.0 : Clamp01(1.0 - minD / scale * 1.4);
      if (cover <= 0) continue;
      const Vec p{px, py, z};
      const double e = 0.01;
      Vec n{field({px + e, py, z}) - field({px - e, py, z}),
            field({px, py + e, z}) - field({px, py - e, z}),
            field({px, py, z + e}) - field({px, py, z - e})};
      n = Normalize(n);
      Vec body = p;
      fx::Rotate(body.x, body.y, body.z, b.axis.x, b.axis.y, b.axis.z, -angle);
      Rgba col = Shade(b, body, n);
      col.a = cover;
      c.Set(x, y, col);
    }
  }
  c.PaintTo(cr);
  fx::ClearFaint(cr, 10);
}

const Body& PlainBody() {
  static const Body b = MakeBody(Kind::Plain, 601, {0.3, 1, 0.4});
  return b;
}
const Body& FireBody() {
  static const Body b = MakeBody(Kind::Fire, 602, {1, 0.4, 0.3});
  return b;
}
const Body& IceBody() {
  static const Body b = MakeBody(Kind::Ice, 603, {0.5, 0.8, -0.4});
  return b;
}

// A flame streaming upward from the bottom centre; `t` is the loop phase in [0, 1).
void DrawFlame(cairo_t* cr, int w, int h, double t, const Ramp& ramp, double baseWidth,
               std::uint32_t seed, double heat) {
  Canvas c(w, h);
  for (int y = 0; y < h; ++y) {
    const double v = 1.0 - (y + 0.5) / h;  // 0 at the meteorite, 1 at the tip
    for (int x = 0; x < w; ++x) {
      const double u = (x + 0.5) / w * 2 - 1;
      // Noise scrolls one period per loop so pattern 15 leads back into pattern 0.
      const double n = Fractal2((x + 0.5) / w * 3, ((y + 0.5) / h + t) * 4, 3, 4, 4, seed);
      const double m = Fractal2((x + 0.5) / w * 6, ((y + 0.5) / h + t) * 8, 6, 8, 2, seed + 1);
      const double halfWidth = baseWidth * std::pow(1 - v, 0.7) * (0.6 + 0.8 * n);
      const double across =
          1 - SmoothStep(halfWidth * 0.35, halfWidth, std::fabs(u + (n - 0.5) * 0.3));
      const double along = 1 - SmoothStep(0.35 + 0.4 * n, 1.0, v);
      // Tongues: the flame breaks into separate licks toward its tip.
      const double licks = 1 - SmoothStep(0.3, 0.9, v) * SmoothStep(0.55, 0.3, m);
      const double fire = across * along * licks * (0.4 + 0.7 * m) * (heat - v * 0.55);
      if (fire <= 0.01) continue;
      c.Set(x, y, ramp.At(Clamp01(fire)));
    }
  }
  c.PaintTo(cr);
}

void DrawFireTrail(cairo_t* cr, int pattern, int patterns, int w, int h) {
  static const Ramp ramp{{0, Rgba{0.5, 0.05, 0.0, 0}},
                         {0.2, Rgba{0.75, 0.12, 0.02, 0.45}},
                         {0.5, Rgba{1.0, 0.38, 0.05, 0.8}},
                         {0.8, Rgba{1.0, 0.7, 0.2, 0.95}},
                         {1, Rgba{1.0, 0.95, 0.7, 1}}};
  DrawFlame(cr, w, h, static_cast<double>(pattern) / patterns, ramp, 0.8, 611, 1.0);
}

void DrawIceTrail(cairo_t* cr, int pattern, int patterns, int w, int h) {
  static const Ramp ramp{{0, Rgba{0.3, 0.55, 0.95, 0}},
                         {0.3, Rgba{0.4, 0.65, 1.0, 0.25}},
                         {0.65, Rgba{0.65, 0.85, 1.0, 0.55}},
                         {1, Rgba{0.95, 1.0, 1.0, 0.9}}};
  const double t = static_cast<double>(pattern) / patterns;
  DrawFlame(cr, w, h, t, ramp, 0.85, 621, 0.8);
  // Ice crystals shed by the meteorite drift up the trail and wrap round with the loop.
  Random rnd(622);
  for (int i = 0; i < 16; ++i) {
    const double x0 = rnd.Range(0.25, 0.75) * w, y0 = rnd.Range(0, 1);
    const double y = std::fmod(y0 + t, 1.0);
    const double yy = h * (1 - y);
    const double fade = SmoothStep(0, 0.15, y) * (1 - SmoothStep(0.6, 1.0, y));
    fx::Star(cr, x0 + (rnd.Uniform() - 0.5) * w * 0.5 * y, yy, 0.9,
             Rgba{0.85, 0.95, 1.0, 0.9 * fade}, 3.0 * fade);
  }
}

const Registrar kPlain{
    Picture{Archive::Play, "meteorit", kRock, kRock, kPatterns,
            [](cairo_t* cr, int p, int n, int w, int) { DrawBody(cr, PlainBody(), p, n, w); }}};
const Registrar kFire{
    Picture{Archive::Play, "firemeteorit", kRock, kRock, kPatterns,
            [](cairo_t* cr, int p, int n, int w, int) { DrawBody(cr, FireBody(), p, n, w); }}};
const Registrar kIce{
    Picture{Archive::Play, "icemeteorit", kRock, kRock, kPatterns,
            [](cairo_t* cr, int p, int n, int w, int) { DrawBody(cr, IceBody(), p, n, w); }}};
const Registrar kFireTrail{
    Picture{Archive::Play, "fireshleif", kFireTrailW, kFireTrailH, kTrailPatterns, DrawFireTrail}};
const Registrar kIceTrail{
    Picture{Archive::Play, "iceshleif", kIceTrailW, kIceTrailH, kTrailPatterns, DrawIceTrail}};

}  // namespace
}  // namespace art
