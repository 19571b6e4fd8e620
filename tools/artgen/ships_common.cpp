// Shared drawing helpers of the craft and structures of play.
#include "ships_common.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace art::ships {

namespace {
// Offsets run from 0 at the gradient's start to 1 at its end. Colours are given with straight
// alpha; cairo premultiplies them itself.
void AddStops(cairo_pattern_t* p, std::initializer_list<Stop> stops) {
  for (const Stop& s : stops) {
    cairo_pattern_add_color_stop_rgba(p, s.at, s.color.r, s.color.g, s.color.b, s.color.a);
  }
}

// Takes over the caller's reference: cairo_set_source holds its own, so the pattern lives as long
// as the context uses it. The caller must not touch `p` afterwards.
void SetPattern(cairo_t* cr, cairo_pattern_t* p) {
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
}

}  // namespace

void SourceLinear(cairo_t* cr, double x0, double y0, double x1, double y1,
                  std::initializer_list<Stop> stops) {
  // The points are in the user space current at this call; a later transform does not move the
  // gradient. Beyond its ends the first and last colours continue.
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  AddStops(p, stops);
  SetPattern(cr, p);
}

void SourceRadial(cairo_t* cr, double cx, double cy, double r, std::initializer_list<Stop> stops) {
  // The inner circle has radius 0, so offset 0 is the centre and 1 the rim at r.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  AddStops(p, stops);
  SetPattern(cr, p);
}

// Appends a unit circle under a scaled matrix. The path survives cairo_restore while the scale
// does not, so a later stroke keeps an even width. Both radii must be nonzero, or the matrix
// cannot be inverted.
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

void FillEllipse(cairo_t* cr, double cx, double cy, double rx, double ry,
                 std::initializer_list<Stop> stops) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  AddStops(p, stops);
  // Set while the scale is active, which is what squashes the gradient along with the circle. The
  // restore at the end also gives the caller's source back.
  cairo_set_source(cr, p);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

// Only adds a subpath; the caller fills or strokes it. A trailing odd value is ignored, and an
// empty list adds no points.
void Poly(cairo_t* cr, std::initializer_list<double> xy) {
  const double* v = xy.begin();
  const size_t n = xy.size() / 2;
  cairo_new_sub_path(cr);
  for (size_t i = 0; i < n; ++i) {
    if (i == 0) {
      cairo_move_to(cr, v[0], v[1]);
    } else {
      cairo_line_to(cr, v[2 * i], v[2 * i + 1]);
    }
  }
  cairo_close_path(cr);
}

void MirrorPoly(cairo_t* cr, double cx, std::initializer_list<double> right) {
  const double* v = right.begin();
  // Signed, because the mirror loop below counts down past 0 to stop.
  const int n = static_cast<int>(right.size() / 2);
  cairo_new_sub_path(cr);
  for (int i = 0; i < n; ++i) {
    if (i == 0) {
      cairo_move_to(cr, v[0], v[1]);
    } else {
      cairo_line_to(cr, v[2 * i], v[2 * i + 1]);
    }
  }
  // Reflects x to 2 * cx - x. With cx = 10, the points (10, 0) and (14, 20) add (6, 20) and (10,
  // 0), which makes a symmetric triangle.
  for (int i = n - 1; i >= 0; --i) cairo_line_to(cr, 2 * cx - v[2 * i], v[2 * i + 1]);
  cairo_close_path(cr);
}

// Unsigned arithmetic wraps, and each scrambling step is reversible, so different seeds give
// different states. The first four outputs are thrown away.
Random Rng(std::uint32_t seed) {
  std::uint32_t h = seed * 2654435761u + 0x9e3779b9u;
  h = (h ^ (h >> 15)) * 2246822519u;
  h ^= h >> 13;
  Random r(h);
  for (int i = 0; i < 4; ++i) r.Next();
  return r;
}

