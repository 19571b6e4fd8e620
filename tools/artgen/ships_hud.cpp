// The health bar and its frame. The game cuts the bar's tile to the leftmost Health × 1.03
// pixels, so the bar runs from red on the left to green on the right: a full bar ends green and
// a failing one shows only red. The frame is drawn after the bar, over it, so its inside is
// glass: a faint trough, a sheen and marks at every fifth of the health.
#include <cmath>

#include "Art.h"
#include "ships_common.h"

namespace art::ships {
namespace {

void DrawBlood(cairo_t* cr, int, int, int w, int h) {
  cairo_rectangle(cr, 0, 0, w, h);
  SourceLinear(cr, 0, 0, w, 0,
               {{0, Hex(0xd81e2a)},
                {0.3, Hex(0xff5a1e)},
                {0.55, Hex(0xffc02a)},
                {0.8, Hex(0x8ae03a)},
                {1, Hex(0x3ae070)}});
  cairo_fill(cr);
  // Rounded lighting: bright upper half, darker lower edge.
  cairo_rectangle(cr, 0, 0, w, h);
  SourceLinear(cr, 0, 0, 0, h,
               {{0, Rgba{1, 1, 1, 0.55}},
                {0.45, Rgba{1, 1, 1, 0.08}},
                {0.55, Rgba{0, 0, 0, 0}},
                {1, Rgba{0, 0, 0, 0.4}}});
  cairo_fill(cr);
  // Fine cells so a cut edge reads as a segmented gauge.
  cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
  cairo_set_line_width(cr, 1);
  for (double x = 4.5; x < w; x += 4) {
    cairo_move_to(cr, x, 1);
    cairo_line_to(cr, x, h - 1);
  }
  cairo_stroke(cr);
}

void DrawBloodBack(cairo_t* cr, int, int, int w, int h) {
  // Trough.
  cairo_rectangle(cr, 1, 1, w - 2, h - 2);
  cairo_set_source_rgba(cr, 0.02, 0.06, 0.12, 0.25);
  cairo_fill(cr);
  // Marks at every fifth.
  for (int i = 1; i < 5; ++i) {
    const double x = 1 + std::round((w - 2) * i / 5.0) + 0.5;
    cairo_move_to(cr, x, 1);
    cairo_line_to(cr, x, h - 1);
  }
  cairo_set_source_rgba(cr, 0.02, 0.05, 0.1, 0.55);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // Glass sheen along the top.
  cairo_rectangle(cr, 1, 1, w - 2, (h - 2) * 0.4);
  SourceLinear(cr, 0, 1, 0, 1 + (h - 2) * 0.4, {{0, Rgba{1, 1, 1, 0.3}}, {1, Rgba{1, 1, 1, 0}}});
  cairo_fill(cr);
  // Bevelled cyan border.
  cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
  SourceLinear(cr, 0, 0, 0, h, {{0, Hex(0xbff2ff)}, {0.5, Hex(0x3fd0ff)}, {1, Hex(0x1a5a80)}});
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  for (double x : {0.0, w - 3.0}) {
    cairo_rectangle(cr, x, 0, 3, h);
    SetColor(cr, Hex(0xbff2ff));
    cairo_fill(cr);
  }
}

const Registrar kBlood{Picture{Archive::Play, "blood", 103, 12, 1, DrawBlood}};
const Registrar kBloodBack{Picture{Archive::Play, "bloodback", 105, 14, 1, DrawBloodBack}};

}  // namespace
}  // namespace art::ships
