// The ocean far below and the two layers between it and the camera: "more" (the sea itself,
// opaque), "more1" (translucent cloud banks) and "more2" (fast mist and foam streaks).
// Each is one 599-px tile that the game stacks three times for its vertical loop, so every
// noise runs with a vertical period of exactly one tile height.
#include <cmath>

#include "Art.h"
#include "fx_paint.h"

namespace art {
namespace {

using fx::Canvas;
using fx::Clamp01;
using fx::Mix;
using fx::MixColor;
using fx::SmoothStep;

constexpr int kSeaWidth = 1300;
constexpr int kSeaHeight = 599;
// The mist tiles sit 70 px apart sideways and drift with the full world shift, so they are wider
// and keep their content off the top and bottom rows.
constexpr int kMistWidth = 1340;

// Noise of a 1300×599 tile, periodic over (periodX, periodY) cells across the tile.
double TileFractal(double x, double y, int w, int h, int periodX, int periodY, int octaves,
                   std::uint32_t seed) {
  return Fractal2(x / w * periodX, y / h * periodY, periodX, periodY, octaves, seed);
}

double Ridge(double n) {
  return 1.0 - std::fabs(2.0 * n - 1.0);
}

void DrawSea(cairo_t* cr, int, int, int w, int h) {
  Canvas c(w, h);
  const Rgba deep = Hex(0x041c2a), mid = Hex(0x062a3a), shallow = Hex(0x0b4f6c);
  const Rgba caustic = Hex(0x1f8fb0), glint = Hex(0x7fd6ee);
  Random dither(5);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Domain warp makes the caustic net wobble like light through moving water.
      const double wx = TileFractal(x, y, w, h, 10, 5, 3, 11) - 0.5;
      const double wy = TileFractal(x, y, w, h, 10, 5, 3, 12) - 0.5;
      const double body = TileFractal(x + wx * 260, y + wy * 260, w, h, 5, 2, 5, 21);
      Rgba col = body < 0.5 ? MixColor(deep, mid, SmoothStep(0.25, 0.5, body))
                            : MixColor(mid, shallow, SmoothStep(0.5, 0.78, body));
      // Long swell: whole waves per tile height keep the loop seamless.
      const double phase = 2 * M_PI * (3.0 * x / w + 7.0 * y / h) + 5.0 * (wx + wy);
      const double swell = 0.5 + 0.5 * std::sin(phase);
      col = MixColor(col, shallow, 0.18 * swell * SmoothStep(0.35, 0.7, body));
      // Caustics: two ridged layers multiplied give a thin, broken web of light.
      const double r1 = Ridge(TileFractal(x + wx * 90, y + wy * 90, w, h, 26, 12, 2, 31));
      const double r2 = Ridge(TileFractal(x - wy * 70, y + wx * 70, w, h, 18, 9, 2, 32));
      const double web = std::pow(r1, 9.0) * 0.4 + std::pow(r1 * r2, 6.0) * 0.9;
      const double patch = SmoothStep(0.3, 0.75, TileFractal(x, y, w, h, 4, 2, 3, 41));
      col = MixColor(col, caustic, Clamp01(web * (0.03 + 0.45 * patch)));
      col = MixColor(col, glint, 0.14 * std::pow(r1 * r2, 12.0) * patch);
      // A little grain keeps the large gradients from banding.
      const double grain = (dither.Uniform() - 0.5) * 0.012;
      col.r += grain;
      col.g += grain;
      col.b += grain;
      col.a = 1;
      c.Set(x, y, col);
    }
  }
  c.PaintTo(cr);
  // Scattered glints of starlight on wave crests; each drawn again one tile up and down so a
  // glint on the edge continues in the next tile.
  Random rnd(77);
  for (int i = 0; i < 900; ++i) {
    const double x = rnd.Range(0, w), y = rnd.Range(0, h);
    const double a = rnd.Range(0.05, 0.2), len = rnd.Range(1.2, 4);
    // Glints gather where the water catches the light.
    if (TileFractal(x, y, w, h, 4, 2, 3, 41) < 0.58) continue;
    for (int k = -1; k <= 1; ++k) {
      cairo_set_source_rgba(cr, 0.7, 0.93, 1.0, a);
      cairo_save(cr);
      cairo_translate(cr, x, y + k * h);
      cairo_scale(cr, len, 0.8);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_restore(cr);
      cairo_fill(cr);
    }
  }
}