// `t` is not clamped, so values outside 0..1 extrapolate. Alpha is mixed too: 0.2 and 0.6 at t =
// 0.25 give 0.3.
Rgba Mix(Rgba a, Rgba b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// Alpha stays as it is. A channel of 0.4 becomes 0.7 at factor 1.5 and 0.2 at 0.5; from factor 2
// on the result is white.
Rgba Shade(Rgba c, double factor) {
  if (factor >= 1) return Mix(c, Rgba{1, 1, 1, c.a}, std::min(1.0, factor - 1));
  return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

void Crisp(cairo_t* cr, int minAlpha) {
  ForEachTexel(cr, [minAlpha](unsigned char* px, int, int) {
    // Colour is cleared along with alpha, since premultiplied colour may not exceed it. With a
    // limit of 10, alpha 9 goes and 10 stays.
    if (px[3] < minAlpha) px[0] = px[1] = px[2] = px[3] = 0;
  });
}

int AlphaAt(cairo_t* cr, double x, double y) {
  cairo_surface_t* s = cairo_get_target(cr);
  // Pending drawing must reach the pixel memory before it is read.
  cairo_surface_flush(s);
  // Taken as surface pixels; the context's current transform is not applied.
  const int ix = static_cast<int>(x), iy = static_cast<int>(y);
  if (ix < 0 || iy < 0 || ix >= cairo_image_surface_get_width(s) ||
      iy >= cairo_image_surface_get_height(s)) {
    return 0;
  }
  // The stride counts bytes and may include padding. Byte 3 of a texel is alpha in little-endian
  // ARGB32: (5, 2) with stride 384 reads byte 768 + 20 + 3 = 791.
  return cairo_image_surface_get_data(s)[iy * cairo_image_surface_get_stride(s) + ix * 4 + 3];
}

void PlateNoise(cairo_t* cr, double cell, double strength, std::uint32_t seed) {
  ForEachTexel(cr, [=](unsigned char* px, int x, int y) {
    if (px[3] == 0) return;
    // A larger `cell` stretches the noise into broader patches; it must not be 0.
    const double n = Fractal2(x / cell, y / cell, 0, 0, 3, seed) - 0.5;
    // One factor serves all three channels, which keeps the hue. Noise of 0.75 at strength 0.2
    // gives 1 + 0.25 * 2 * 0.2 = 1.1.
    const double f = 1 + n * 2 * strength;
    for (int c = 0; c < 3; ++c) {
      // Capped at alpha to keep the texel validly premultiplied: 120 * 1.1 = 132 becomes 128 when
      // alpha is 128.
      px[c] = static_cast<unsigned char>(std::clamp(px[c] * f, 0.0, static_cast<double>(px[3])));
    }
  });
}

// Advances the caller's generator, so one more or one fewer draw in here changes the marks made
// after it.
void Scorch(cairo_t* cr, double x, double y, double r, Random& rnd) {
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
  for (int i = 0; i < 4; ++i) {
    // Four overlapping blots, each shifted by up to r / 2 per axis, give an uneven edge instead of
    // one round spot.
    const double ox = rnd.Range(-r, r) * 0.5, oy = rnd.Range(-r, r) * 0.5;
    const double rr = r * rnd.Range(0.5, 1.0);
    SourceRadial(cr, x + ox, y + oy, rr,
                 {{0, Rgba{0.06, 0.04, 0.03, 0.6}},
                  {0.5, Rgba{0.12, 0.08, 0.05, 0.32}},
                  {1, Rgba{0.2, 0.12, 0.06, 0}}});
    cairo_arc(cr, x + ox, y + oy, rr, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  // Soot streaks blown back along the airflow / the wind.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 3; ++i) {
    // Each streak picks its own direction from the full circle.
    const double a = rnd.Range(0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.05, 0.04, 0.03, 0.15);
    cairo_set_line_width(cr, r * 0.3);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + std::cos(a) * r * 1.3, y + std::sin(a) * r * 1.3);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void Breach(cairo_t* cr, double x, double y, double r, Random& rnd) {
  cairo_save(cr);
  // ATOP keeps the alpha underneath, so the hole is dark paint and the silhouette does not change.
  cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
  // Heat ring around a jagged hole.
  SourceRadial(cr, x, y, r * 1.8,
               {{0, Rgba{1, 0.55, 0.1, 0.9}},
                {0.45, Rgba{0.5, 0.15, 0.02, 0.6}},
                {1, Rgba{0.1, 0.05, 0.03, 0}}});
  cairo_arc(cr, x, y, r * 1.8, 0, 2 * M_PI);
  cairo_fill(cr);
  const int n = 11;
  std::vector<std::pair<double, double>> pts;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    // Corners stay within 1.15 r, inside the heat ring of 1.8 r, so some glow remains around the
    // hole.
    const double rr = r * rnd.Range(0.55, 1.15);
    pts.push_back({x + std::cos(a) * rr, y + std::sin(a) * rr});
  }
  cairo_new_path(cr);
  for (size_t i = 0; i < pts.size(); ++i) {
    if (i == 0) {
      cairo_move_to(cr, pts[i].first, pts[i].second);
    } else {
      cairo_line_to(cr, pts[i].first, pts[i].second);
    }
  }
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 0.03, 0.02, 0.02, 1);
  // Keeps the outline for the glowing rim stroked next.
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 1, 0.7, 0.3, 0.45);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  // Torn ribs across the hole.
  cairo_set_source_rgba(cr, 0.35, 0.33, 0.32, 1);
  cairo_set_line_width(cr, std::max(1.0, r * 0.15));
  for (int i = 0; i < 2; ++i) {
    const double a = rnd.Range(0, M_PI);
    // A rib starts 0.9 r from the centre and ends 0.3 r past it, so it looks broken off.
    cairo_move_to(cr, x - std::cos(a) * r * 0.9, y - std::sin(a) * r * 0.9);
    cairo_line_to(cr, x + std::cos(a) * r * 0.3, y + std::sin(a) * r * 0.3);
    cairo_stroke(cr);
  }
  // Embers deep inside.
  SourceRadial(cr, x, y, r * 0.6, {{0, Rgba{1, 0.5, 0.1, 0.8}}, {1, Rgba{1, 0.3, 0, 0}}});
  cairo_arc(cr, x, y, r * 0.6, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_restore(cr);
}

void Flames(cairo_t* cr, double x, double y, double size, double phase) {
  cairo_save(cr);
  Glow(cr, x, y, size * 1.6, Rgba{1, 0.45, 0.05, 0.35});
  // Three tongues licking up; `phase` (0..1) animates their height.
  for (int i = 0; i < 3; ++i) {
    const double ox = (i - 1) * size * 0.35;
    // Height swings between 0.65 and 1.35 of `size`. The 0.37 shift keeps the tongues out of step:
    // at phase 0 the first is 1.0 high and the second about 1.26. Phases 0 and 1 match, so the
    // animation loops.
    const double h = size * (1.0 + 0.35 * std::sin(2 * M_PI * (phase + i * 0.37)));
    const double w = size * 0.42;
    cairo_new_path(cr);
    cairo_move_to(cr, x + ox - w, y);
    cairo_curve_to(cr, x + ox - w, y - h * 0.5, x + ox - w * 0.2, y - h * 0.7, x + ox, y - h);
    cairo_curve_to(cr, x + ox + w * 0.2, y - h * 0.7, x + ox + w, y - h * 0.5, x + ox + w, y);
    // With y pointing down, this half circle bulges below y and rounds the base, from the right
    // corner back to the left.
    cairo_arc(cr, x + ox, y, w, 0, M_PI);
    cairo_close_path(cr);
    SourceLinear(cr, 0, y + w, 0, y - h,
                 {{0, Rgba{1, 0.95, 0.7, 1}},
                  {0.35, Rgba{1, 0.7, 0.15, 0.95}},
                  {0.75, Rgba{0.95, 0.3, 0.05, 0.75}},
                  {1, Rgba{0.6, 0.1, 0.02, 0}}});
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void Spark(cairo_t* cr, double x, double y, double size) {
  cairo_save(cr);
  Glow(cr, x, y, size * 2.2, Rgba{1, 0.8, 0.3, 0.6});
  cairo_set_source_rgba(cr, 1, 1, 0.85, 1);
  cairo_set_line_width(cr, std::max(0.8, size * 0.25));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Four lines through the centre make eight rays, 45 degrees apart; every second line is shorter.
  for (int i = 0; i < 4; ++i) {
    const double a = i * M_PI / 4 + 0.3;
    const double l = (i % 2 ? 0.6 : 1.0) * size;
    cairo_move_to(cr, x - std::cos(a) * l, y - std::sin(a) * l);
    cairo_line_to(cr, x + std::cos(a) * l, y + std::sin(a) * l);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

void Crack(cairo_t* cr, double x, double y, double length, Random& rnd, Rgba color) {
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
  SetColor(cr, color);
  cairo_set_line_width(cr, 0.8);
  for (int branch = 0; branch < 4; ++branch) {
    double a = rnd.Range(0, 2 * M_PI), px = x, py = y;
    cairo_move_to(cr, px, py);
    // The limit is drawn anew at each step, so branches end at different lengths: for length 12
    // the steps at 0 and 3 are certain, those at 6 and 9 depend on chance, and 12 ends it.
    for (double l = 0; l < length * rnd.Range(0.5, 1.0); l += 3) {
      // The turn adds to the previous heading, so the crack wanders instead of jittering around a
      // straight line.
      a += rnd.Range(-0.5, 0.5);
      px += std::cos(a) * 3;
      py += std::sin(a) * 3;
      cairo_line_to(cr, px, py);
    }
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void Beacon(cairo_t* cr, double x, double y, double r, Rgba color) {
  Glow(cr, x, y, r * 3, Rgba{color.r, color.g, color.b, 0.55 * color.a});
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  // White is mixed in with the lamp's own alpha, so the core turns paler without becoming more
  // opaque.
  SetColor(cr, Mix(color, Rgba{1, 1, 1, color.a}, 0.55));
  cairo_fill(cr);
}

}  // namespace art::ships
