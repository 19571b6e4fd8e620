// Deep space: the menu background "more" (opaque star field with nebulae) and "more1"
// (transparent field of brighter stars turning twice as fast over it), and the jump gate
// "hyper", a swirl that the game spins about its centre.
//
// The menu strips turn about their own centres; the middle one of the three, whose centre sits
// a little below the top of the screen, must cover the whole 800×600 field at every angle. A
// 1536-px square does that with its inscribed disc (radius 768 around (559, 169) reaches every
// corner of the field). Outside the disc the picture fades out, so where the neighbouring strips
// overlap it no straight edge ever sweeps across the screen.
#include <cmath>

#include "Art.h"
#include "fx_paint.h"

namespace art {
namespace {

using fx::Canvas;
using fx::Clamp01;
using fx::MixColor;
using fx::Ramp;
using fx::SmoothStep;

constexpr int kSpaceTile = 1536;
constexpr int kHyperTile = 256;

// Alpha of the disc mask at distance `d` from the centre, in tile half-widths.
double DiscMask(double d) {
  return 1 - SmoothStep(0.93, 1.0, d);
}

void DrawNebula(cairo_t* cr, int size, std::uint32_t seed, double strength, bool opaque) {
  // Soft clouds need no full resolution: a quarter-size canvas scaled up bilinearly.
  const int n = size / 4;
  Canvas c(n, n);
  const Rgba base = Hex(0x03050c);
  const Ramp violet{
      {0, Hex(0x0a0820)}, {0.5, Hex(0x3a1a6a)}, {0.8, Hex(0x8a3aa0)}, {1, Hex(0xf0a0e0)}};
  const Ramp teal{
      {0, Hex(0x051820)}, {0.5, Hex(0x0d4a5a)}, {0.8, Hex(0x2a90a0)}, {1, Hex(0xb0f0f0)}};
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const double dx = (x + 0.5) / n * 2 - 1, dy = (y + 0.5) / n * 2 - 1;
      const double d = std::hypot(dx, dy);
      const double mask = DiscMask(d);
      if (mask <= 0) continue;
      const double fx = x / static_cast<double>(n) * 8, fy = y / static_cast<double>(n) * 8;
      const double wx = Fractal2(fx, fy, 0, 0, 3, seed + 1) - 0.5;
      const double wy = Fractal2(fx, fy, 0, 0, 3, seed + 2) - 0.5;
      const double a = Fractal2(fx * 0.45 + wx * 2, fy * 0.45 + wy * 2, 0, 0, 6, seed + 3);
      const double b = Fractal2(fx * 0.4 - wy * 2 + 40, fy * 0.4 + wx * 2, 0, 0, 6, seed + 4);
      const double va = std::pow(SmoothStep(0.36, 0.8, a), 1.5) * strength;
      const double vb = std::pow(SmoothStep(0.4, 0.82, b), 1.5) * strength;
      // Dark dust lanes cut through the glow.
      const double dust =
          SmoothStep(0.55, 0.75, Fractal2(fx * 1.3 + wx * 3, fy * 1.3, 0, 0, 5, seed + 5));
      Rgba col = opaque ? base : Rgba{0, 0, 0, 0};
      Rgba glow = MixColor(violet.At(va), teal.At(vb), vb / (va + vb + 1e-6));
      const double amount = Clamp01((va + vb) * 1.3) * (1 - 0.7 * dust);
      if (opaque) {
        col = MixColor(col, glow, amount);
        col.a = mask;
      } else {
        // Over the opaque layer only light may be added, never a dark veil.
        col =
            MixColor(violet.At(0.75 + 0.25 * va), teal.At(0.75 + 0.25 * vb), vb / (va + vb + 1e-6));
        col.a = amount * 0.3 * mask;
      }
      c.Set(x, y, col);
    }
  }
  c.PaintTo(cr, 0, 0, static_cast<double>(size) / n);
}