void DrawClouds(cairo_t* cr, int, int, int w, int h) {
  Canvas c(w, h);
  const Rgba shadow = Hex(0x3a4a60), body = Hex(0x7d90a8), lit = Hex(0xc4d2e2);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double wx = TileFractal(x, y, w, h, 6, 3, 3, 61) - 0.5;
      const double wy = TileFractal(x, y, w, h, 6, 3, 3, 62) - 0.5;
      auto density = [&](double px, double py) {
        // Banks stretched along the flight so they read as layers the ship passes over.
        return TileFractal(px + wx * 120, py + wy * 120, w, h, 6, 3, 6, 71);
      };
      const double d = density(x, y);
      const double edge = SmoothStep(0, 90, x) * SmoothStep(0, 90, w - 1 - x);
      const double a = SmoothStep(0.47, 0.68, d) * edge;
      if (a <= 0.002) continue;
      // Light from the upper left: denser toward the light means the far side is in shadow.
      const double toward = density(x - 6, y - 6);
      const double shade = Clamp01(0.55 + (d - toward) * 9.0);
      Rgba col =
          shade < 0.5 ? MixColor(shadow, body, shade * 2) : MixColor(body, lit, shade * 2 - 1);
      col = MixColor(col, lit, 0.3 * SmoothStep(0.7, 0.95, d));
      col.a = a * (0.35 + 0.35 * SmoothStep(0.55, 0.9, d));
      c.Set(x, y, col);
    }
  }
  c.PaintTo(cr);
}

void DrawMist(cairo_t* cr, int, int, int w, int h) {
  // Veils: noise stretched along the flight, thresholded into patches. The strips sit 70 px
  // apart sideways, so the veils thin out to nothing on the top and bottom rows.
  Canvas c(w, h);
  for (int y = 0; y < h; ++y) {
    const double rows = SmoothStep(0, 70, y) * SmoothStep(0, 70, h - 1 - y);
    for (int x = 0; x < w; ++x) {
      const double wx = TileFractal(x, y, w, h, 8, 2, 2, 81) - 0.5;
      const double d = TileFractal(x + wx * 120, y, w, h, 22, 2, 5, 91);
      const double patch = SmoothStep(0.45, 0.75, TileFractal(x, y, w, h, 5, 2, 2, 92));
      const double a = SmoothStep(0.5, 0.8, d) * patch * rows * 0.3;
      if (a <= 0.003) continue;
      c.Set(x, y, Rgba{0.76, 0.85, 0.94, a});
    }
  }
  c.PaintTo(cr);
  Random rnd(313);
  const double margin = 10;
  // Foam streaks: thin bright lines, tapered at both ends.
  for (int i = 0; i < 16; ++i) {
    const double len = rnd.Range(20, 70);
    const double x = rnd.Range(80, w - 80);
    const double y0 = rnd.Range(margin, h - margin - len);
    const double a = rnd.Range(0.08, 0.2), wid = rnd.Range(0.8, 1.6);
    cairo_pattern_t* p = cairo_pattern_create_linear(x, y0, x, y0 + len);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.85, 0.95, 1, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.35, 0.85, 0.95, 1, a);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 0.92, 0.98, 1, a);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.85, 0.95, 1, 0);
    cairo_set_source(cr, p);
    const double bend = rnd.Range(-5, 5);
    cairo_set_line_width(cr, wid);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x, y0);
    cairo_curve_to(cr, x + bend, y0 + len * 0.33, x - bend, y0 + len * 0.66, x, y0 + len);
    cairo_stroke(cr);
    cairo_pattern_destroy(p);
  }
  // Fade the content out toward the sides: the strips shift sideways and must not show an edge.
  cairo_pattern_t* fade = cairo_pattern_create_linear(0, 0, w, 0);
  cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(fade, 70.0 / w, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(fade, 1 - 70.0 / w, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 1);
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
  cairo_set_source(cr, fade);
  cairo_paint(cr);
  cairo_pattern_destroy(fade);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

const Registrar kSea{Picture{Archive::Play, "more", kSeaWidth, kSeaHeight, 1, DrawSea}};
const Registrar kClouds{Picture{Archive::Play, "more1", kSeaWidth, kSeaHeight, 1, DrawClouds}};
const Registrar kMist{Picture{Archive::Play, "more2", kMistWidth, kSeaHeight, 1, DrawMist}};

}  // namespace
}  // namespace art
