// The focus frame of the menus and panels: the widget the keys or a pad would press, ringed by
// an orange glow with a pale inner line and chamfered corners, in the panels' style. Nine tiles
// (three corners and edges a row, the empty middle last of the second row): the game stretches
// the edges along a widget of any size and keeps the corners as they are. Both archives carry it.
#include "Art.h"
#include "ui_style.h"

namespace art {
namespace {

constexpr int kTile = 16;

void DrawFocusTile(cairo_t* cr, int pattern, int, int, int) {
  // Each tile is its third of one 48 x 48 frame; past the chamfers the edges are the same all
  // along, so stretching them changes nothing.
  cairo_translate(cr, -kTile * (pattern % 3), -kTile * (pattern / 3));
  const double inset = 5, size = 3 * kTile - 2 * inset, cut = 6;
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  const struct {
    double width;
    Rgba color;
  } strokes[] = {
      {9, Hex(0xff8a1f, 0.16)},
      {6, Hex(0xff8a1f, 0.3)},
      {3, Hex(0xff8a1f, 0.85)},
      {1, Hex(0xfff0c8, 1.0)},
  };
  for (const auto& stroke : strokes) {
    ui::ChamferPath(cr, inset, inset, size, size, cut);
    cairo_set_line_width(cr, stroke.width);
    SetColor(cr, stroke.color);
    cairo_stroke(cr);
  }
}

const Registrar focus(Picture{Archive::Menu, "focus", kTile, kTile, 9, DrawFocusTile, 3},
                      Archive::Play);

}  // namespace
}  // namespace art
