// The studio logo (fades in on black), its small button in the main menu, and the game's title.
#include <cmath>

#include "Art.h"
#include "ui_style.h"

namespace art {
namespace ui {

void TitleLettering(cairo_t* cr, double cx, double baseline, double size) {
  const std::string title = Tr("Звездолом", "Zvezdolom");
  cairo_save(cr);
  SelectFace(cr, Face::Bold, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, title.c_str(), &e);
  // A forward lean gives the lettering speed.
  cairo_matrix_t lean;
  cairo_matrix_init(&lean, 1, 0, -0.18, 1, 0.18 * baseline, 0);
  cairo_transform(cr, &lean);
  const double x = cx - e.x_advance / 2;
  auto path = [&] {
    cairo_new_path(cr);
    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, title.c_str());
  };
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Outer cyan glow.
  path();
  for (int i = 6; i >= 1; --i) {
    cairo_set_line_width(cr, size * 0.05 * i);
    cairo_set_source_rgba(cr, 0.25, 0.82, 1.0, 0.06);
    cairo_stroke_preserve(cr);
  }
  // Dark rim, then a thin bright rim.
  cairo_set_line_width(cr, size * 0.09);
  cairo_set_source_rgb(cr, 0.02, 0.05, 0.12);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, size * 0.035);
  cairo_set_source_rgb(cr, 0.45, 0.85, 1.0);
  cairo_stroke_preserve(cr);
  // Chrome: bright sky above a dark horizon line, warm light below it.
  const double top = baseline - size * 0.74;
  cairo_pattern_t* chrome = cairo_pattern_create_linear(0, top, 0, baseline);
  cairo_pattern_add_color_stop_rgb(chrome, 0.0, 1.0, 1.0, 1.0);
  cairo_pattern_add_color_stop_rgb(chrome, 0.30, 0.78, 0.88, 0.96);
  cairo_pattern_add_color_stop_rgb(chrome, 0.50, 0.30, 0.42, 0.58);
  cairo_pattern_add_color_stop_rgb(chrome, 0.53, 0.12, 0.18, 0.30);
  cairo_pattern_add_color_stop_rgb(chrome, 0.70, 0.55, 0.50, 0.48);
  cairo_pattern_add_color_stop_rgb(chrome, 0.92, 1.0, 0.72, 0.40);
  cairo_pattern_add_color_stop_rgb(chrome, 1.0, 1.0, 0.55, 0.15);
  cairo_set_source(cr, chrome);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(chrome);
  // Fine highlight along the upper edges: the path shifted down and clipped away.
  cairo_save(cr);
  cairo_clip(cr);
  cairo_translate(cr, 0, size * 0.03);
  path();
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_rectangle(cr, x - size, top - size, e.x_advance + 2 * size, 3 * size);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_restore(cr);
  // A star glint breaking on the top of the first letter.
  const double gx = cx - e.x_advance / 2 + size * 0.18, gy = baseline - size * 0.7;
  Glow(cr, gx, gy, size * 0.35, Hex(0xffffff, 0.6));
  cairo_save(cr);
  cairo_translate(cr, gx, gy);
  for (int i = 0; i < 4; ++i) {
    const double len = (i % 2 == 0 ? 0.55 : 0.3) * size;
    cairo_save(cr);
    cairo_rotate(cr, i * M_PI / 2 + 0.2);
    cairo_move_to(cr, 0, -size * 0.03);
    cairo_line_to(cr, len, 0);
    cairo_line_to(cr, 0, size * 0.03);
    cairo_close_path(cr);
    cairo_pattern_t* ray = cairo_pattern_create_linear(0, 0, len, 0);
    cairo_pattern_add_color_stop_rgba(ray, 0, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(ray, 1, 0.6, 0.9, 1, 0);
    cairo_set_source(cr, ray);
    cairo_fill(cr);
    cairo_pattern_destroy(ray);
    cairo_restore(cr);
  }
  cairo_restore(cr);
}

}  // namespace ui

