// The mouse cursor (five frames of a glint running along its edge) and the five flashing lights
// of the menus and in-game panels. Both archives carry them.
#include <cmath>

#include "Art.h"
#include "ui_style.h"

namespace art {
namespace {

void ArrowPath(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_move_to(cr, 2, 2);
  cairo_line_to(cr, 24, 17);
  cairo_line_to(cr, 14.5, 18.5);
  cairo_line_to(cr, 20, 29);
  cairo_line_to(cr, 15.5, 31);
  cairo_line_to(cr, 10, 20.5);
  cairo_line_to(cr, 3, 27);
  cairo_close_path(cr);
}

void DrawCursor(cairo_t* cr, int pattern, int patterns, int, int) {
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Soft shadow, dark rim, cyan body with a lighter top face.
  cairo_save(cr);
  cairo_translate(cr, 1.5, 2);
  ArrowPath(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
  cairo_fill(cr);
  cairo_restore(cr);
  ArrowPath(cr);
  cairo_set_line_width(cr, 2.5);
  SetColor(cr, Hex(0x02081a));
  cairo_stroke_preserve(cr);
  cairo_pattern_t* body = cairo_pattern_create_linear(2, 2, 18, 26);
  cairo_pattern_add_color_stop_rgb(body, 0, 0.85, 0.98, 1.0);
  cairo_pattern_add_color_stop_rgb(body, 0.5, 0.25, 0.8, 1.0);
  cairo_pattern_add_color_stop_rgb(body, 1, 0.08, 0.4, 0.7);
  cairo_set_source(cr, body);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(body);
  cairo_set_line_width(cr, 1);
  SetColor(cr, Hex(0xffffff, 0.9));
  cairo_stroke(cr);
  // The glint travels from the tip down the long edge and fades out.
  const double t = pattern / static_cast<double>(patterns);
  const double gx = 2 + (24 - 2) * t * 1.1, gy = 2 + (17 - 2) * t * 1.1;
  cairo_save(cr);
  ArrowPath(cr);
  cairo_clip(cr);
  // A bright band across the arrow, square to its long edge, following the glint.
  cairo_translate(cr, gx, gy);
  cairo_rotate(cr, std::atan2(15, 22));
  cairo_pattern_t* band = cairo_pattern_create_linear(-6, 0, 6, 0);
  cairo_pattern_add_color_stop_rgba(band, 0, 1, 1, 1, 0);
  cairo_pattern_add_color_stop_rgba(band, 0.5, 1, 1, 1, 0.85 - 0.4 * t);
  cairo_pattern_add_color_stop_rgba(band, 1, 1, 1, 1, 0);
  cairo_rectangle(cr, -6, -40, 12, 80);
  cairo_set_source(cr, band);
  cairo_fill(cr);
  cairo_pattern_destroy(band);
  cairo_restore(cr);
  Glow(cr, gx, gy, 4, Rgba{1, 0.75, 0.4, 0.9 - 0.6 * t});
  // A tiny orange spark on the tip.
  Glow(cr, 2.5, 2.5, 3, Hex(0xff8a1f, 0.9));
}

const Registrar cursor(Picture{Archive::Menu, "cursor", 32, 32, 5, DrawCursor}, Archive::Play);

// A light: a hot core, a coloured halo and optional rays; it is shown for a moment at random.
void Flare(cairo_t* cr, double w, double h, Rgba color, int rays, double rayLength) {
  const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
  Glow(cr, cx, cy, r, Rgba{color.r, color.g, color.b, 0.95});
  Glow(cr, cx, cy, r * 0.6, Rgba{color.r, color.g, color.b, 0.9});
  Glow(cr, cx, cy, r * 0.35, Rgba{1, 1, 1, 1.0});
  for (int i = 0; i < rays; ++i) {
    const double a = i * M_PI / rays;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, a);
    const double len = rayLength * (i % 2 == 0 ? 1.0 : 0.55);
    cairo_move_to(cr, -len, 0);
    cairo_line_to(cr, 0, -1.2);
    cairo_line_to(cr, len, 0);
    cairo_line_to(cr, 0, 1.2);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, len);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 1, color.r, color.g, color.b, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
  }
}

// Twin indicator lamps (orange and green), the wide flare over the top bar, the status lamp
// and the beacon.
const Registrar light1(Picture{Archive::Menu, "light1", 32, 32, 1,
                               [](cairo_t* cr, int, int, int w, int h) {
                                 Flare(cr, w, h, Hex(0xff8a1f), 0, 0);
                               }},
                       Archive::Play);
const Registrar light2(Picture{Archive::Menu, "light2", 32, 32, 1,
                               [](cairo_t* cr, int, int, int w, int h) {
                                 Flare(cr, w, h, Hex(0x52ff9a), 0, 0);
                               }},
                       Archive::Play);
const Registrar light3(Picture{Archive::Menu, "light3", 256, 64, 1,
                               [](cairo_t* cr, int, int, int w, int h) {
                                 // An anamorphic streak: a long thin horizontal flare with a round
                                 // core.
                                 cairo_save(cr);
                                 cairo_translate(cr, w / 2.0, h / 2.0);
                                 cairo_scale(cr, w / 2.0, 5);
                                 cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
                                 cairo_pattern_add_color_stop_rgba(p, 0, 0.9, 0.98, 1.0, 0.95);
                                 cairo_pattern_add_color_stop_rgba(p, 0.3, 0.4, 0.85, 1.0, 0.5);
                                 cairo_pattern_add_color_stop_rgba(p, 1, 0.25, 0.82, 1.0, 0);
                                 cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
                                 cairo_set_source(cr, p);
                                 cairo_fill(cr);
                                 cairo_pattern_destroy(p);
                                 cairo_restore(cr);
                                 Glow(cr, w / 2.0, h / 2.0, h / 2.0, Hex(0x3fd0ff, 0.6));
                                 Glow(cr, w / 2.0, h / 2.0, h / 5.0, Rgba{1, 1, 1, 0.95});
                               }},
                       Archive::Play);
const Registrar light4(Picture{Archive::Menu, "light4", 48, 48, 1,
                               [](cairo_t* cr, int, int, int w, int h) {
                                 Flare(cr, w, h, Hex(0xffd34d), 2, w / 2.0);
                               }},
                       Archive::Play);
const Registrar light5(Picture{Archive::Menu, "light5", 64, 64, 1,
                               [](cairo_t* cr, int, int, int w, int h) {
                                 Flare(cr, w, h, Hex(0x3fd0ff), 4, w / 2.0);
                               }},
                       Archive::Play);

}  // namespace
}  // namespace art