void DrawStars(cairo_t* cr, int size, std::uint32_t seed, int dim, int medium, int bright) {
  Random rnd(seed);
  const double half = size / 2.0;
  auto place = [&](double& x, double& y) {
    // Uniform over the disc, so no star sits where the picture is faded out.
    const double r = std::sqrt(rnd.Uniform()) * half * 0.97, a = rnd.Range(0, 2 * M_PI);
    x = half + r * std::cos(a);
    y = half + r * std::sin(a);
  };
  const Rgba tints[] = {Hex(0xffffff), Hex(0xcfe0ff), Hex(0xfff0d0), Hex(0xa8c8ff), Hex(0xffd0b0)};
  for (int i = 0; i < dim; ++i) {
    double x, y;
    place(x, y);
    const Rgba t = tints[rnd.Next() % 5];
    cairo_set_source_rgba(cr, t.r, t.g, t.b, rnd.Range(0.25, 0.8));
    cairo_arc(cr, x, y, rnd.Range(0.45, 0.9), 0, 2 * M_PI);
    cairo_fill(cr);
  }
  for (int i = 0; i < medium; ++i) {
    double x, y;
    place(x, y);
    Rgba t = tints[rnd.Next() % 5];
    t.a = rnd.Range(0.6, 1.0);
    fx::Star(cr, x, y, rnd.Range(1.0, 1.8), t);
  }
  for (int i = 0; i < bright; ++i) {
    double x, y;
    place(x, y);
    Rgba t = tints[rnd.Next() % 5];
    fx::Star(cr, x, y, rnd.Range(1.8, 2.8), t, rnd.Range(8, 18));
  }
}

void DrawMenuSpace(cairo_t* cr, int, int, int w, int) {
  DrawNebula(cr, w, 401, 1.0, true);
  DrawStars(cr, w, 402, 3200, 260, 14);
}

void DrawMenuStars(cairo_t* cr, int, int, int w, int) {
  DrawNebula(cr, w, 411, 0.6, false);
  DrawStars(cr, w, 412, 900, 160, 18);
}

void DrawHyper(cairo_t* cr, int, int, int w, int h) {
  Canvas c(w, h);
  const Ramp ramp{{0, Rgba{0.10, 0.05, 0.35, 0}},
                  {0.25, Rgba{0.25, 0.15, 0.75, 0.55}},
                  {0.55, Rgba{0.20, 0.65, 1.0, 0.85}},
                  {0.8, Rgba{0.55, 0.95, 1.0, 0.95}},
                  {1, Rgba{1, 1, 1, 1}}};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double dx = (x + 0.5) / w * 2 - 1, dy = (y + 0.5) / h * 2 - 1;
      const double r = std::hypot(dx, dy);
      if (r >= 1) continue;
      const double theta = std::atan2(dy, dx);
      // Arms wind inward; noise periodic in the angle keeps them ragged without a seam.
      const double twist = theta + 4.2 * std::log(r + 0.08);
      const double rag = Fractal2((theta / (2 * M_PI) + 0.5) * 12 + r * 3, r * 8, 12, 0, 4, 501);
      const double arms = std::pow(0.5 + 0.5 * std::cos(3 * twist + rag * 2.5), 2.2);
      const double ring = SmoothStep(1.0, 0.55, r) * SmoothStep(0.0, 0.18, r);
      const double core = std::exp(-r * r / 0.018);
      const double rim = std::exp(-std::pow((r - 0.62) / 0.06, 2)) * 0.35;
      const double v = Clamp01(arms * ring * (0.55 + 0.6 * rag) + core + rim * ring);
      c.Set(x, y, ramp.At(v));
    }
  }
  c.PaintTo(cr);
  // The gate's rim: a thin ring of light with six beacons, which whirl as the gate turns.
  const double cx = w / 2.0, cy = h / 2.0, rim = w * 0.43;
  cairo_set_line_width(cr, 2.0);
  cairo_set_source_rgba(cr, 0.55, 0.9, 1.0, 0.55);
  cairo_arc(cr, cx, cy, rim, 0, 2 * M_PI);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 6.0);
  cairo_set_source_rgba(cr, 0.4, 0.6, 1.0, 0.18);
  cairo_arc(cr, cx, cy, rim, 0, 2 * M_PI);
  cairo_stroke(cr);
  for (int i = 0; i < 6; ++i) {
    const double a = i * M_PI / 3;
    fx::Star(cr, cx + std::cos(a) * rim, cy + std::sin(a) * rim, 3.0, Rgba{0.7, 0.95, 1.0, 1}, 11);
  }
}

const Registrar kSpace{Picture{Archive::Menu, "more", kSpaceTile, kSpaceTile, 1, DrawMenuSpace}};
const Registrar kStars{Picture{Archive::Menu, "more1", kSpaceTile, kSpaceTile, 1, DrawMenuStars}};
const Registrar kHyper{Picture{Archive::Play, "hyper", kHyperTile, kHyperTile, 1, DrawHyper}};

}  // namespace
}  // namespace art
