// Explosions: every pattern is one moment of a burst, from the first flash to the last wisp,
// centred in its tile (the game centres the tile on the blast). Fireballs are computed per
// pixel (billowing noise that grows with the ball, cooling from white through orange to red
// and leaving smoke); shock rings, sparks and debris are drawn with cairo on top. All drawn
// with straight alpha over a transparent background.
#include <algorithm>
#include <cmath>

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

enum class Debris { None, Rock, Ice, Sparks };

struct Burst {
  Ramp fire;    // colour by temperature, 0 cold .. 1 white hot
  Rgba smoke;   // smoke colour; alpha is its strength
  double ball;  // fireball radius at its largest, in tile half-widths
  double heat;  // how long the ball stays hot (1 = ordinary)
  Rgba spark;   // sparks and the first flash
  int sparks;
  Debris debris;
  Rgba debrisColor;
  Rgba ring;  // shock ring; alpha 0 = none
  std::uint32_t seed;
};

void DrawFireball(cairo_t* cr, const Burst& b, double t, int size) {
  Canvas c(size, size);
  const double half = size / 2.0;
  const double grow = 1 - std::pow(1 - t, 2.4);
  const double radius = b.ball * (0.3 + 0.7 * grow);
  const double cool = Clamp01(t / b.heat);
  // Bursts without smoke keep a faint afterglow on their last pattern.
  const double fireLeft =
      1 - SmoothStep(0.35 * b.heat, 0.95 * b.heat, t) * (b.smoke.a > 0 ? 1.0 : 0.8);
  const double smokeLeft = SmoothStep(0.1, 0.45, t) * (1 - 0.8 * SmoothStep(0.65, 1.0, t));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double dx = (x + 0.5 - half) / half, dy = (y + 0.5 - half) / half;
      const double r = std::hypot(dx, dy);
      if (r > 1) continue;
      // Noise coordinates scale with the ball so the billows grow with it and churn in time.
      const double k = 2.6 / (0.4 + 0.6 * grow);
      const double n = Fractal2(dx * k + 10, dy * k + t * 1.3 + 10, 0, 0, 4, b.seed);
      const double m = Fractal2(dx * k * 2 - t * 0.8 + 30, dy * k * 2 + 30, 0, 0, 3, b.seed + 1);
      const double edge = radius * (0.7 + 0.6 * n);
      const double body = 1 - SmoothStep(edge * 0.7, edge, r);
      Rgba smoke{0, 0, 0, 0};
      if (b.smoke.a > 0 && smokeLeft > 0) {
        // Smoke rises a little and spreads wider than the fire.
        const double sr = std::hypot(dx, dy + 0.15 * t) / (radius * 1.15 * (0.75 + 0.5 * m));
        const double s = (1 - SmoothStep(0.45, 1.0, sr)) * smokeLeft * b.smoke.a;
        smoke =
            MixColor(b.smoke, Rgba{b.smoke.r * 1.6, b.smoke.g * 1.6, b.smoke.b * 1.6, 1}, m * 0.6);
        smoke.a = Clamp01(s * (0.6 + 0.6 * n));
      }
      // Temperature: hottest in the core and early on, with hot and cool billows.
      const double core = 1 - r / std::max(edge, 1e-3);
      const double temp = Clamp01((1.05 - cool * 0.9) * (0.35 + 0.75 * core) * (0.7 + 0.6 * m));
      Rgba fire = b.fire.At(temp);
      fire.a *= Clamp01(body * fireLeft * (0.75 + 0.5 * m) * 1.3);
      // Fire over smoke.
      const double a = fire.a + smoke.a * (1 - fire.a);
      if (a <= 0.003) continue;
      Rgba out{(fire.r * fire.a + smoke.r * smoke.a * (1 - fire.a)) / a,
               (fire.g * fire.a + smoke.g * smoke.a * (1 - fire.a)) / a,
               (fire.b * fire.a + smoke.b * smoke.a * (1 - fire.a)) / a, a};
      c.Set(x, y, out);
    }
  }
  c.PaintTo(cr);
}

