// Deep space: the menu background "more" (the far layer: faint stars, some in small clusters)
// and "more1" (the near layer: fewer, brighter stars turning twice as fast over it), and the
// jump gate "hyper", a swirl that the game spins about its centre.
//
// The menu strips turn about their own centres; the middle one of the three, whose centre sits
// a little below the top of the screen, must reach the whole 800×600 field at every angle. A
// 1536-px square does that with its inscribed disc (radius 768 around (559, 169) reaches every
// corner of the field). Stars lie only inside the disc, so no straight edge ever sweeps across
// the screen. Between the stars the pictures are transparent black: the engine draws only the
// parts of a picture that hold ink, so a sparse sky costs little to fill. The pictures are half
// that side and the menu draws them twice as large: a quarter of the texture memory, and a
// star's light is the same once filtered up.
#include <cmath>

#include "Art.h"
#include "fx_paint.h"

namespace art {
namespace {

using fx::Canvas;
using fx::Clamp01;
using fx::Ramp;
using fx::SmoothStep;

// The side a strip covers on the screen, and the side of its picture.
constexpr int kSpaceSide = 1536;
constexpr int kSpaceTile = kSpaceSide / 2;
// Stars on the half-size picture grow by this much, so that the faintest still hold a texel
// of light once enlarged.
constexpr double kStarGrowth = 1.2;
constexpr int kHyperTile = 256;

const Rgba kStarTints[] = {Hex(0xffffff), Hex(0xcfe0ff), Hex(0xfff0d0), Hex(0xa8c8ff),
                           Hex(0xffd0b0)};

// A point uniform over the picture's disc, a little inside its rim.
void PlaceInDisc(Random& rnd, int size, double& x, double& y) {
  const double half = size / 2.0;
  const double r = std::sqrt(rnd.Uniform()) * half * 0.95, a = rnd.Range(0, 2 * M_PI);
  x = half + r * std::cos(a);
  y = half + r * std::sin(a);
}

void Dot(cairo_t* cr, double x, double y, double radius, Rgba tint, double alpha) {
  cairo_set_source_rgba(cr, tint.r, tint.g, tint.b, alpha);
  cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
  cairo_fill(cr);
}

// The far layer: single faint stars, small clusters of fainter ones (many stars for the
// area they take) and a few brighter ones.
void DrawMenuSpace(cairo_t* cr, int, int, int, int) {
  const int w = kSpaceSide;
  cairo_scale(cr, double(kSpaceTile) / kSpaceSide, double(kSpaceTile) / kSpaceSide);
  Random rnd(402);
  for (int i = 0; i < 320; ++i) {
    double x, y;
    PlaceInDisc(rnd, w, x, y);
    Dot(cr, x, y, kStarGrowth * rnd.Range(0.5, 0.9), kStarTints[rnd.Next() % 5],
        rnd.Range(0.3, 0.75));
  }
  for (int i = 0; i < 70; ++i) {
    double cx, cy;
    PlaceInDisc(rnd, w, cx, cy);
    const int count = 5 + static_cast<int>(rnd.Next() % 7);
    const Rgba tint = kStarTints[rnd.Next() % 5];
    for (int k = 0; k < count; ++k) {
      const double r = rnd.Range(0, 6.5), a = rnd.Range(0, 2 * M_PI);
      Dot(cr, cx + r * std::cos(a), cy + r * std::sin(a), kStarGrowth * rnd.Range(0.4, 0.75), tint,
          rnd.Range(0.25, 0.7));
    }
  }
  for (int i = 0; i < 90; ++i) {
    double x, y;
    PlaceInDisc(rnd, w, x, y);
    Rgba t = kStarTints[rnd.Next() % 5];
    t.a = rnd.Range(0.45, 0.8);
    fx::Star(cr, x, y, kStarGrowth * rnd.Range(0.8, 1.3), t);
  }
}

// The near layer: fewer stars, brighter and larger, a handful with short rays.
void DrawMenuStars(cairo_t* cr, int, int, int, int) {
  const int w = kSpaceSide;
  cairo_scale(cr, double(kSpaceTile) / kSpaceSide, double(kSpaceTile) / kSpaceSide);
  Random rnd(412);
  for (int i = 0; i < 150; ++i) {
    double x, y;
    PlaceInDisc(rnd, w, x, y);
    Rgba t = kStarTints[rnd.Next() % 5];
    t.a = rnd.Range(0.7, 1.0);
    fx::Star(cr, x, y, kStarGrowth * rnd.Range(1.0, 1.7), t);
  }
  for (int i = 0; i < 22; ++i) {
    double x, y;
    PlaceInDisc(rnd, w, x, y);
    fx::Star(cr, x, y, kStarGrowth * rnd.Range(1.6, 2.2), kStarTints[rnd.Next() % 5],
             rnd.Range(5, 7));
  }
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