namespace {

using ui::Face;

// Spaced capitals of the studio's name.
void Wordmark(cairo_t* cr, const std::string& text, double cx, double baseline, double size,
              double spacing, Rgba color) {
  ui::SelectFace(cr, Face::Bold, size);
  // Measure with the spacing added after every letter but the last.
  double total = 0;
  std::vector<std::string> letters;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
    letters.push_back(text.substr(i, n));
    i += n;
  }
  for (std::size_t i = 0; i < letters.size(); ++i) {
    total +=
        ui::TextWidth(cr, letters[i], Face::Bold, size) + (i + 1 < letters.size() ? spacing : 0);
  }
  double x = cx - total / 2;
  for (const std::string& l : letters) {
    ui::Label(cr, l, x, baseline, size, color);
    x += ui::TextWidth(cr, l, Face::Bold, size) + spacing;
  }
}

// The logo screen: the mark, the name and the line under it, on transparency over black.
void DrawLogo(cairo_t* cr, int, int, int w, int h) {
  Glow(cr, w / 2.0, 120, 118, Hex(0x1a4a8a, 0.5));
  ui::StudioMark(cr, w / 2.0, 118, 92);
  Wordmark(cr, "NOVA ORBITA", w / 2.0, 252, 40, 7, ui::kWhite);
  cairo_pattern_t* rule = cairo_pattern_create_linear(40, 0, w - 40, 0);
  cairo_pattern_add_color_stop_rgba(rule, 0, 1, 0.54, 0.12, 0);
  cairo_pattern_add_color_stop_rgba(rule, 0.5, 1, 0.6, 0.2, 1);
  cairo_pattern_add_color_stop_rgba(rule, 1, 1, 0.54, 0.12, 0);
  cairo_rectangle(cr, 40, 268, w - 80, 2);
  cairo_set_source(cr, rule);
  cairo_fill(cr);
  cairo_pattern_destroy(rule);
  Wordmark(cr, "GAME STUDIO", w / 2.0, 296, 16, 9, Hex(0x9fdcff));
  (void)h;
}

const Registrar logo(Picture{Archive::Menu, "logo", 460, 320, 1, DrawLogo});

// The studio's badge in the bottom-left corner of the main menu (drawn at (-3, 516)).
const Registrar logoButton(Picture{
    Archive::Menu, "b_logo", 150, 84, 2, [](cairo_t* cr, int pattern, int, int w, int h) {
      const bool hover = pattern == 1;
      ui::ChamferPath(cr, 6, 8, w - 12, h - 14, 12);
      cairo_pattern_t* p = cairo_pattern_create_linear(0, 8, 0, h - 6);
      cairo_pattern_add_color_stop_rgba(p, 0, 0.10, 0.2, 0.38, hover ? 0.97 : 0.9);
      cairo_pattern_add_color_stop_rgba(p, 1, 0.03, 0.06, 0.14, hover ? 0.97 : 0.9);
      cairo_set_source(cr, p);
      cairo_fill_preserve(cr);
      cairo_pattern_destroy(p);
      cairo_set_line_width(cr, hover ? 2 : 1.4);
      SetColor(cr, hover ? Hex(0xa8f0ff) : Hex(0x3fd0ff, 0.85));
      cairo_stroke(cr);
      if (hover) Glow(cr, 40, h / 2.0 + 1, 34, Hex(0xff8a1f, 0.35));
      ui::StudioMark(cr, 40, h / 2.0 + 1, 26);
      ui::Label(cr, "NOVA", 72, 40, 17, hover ? ui::kWhite : Hex(0xcdefff));
      ui::Label(cr, "ORBITA", 72, 58, 14, hover ? Hex(0xffb060) : Hex(0x7fcbe8));
    }});

// The title over the main menu at (70, 60).
const Registrar title(Picture{
    Archive::Menu, "name", 660, 130, 1,
    [](cairo_t* cr, int, int, int w, int) { ui::TitleLettering(cr, w / 2.0 + 8, 101, 90); }});

}  // namespace
}  // namespace art
