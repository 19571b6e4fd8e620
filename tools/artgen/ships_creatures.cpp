// Life of the world below and above the craft: a school of glowing fish under the sea surface,
// the comet-bird with its streaming tail, and the invisible catcher below the field.
#include <cmath>

#include "Art.h"
#include "ships_common.h"

namespace art::ships {
namespace {

struct Point2 {
  double x, y;
};

// One fish swimming up the screen: head at (x, y), body bending with the swim phase.
void Fish(cairo_t* cr, double x, double y, double length, double phase) {
  const int steps = 12;
  double sx[steps + 1], sy[steps + 1], sw[steps + 1];
  for (int i = 0; i <= steps; ++i) {
    const double s = static_cast<double>(i) / steps;
    sx[i] = x + std::sin(2 * M_PI * (phase - s * 0.8)) * length * 0.13 * s * s;
    sy[i] = y + s * length;
    sw[i] = length * 0.2 * std::sin(M_PI * std::min(1.0, s * 0.95 + 0.08)) * (1 - 0.6 * s);
  }
  // Shadow-dark body with a pale belly sheen.
  cairo_new_path(cr);
  for (int i = 0; i <= steps; ++i) cairo_line_to(cr, sx[i] + sw[i], sy[i]);
  for (int i = steps; i >= 0; --i) cairo_line_to(cr, sx[i] - sw[i], sy[i]);
  cairo_close_path(cr);
  SourceLinear(cr, x - length * 0.2, 0, x + length * 0.2, 0,
               {{0, Rgba{0.05, 0.2, 0.26, 0.85}},
                {0.5, Rgba{0.2, 0.5, 0.55, 0.9}},
                {1, Rgba{0.04, 0.16, 0.22, 0.85}}});
  cairo_fill(cr);
  // Tail fin.
  const double tx = sx[steps], ty = sy[steps];
  const double swing = std::sin(2 * M_PI * (phase - 0.8)) * length * 0.1;
  Poly(cr, {tx, ty - 1, tx - length * 0.16 + swing, ty + length * 0.2, tx + swing * 0.5,
            ty + length * 0.12, tx + length * 0.16 + swing, ty + length * 0.2});
  cairo_set_source_rgba(cr, 0.1, 0.35, 0.4, 0.8);
  cairo_fill(cr);
  // Glowing spots along the flanks and the eyes.
  for (int i = 2; i < steps - 2; i += 3) {
    Glow(cr, sx[i] + sw[i] * 0.6, sy[i], 1.8, Rgba{0.4, 1, 0.85, 0.9});
    Glow(cr, sx[i] - sw[i] * 0.6, sy[i], 1.8, Rgba{0.4, 1, 0.85, 0.9});
  }
  Glow(cr, sx[1], sy[1] - 0.5, 1.6, Rgba{0.8, 1, 1, 0.9});
}

void DrawFish(cairo_t* cr, int pattern, int patterns, int, int h) {
  const double phase = static_cast<double>(pattern) / patterns;
  Random rnd = Rng(77);
  // A loose diamond formation, larger fish in front.
  const Point2 places[] = {{48, 4},  {32, 14}, {64, 13}, {18, 26}, {48, 24},
                           {78, 27}, {34, 36}, {62, 37}, {48, 44}};
  for (const Point2& p : places) {
    const double length = 24 - p.y * 0.18 + rnd.Range(-2, 2);
    const double x = p.x + rnd.Range(-3, 3), y = p.y + rnd.Range(-2, 2);
    Fish(cr, x, y, std::min(length, h - y - length * 0.22 - 1), phase + rnd.Uniform());
  }
}

// A comet-bird flying up: glowing head, two flapping flares, and a tail whose sparks stream
// down through the sixteen patterns.
void DrawKometa(cairo_t* cr, int pattern, int patterns, int w, int h) {
  const double t = static_cast<double>(pattern) / patterns;
  const double cx = w / 2.0, hy = 22;
  const double tailLen = h - hy - 4;
  // Tail body: narrow at the head, widening and fading behind it.
  const double sway = std::sin(2 * M_PI * t) * 3;
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 4, hy);
  cairo_curve_to(cr, cx - 8, hy + tailLen * 0.35, cx - 15 + sway, hy + tailLen * 0.75,
                 cx - 13 + sway, hy + tailLen);
  cairo_line_to(cr, cx + 13 + sway, hy + tailLen);
  cairo_curve_to(cr, cx + 15 + sway, hy + tailLen * 0.75, cx + 8, hy + tailLen * 0.35, cx + 4, hy);
  cairo_close_path(cr);
  SourceLinear(
      cr, 0, hy, 0, hy + tailLen,
      {{0, Rgba{0.7, 0.95, 1, 0.8}}, {0.35, Rgba{0.3, 0.6, 1, 0.4}}, {1, Rgba{0.5, 0.25, 0.9, 0}}});
  cairo_fill(cr);
  // A bright core streak down the middle.
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 2, hy);
  cairo_curve_to(cr, cx - 3, hy + tailLen * 0.3, cx - 2 + sway * 0.5, hy + tailLen * 0.55,
                 cx + sway * 0.6, hy + tailLen * 0.7);
  cairo_curve_to(cr, cx + 2 + sway * 0.5, hy + tailLen * 0.55, cx + 3, hy + tailLen * 0.3, cx + 2,
                 hy);
  cairo_close_path(cr);
  SourceLinear(cr, 0, hy, 0, hy + tailLen * 0.7,
               {{0, Rgba{1, 1, 1, 0.9}}, {1, Rgba{0.6, 0.85, 1, 0}}});
  cairo_fill(cr);
  // Sparks streaming down the tail; each returns to the head after one loop.
  for (int i = 0; i < 14; ++i) {
    double u = i / 14.0 + t;
    u -= std::floor(u);
    const double y = hy + 4 + u * tailLen * 0.95;
    const double x = cx + std::sin(i * 2.3 + u * 9) * (2 + u * 7) + sway * u;
    Glow(cr, x, y, 2.6 - u * 1.2, Rgba{0.85, 0.95, 1, 0.95 * (1 - u)});
  }
  // Wings: luminous flares swept back from the head, beating twice per loop.
  const double beat = std::sin(4 * M_PI * t);
  for (int side : {-1, 1}) {
    const double tipX = cx + side * (15 + 3 * beat), tipY = hy + 16 - 7 * beat;
    cairo_new_path(cr);
    cairo_move_to(cr, cx + side * 2, hy - 3);
    cairo_curve_to(cr, cx + side * 9, hy - 4 - 3 * beat, tipX, tipY - 10, tipX, tipY);
    cairo_curve_to(cr, cx + side * 9, tipY - 5, cx + side * 5, hy + 7, cx + side * 2, hy + 7);
    cairo_close_path(cr);
    SourceLinear(
        cr, cx, 0, tipX, 0,
        {{0, Rgba{0.9, 1, 1, 0.9}}, {0.6, Rgba{0.4, 0.8, 1, 0.5}}, {1, Rgba{0.5, 0.4, 1, 0.1}}});
    cairo_fill(cr);
  }
  // Head.
  Glow(cr, cx, hy, 20, Rgba{0.4, 0.8, 1, 0.6});
  FillEllipse(cr, cx, hy, 5, 6.5,
              {{0, Rgba{1, 1, 1, 1}}, {0.6, Rgba{0.8, 0.97, 1, 1}}, {1, Rgba{0.5, 0.85, 1, 0.6}}});
}

// The catcher is drawn with alpha 0; every texel is solid so nothing slips through it.
void DrawLastWall(cairo_t* cr, int, int, int w, int h) {
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source_rgba(cr, 0.45, 0.1, 0.1, 1);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 0.85, 0.3, 0.2, 1);
  cairo_set_line_width(cr, 3);
  for (double x = -h; x < w; x += 16) {
    cairo_move_to(cr, x, h);
    cairo_line_to(cr, x + h, 0);
  }
  cairo_stroke(cr);
}

const Registrar kFish{Picture{Archive::Play, "fish", 96, 64, 7, DrawFish}};
const Registrar kKometa{Picture{Archive::Play, "kometa", 48, 128, 16, DrawKometa}};
const Registrar kLastWall{Picture{Archive::Play, "lastwall", 1400, 40, 1, DrawLastWall}};

}  // namespace
}  // namespace art::ships
