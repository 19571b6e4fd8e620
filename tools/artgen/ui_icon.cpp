// The program's icon for the desktop: the player's ship climbing out of a rounded tile of deep
// space towards a bright four-pointed star, with its engine trail behind it. The ship and the
// trail are the very pictures of play (drawn by their own painters, only scaled), so the icon
// always looks like the game. Drawn on a 256-unit square and scaled to each size.
#include <cmath>

#include "Art.h"
#include "ui_style.h"

namespace art {
namespace {

constexpr double kUnits = 256;

// The tile: navy glass turning to black at the rim, with a thin cyan edge like the menus'.
void DrawBadge(cairo_t* cr) {
  RoundedRect(cr, 10, 10, 236, 236, 46);
  cairo_pattern_t* space = cairo_pattern_create_radial(150, 96, 8, 128, 128, 190);
  cairo_pattern_add_color_stop_rgb(space, 0, 0.14, 0.22, 0.46);
  cairo_pattern_add_color_stop_rgb(space, 0.45, 0.05, 0.09, 0.22);
  cairo_pattern_add_color_stop_rgb(space, 1, 0.01, 0.02, 0.06);
  cairo_set_source(cr, space);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(space);
  cairo_set_line_width(cr, 5);
  SetColor(cr, Hex(0x020510));
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 2.2);
  SetColor(cr, Rgba{ui::kCyan.r, ui::kCyan.g, ui::kCyan.b, 0.85});
  cairo_stroke(cr);
}

// A star of four long rays and a glow: the "звезда" of the name.
void DrawStar(cairo_t* cr, double x, double y, double r) {
  Glow(cr, x, y, r * 1.2, Rgba{0.55, 0.85, 1.0, 0.55});
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_new_path(cr);
  for (int i = 0; i < 8; ++i) {
    const double a = i * M_PI / 4 - M_PI / 2;
    const double len = i % 2 == 0 ? r : r * 0.16;
    cairo_line_to(cr, len * std::cos(a), len * std::sin(a));
  }
  cairo_close_path(cr);
  cairo_pattern_t* light = cairo_pattern_create_radial(0, 0, 0, 0, 0, r);
  cairo_pattern_add_color_stop_rgba(light, 0, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(light, 0.35, 0.8, 0.95, 1, 1);
  cairo_pattern_add_color_stop_rgba(light, 1, 0.3, 0.75, 1, 0.2);
  cairo_set_source(cr, light);
  cairo_fill(cr);
  cairo_pattern_destroy(light);
  cairo_restore(cr);
}

void DrawStarField(cairo_t* cr) {
  Random rnd(0x1c0);
  cairo_save(cr);
  RoundedRect(cr, 14, 14, 228, 228, 42);
  cairo_clip(cr);
  for (int i = 0; i < 46; ++i) {
    const double x = rnd.Range(16, 240), y = rnd.Range(16, 240);
    const double r = rnd.Range(0.5, 1.7);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.8, 0.9, 1, rnd.Range(0.35, 0.9));
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// A picture of play, pattern `pattern`, drawn at its own size with (0, 0) at its top left.
void Paint(cairo_t* cr, const char* name, int pattern) {
  const Picture* p = FindPicture(Archive::Play, name);
  if (!p) return;
  cairo_surface_t* tile =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p->tileWidth, p->tileHeight);
  cairo_t* tc = cairo_create(tile);
  p->draw(tc, pattern, p->patterns, p->tileWidth, p->tileHeight);
  cairo_destroy(tc);
  cairo_set_source_surface(cr, tile, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
  cairo_paint(cr);
  cairo_surface_destroy(tile);
}

// The ship (120 × 100, centre line at x 60) with its trail (32 px wide) hanging centred under
// the nozzle, 10 px above the hull's bottom edge, as in play.
void DrawShip(cairo_t* cr) {
  cairo_save(cr);
  cairo_translate(cr, 60 - 16, 100 - 10);
  Paint(cr, "shleif", 3);
  cairo_restore(cr);
  Paint(cr, "player", 0);
}

}  // namespace

void DrawIcon(cairo_t* cr, int size) {
  cairo_save(cr);
  cairo_scale(cr, size / kUnits, size / kUnits);
  DrawBadge(cr);
  DrawStarField(cr);
  DrawStar(cr, 186, 66, 44);
  // The ship climbs towards the star: turned a little to the right, large enough that it still
  // reads as a ship at 32 pixels.
  cairo_save(cr);
  RoundedRect(cr, 12, 12, 232, 232, 44);
  cairo_clip(cr);
  cairo_translate(cr, 122, 140);
  cairo_rotate(cr, 0.38);
  cairo_scale(cr, 1.32, 1.32);
  cairo_translate(cr, -60, -56);
  DrawShip(cr);
  cairo_restore(cr);
  cairo_restore(cr);
}

}  // namespace art