void DrawBurst(cairo_t* cr, const Burst& b, int pattern, int patterns, int size) {
  const double t = static_cast<double>(pattern) / (patterns - 1);
  const double half = size / 2.0;
  // The flash: strongest on the first pattern.
  const double flash = 1 - SmoothStep(0, 0.3, t);
  if (flash > 0)
    Glow(cr, half, half, half * (0.55 + 0.35 * t), {b.spark.r, b.spark.g, b.spark.b, 0.8 * flash});
  if (b.ring.a > 0) {
    const double rr = half * (0.25 + 0.72 * std::sqrt(t));
    const double ra = b.ring.a * (1 - SmoothStep(0.1, 0.85, t));
    cairo_pattern_t* p = cairo_pattern_create_radial(half, half, rr * 0.8, half, half, rr);
    cairo_pattern_add_color_stop_rgba(p, 0, b.ring.r, b.ring.g, b.ring.b, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.75, b.ring.r, b.ring.g, b.ring.b, ra);
    cairo_pattern_add_color_stop_rgba(p, 1, b.ring.r, b.ring.g, b.ring.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, half, half, rr, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  DrawFireball(cr, b, t, size);
  Random rnd(b.seed * 3 + 7);
  // Sparks fly straight out, fading and shortening as they slow.
  for (int i = 0; i < b.sparks; ++i) {
    const double ang = rnd.Range(0, 2 * M_PI), speed = rnd.Range(0.45, 1.0);
    const double life = rnd.Range(0.5, 0.95);
    if (t > life) continue;
    const double travel = half * 0.92 * speed * (1 - std::pow(1 - t / life, 2)) + half * 0.08;
    const double len = half * 0.18 * speed * (1 - t / life) + 1.0;
    const double x = half + std::cos(ang) * travel, y = half + std::sin(ang) * travel;
    const double a = 1 - SmoothStep(0.5 * life, life, t);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, std::max(1.0, size / 64.0) * rnd.Range(0.8, 1.4));
    cairo_pattern_t* p =
        cairo_pattern_create_linear(x - std::cos(ang) * len, y - std::sin(ang) * len, x, y);
    cairo_pattern_add_color_stop_rgba(p, 0, b.spark.r, b.spark.g, b.spark.b, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, Mix(b.spark.r, 1, 0.5), Mix(b.spark.g, 1, 0.5),
                                      Mix(b.spark.b, 1, 0.5), a);
    cairo_set_source(cr, p);
    cairo_move_to(cr, x - std::cos(ang) * len, y - std::sin(ang) * len);
    cairo_line_to(cr, x, y);
    cairo_stroke(cr);
    cairo_pattern_destroy(p);
  }
  if (b.debris == Debris::Rock || b.debris == Debris::Ice) {
    // Chunks tumble outward and fade.
    for (int i = 0; i < 11; ++i) {
      const double ang = rnd.Range(0, 2 * M_PI), speed = rnd.Range(0.35, 0.9);
      const double spin = rnd.Range(-4, 4), s = std::min(5.0, size * rnd.Range(0.03, 0.07));
      const double travel = half * 0.9 * speed * (1 - std::pow(1 - t, 1.8)) + half * 0.1;
      const double a = SmoothStep(0.0, 0.15, t) * (1 - SmoothStep(0.55, 1.0, t));
      cairo_save(cr);
      cairo_translate(cr, half + std::cos(ang) * travel, half + std::sin(ang) * travel);
      cairo_rotate(cr, ang + spin * t);
      cairo_move_to(cr, -s, -s * 0.5);
      if (b.debris == Debris::Ice) {
        cairo_line_to(cr, 0, -s * 1.3);
        cairo_line_to(cr, s * 0.6, s * 0.2);
        cairo_line_to(cr, -s * 0.2, s * 1.1);
      } else {
        cairo_line_to(cr, s * 0.4, -s * 0.9);
        cairo_line_to(cr, s, s * 0.1);
        cairo_line_to(cr, s * 0.2, s * 0.8);
        cairo_line_to(cr, -s * 0.8, s * 0.6);
      }
      cairo_close_path(cr);
      const Rgba d = b.debrisColor;
      cairo_set_source_rgba(cr, d.r, d.g, d.b, a);
      cairo_fill_preserve(cr);
      cairo_set_source_rgba(cr, Mix(d.r, 1, 0.5), Mix(d.g, 1, 0.5), Mix(d.b, 1, 0.5), a * 0.7);
      cairo_set_line_width(cr, 0.8);
      cairo_stroke(cr);
      cairo_restore(cr);
    }
  }
}

const Ramp kOrange{{0, Rgba{0.35, 0.05, 0.02, 0.0}},    {0.2, Rgba{0.6, 0.1, 0.03, 0.6}},
                   {0.45, Rgba{0.95, 0.35, 0.05, 0.9}}, {0.7, Rgba{1.0, 0.65, 0.15, 1}},
                   {0.88, Rgba{1.0, 0.9, 0.5, 1}},      {1, Rgba{1, 1, 0.92, 1}}};
const Ramp kDeepOrange{{0, Rgba{0.3, 0.02, 0.0, 0.0}},
                       {0.25, Rgba{0.55, 0.06, 0.02, 0.65}},
                       {0.5, Rgba{0.9, 0.22, 0.03, 0.92}},
                       {0.75, Rgba{1.0, 0.48, 0.08, 1}},
                       {1, Rgba{1.0, 0.8, 0.4, 1}}};
const Ramp kIce{{0, Rgba{0.1, 0.25, 0.6, 0.0}},
                {0.25, Rgba{0.2, 0.45, 0.9, 0.5}},
                {0.55, Rgba{0.5, 0.78, 1.0, 0.85}},
                {0.8, Rgba{0.8, 0.93, 1.0, 0.95}},
                {1, Rgba{1, 1, 1, 1}}};
const Ramp kDust{{0, Rgba{0.3, 0.28, 0.26, 0.0}},
                 {0.3, Rgba{0.42, 0.39, 0.36, 0.55}},
                 {0.6, Rgba{0.6, 0.56, 0.5, 0.8}},
                 {0.85, Rgba{0.85, 0.75, 0.6, 0.9}},
                 {1, Rgba{1.0, 0.92, 0.75, 1}}};
const Ramp kCyan{{0, Rgba{0.05, 0.3, 0.6, 0.0}},
                 {0.3, Rgba{0.1, 0.55, 0.95, 0.55}},
                 {0.65, Rgba{0.45, 0.9, 1.0, 0.9}},
                 {1, Rgba{1, 1, 1, 1}}};
const Ramp kYellow{{0, Rgba{0.5, 0.2, 0.02, 0.0}},
                   {0.3, Rgba{0.9, 0.45, 0.05, 0.6}},
                   {0.65, Rgba{1.0, 0.8, 0.25, 0.95}},
                   {1, Rgba{1, 1, 0.9, 1}}};

struct Entry {
  const char* name;
  int size;
  int patterns;
  Burst burst;
};

const Entry kEntries[] = {
    // Ships, stations' parts, rams.
    {"exploid",
     128,
     10,
     {kOrange,
      Rgba{0.16, 0.14, 0.13, 0.85},
      0.9,
      1.0,
      Hex(0xffd070),
      22,
      Debris::None,
      {},
      Rgba{1.0, 0.8, 0.5, 0.35},
      701}},
    // Enemy bullet on the ship, heavy player bullet.
    {"exploidsmall",
     64,
     10,
     {kOrange,
      Rgba{0.18, 0.16, 0.15, 0.6},
      0.85,
      1.0,
      Hex(0xffc860),
      10,
      Debris::None,
      {},
      Rgba{0, 0, 0, 0},
      702}},
    // Fast player bullet: cyan-white energy.
    {"exploidsmall2",
     56,
     10,
     {kCyan,
      Rgba{0, 0, 0, 0},
      0.6,
      1.0,
      Hex(0x8ff0ff),
      12,
      Debris::None,
      {},
      Rgba{0.6, 0.95, 1.0, 0.6},
      703}},
    // Twin player bullets: small yellow-white sparks.
    {"exploidsmall3",
     48,
     10,
     {kYellow,
      Rgba{0, 0, 0, 0},
      0.55,
      1.0,
      Hex(0xfff0a0),
      10,
      Debris::None,
      {},
      Rgba{1.0, 0.95, 0.7, 0.5},
      704}},
    // Ice meteorite.
    {"exp1",
     96,
     10,
     {kIce, Rgba{0.75, 0.85, 0.95, 0.35}, 0.8, 0.8, Hex(0xc8f0ff), 16, Debris::Ice, Hex(0xa8d8ff),
      Rgba{0.7, 0.9, 1.0, 0.45}, 705}},
    // Fire meteorite.
    {"exp2",
     96,
     10,
     {kDeepOrange, Rgba{0.14, 0.1, 0.08, 0.8}, 0.9, 1.1, Hex(0xff9a30), 18, Debris::Rock,
      Hex(0x4a2a1a), Rgba{1.0, 0.5, 0.15, 0.3}, 706}},
    // Plain meteorite: a puff of grey dust and rock.
    {"exp3",
     96,
     10,
     {kDust, Rgba{0.55, 0.52, 0.5, 1.0}, 0.85, 0.45, Hex(0xe0d0b0), 6, Debris::Rock, Hex(0x8a8078),
      Rgba{0, 0, 0, 0}, 707}},
    // Stations and the mega-station.
    {"megaexplose1",
     256,
     9,
     {kOrange, Rgba{0.15, 0.13, 0.12, 0.9}, 0.92, 1.1, Hex(0xffe090), 40, Debris::Rock,
      Hex(0x3a3a40), Rgba{1.0, 0.85, 0.6, 0.45}, 708}},
};

struct Registrations {
  Registrations() {
    for (const Entry& e : kEntries) {
      const Burst* burst = &e.burst;
      Register(Picture{
          Archive::Play, e.name, e.size, e.size, e.patterns,
          [burst](cairo_t* cr, int p, int n, int w, int) { DrawBurst(cr, *burst, p, n, w); }});
    }
  }
};
const Registrations kRegistrations;

}  // namespace
}  // namespace art
