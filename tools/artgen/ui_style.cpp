// Shared drawing of the interface pictures: glass panels, buttons, labels, lamps, the studio mark.
#include "ui_style.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace art::ui {
namespace {

// Paints interface artwork straight into the caller's Cairo context by layering translucent
// gradients and strokes over cut-corner outlines and text. Text calls share the font held in the
// context: measuring goes through SelectFace and leaves its face and size selected, so each
// drawing call selects its own font again. Larger pieces build on smaller ones, with Paragraph and
// Button measuring first and then handing the text to Label. Layers are painted back to front, so
// the order of the calls is part of the picture. Panel, Button and StudioMark restore the graphics
// state at the end, while Label, Lamp and Heading leave their last source set.
void AddStop(cairo_pattern_t* p, double offset, Rgba c, double alphaScale = 1.0) {
  cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, c.a * alphaScale);
}

// Blends alpha as well as colour and does not clamp t: 0 gives a, 1 gives b. Panel's 0.35 keeps
// 65% of the lighter glass.
Rgba Mix(Rgba a, Rgba b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

}  // namespace

// Bold and CondensedBold share the bold weight and differ only in family. The choice stays on the
// context after the call.
void SelectFace(cairo_t* cr, Face face, double size) {
  const char* family = face == Face::CondensedBold ? "DejaVu Sans Condensed" : "DejaVu Sans";
  cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL,
                         face == Face::Regular ? CAIRO_FONT_WEIGHT_NORMAL : CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
}

// Returns the advance, not the inked width, so spaces at the ends count and the result matches how
// far the pen moves.
double TextWidth(cairo_t* cr, const std::string& utf8, Face face, double size) {
  SelectFace(cr, face, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, utf8.c_str(), &e);
  return e.x_advance;
}

// Scales once in proportion instead of searching: text 300 wide at size 20 with a limit of 240
// gives 16. Text that already fits keeps its size and is never enlarged. The context is left at
// the size passed in, so select the returned size before drawing or measuring.
double FitSize(cairo_t* cr, const std::string& utf8, Face face, double size, double maxWidth) {
  const double w = TextWidth(cr, utf8, face, size);
  return w > maxWidth ? size * maxWidth / w : size;
}

// Adds one closed eight-sided outline to the current path without painting it; the caller fills,
// strokes or clips.
void ChamferPath(cairo_t* cr, double x, double y, double w, double h, double cut) {
  // Keeps opposite cuts from crossing: a 40 by 20 box asked for a cut of 18 gets 10, and its short
  // ends become points.
  cut = std::min(cut, std::min(w, h) / 2);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x + cut, y);
  cairo_line_to(cr, x + w - cut, y);
  cairo_line_to(cr, x + w, y + cut);
  cairo_line_to(cr, x + w, y + h - cut);
  cairo_line_to(cr, x + w - cut, y + h);
  cairo_line_to(cr, x + cut, y + h);
  cairo_line_to(cr, x, y + h - cut);
  cairo_line_to(cr, x, y + cut);
  cairo_close_path(cr);
}

void Panel(cairo_t* cr, double x, double y, double w, double h, const PanelStyle& style) {
  cairo_save(cr);
  const double c = style.cut;
  // Body: deep glass, a touch lighter at the top.
  ChamferPath(cr, x + 1, y + 1, w - 2, h - 2, c);
  cairo_pattern_t* body = cairo_pattern_create_linear(0, y, 0, y + h);
  AddStop(body, 0, Mix(kGlassLight, kGlass, 0.35), style.opacity);
  AddStop(body, 0.35, kGlass, style.opacity);
  AddStop(body, 1, Hex(0x060c1c), style.opacity);
  cairo_set_source(cr, body);
  // The path is preserved because the clip below uses the same outline. That clip consumes it, so
  // the scan lines start from an empty path.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(body);
  cairo_clip(cr);
  // Faint scan lines and a diagonal sheen make the glass read as a screen.
  if (style.grid) {
    cairo_set_line_width(cr, 1);
    // The half-pixel offset puts a one-pixel line on a single pixel row when y is whole and the
    // context unscaled: for y = 0, rows 3, 7, 11 and so on.
    for (double ly = y + 3.5; ly < y + h; ly += 4) {
      cairo_move_to(cr, x, ly);
      cairo_line_to(cr, x + w, ly);
    }
    cairo_set_source_rgba(cr, 0.25, 0.8, 1.0, 0.035);
    cairo_stroke(cr);
  }
  // The stops at 0.45 and 0.46 nearly coincide, which gives the sheen a sharp diagonal edge; past
  // it the paint is fully transparent.
  cairo_pattern_t* sheen = cairo_pattern_create_linear(x, y, x + w * 0.55, y + h * 0.9);
  cairo_pattern_add_color_stop_rgba(sheen, 0, 0.6, 0.9, 1.0, 0.10);
  cairo_pattern_add_color_stop_rgba(sheen, 0.45, 0.6, 0.9, 1.0, 0.03);
  cairo_pattern_add_color_stop_rgba(sheen, 0.46, 0.6, 0.9, 1.0, 0.0);
  cairo_set_source(cr, sheen);
  cairo_paint(cr);
  cairo_pattern_destroy(sheen);
  // Inner glow along the edge.
  cairo_set_line_width(cr, 10);
  // The stroke is 10 wide and centred on the clip outline, so only its inner 5 pixels show.
  ChamferPath(cr, x + 1, y + 1, w - 2, h - 2, c);
  SetColor(cr, Hex(0x3fd0ff, 0.07));
  cairo_stroke(cr);
  // The border strokes must not be cut by the glass outline. The reset also lifts a clip set by
  // the caller, until the final restore brings it back.
  cairo_reset_clip(cr);

  // Bevel: a dark outer line, the cyan edge, and a pale highlight along the top-left.
  cairo_set_line_width(cr, 3);
  // An inset of half the line width keeps the 3-pixel stroke just inside the rectangle.
  ChamferPath(cr, x + 1.5, y + 1.5, w - 3, h - 3, c);
  SetColor(cr, Hex(0x02060e, 0.9));
  cairo_stroke(cr);
  cairo_set_line_width(cr, 1.6);
  // The cut shrinks as the outlines move inward, here by 1 and below by 3, to keep the diagonal
  // gaps close to the straight ones. From the dark line to the innermost line that is about 3.5
  // pixels against 4; an unchanged cut would give about 5.7.
  ChamferPath(cr, x + 2.5, y + 2.5, w - 5, h - 5, c - 1);
  cairo_pattern_t* edge = cairo_pattern_create_linear(x, y, x + w, y + h);
  AddStop(edge, 0, Hex(0x8fe8ff));
  AddStop(edge, 0.5, kCyan);
  AddStop(edge, 1, Hex(0x1f7fa8));
  cairo_set_source(cr, edge);
  cairo_stroke(cr);
  cairo_pattern_destroy(edge);
  cairo_set_line_width(cr, 1);
  ChamferPath(cr, x + 5.5, y + 5.5, w - 11, h - 11, c - 3);
  SetColor(cr, Hex(0x3fd0ff, 0.22));
  cairo_stroke(cr);

  if (style.corners) {
    // Bright brackets on the cut corners.
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, Hex(0xc8f6ff));
    const double k = c + 16;
    // Draws one bracket from the corner (ax, ay); sx and sy are +1 or -1 and point into the panel,
    // so one shape serves four corners. With a cut of 18, k is 34 and each arm runs 16 pixels
    // along its side.
    auto bracket = [&](double ax, double ay, double sx, double sy) {
      cairo_move_to(cr, ax + sx * k, ay + sy * 2.5);
      cairo_line_to(cr, ax + sx * c, ay + sy * 2.5);
      cairo_line_to(cr, ax + sx * 2.5, ay + sy * c);
      cairo_line_to(cr, ax + sx * 2.5, ay + sy * k);
      cairo_stroke(cr);
    };
    bracket(x, y, 1, 1);
    bracket(x + w, y, -1, 1);
    bracket(x, y + h, 1, -1);
    bracket(x + w, y + h, -1, -1);
  }
  cairo_restore(cr);
}

void Label(cairo_t* cr, const std::string& utf8, double x, double baseline, double size, Rgba color,
           Face face) {
  SelectFace(cr, face, size);
  // The shadow's alpha follows the label's, so a faded label does not leave a strong shadow: at
  // alpha 0.5 the shadow gets 0.375.
  cairo_set_source_rgba(cr, 0, 0.02, 0.08, 0.75 * color.a);
  cairo_move_to(cr, x + 1.2, baseline + 1.6);
  cairo_show_text(cr, utf8.c_str());
  SetColor(cr, color);
  // Showing text moves the current point to its end, so the pen has to be set again for the second
  // pass.
  cairo_move_to(cr, x, baseline);
  cairo_show_text(cr, utf8.c_str());
}

void CentredLabel(cairo_t* cr, const std::string& utf8, double cx, double baseline, double size,
                  Rgba color, Face face) {
  // Measures with the same face and size that Label draws with; otherwise the text would sit off
  // centre.
  Label(cr, utf8, cx - TextWidth(cr, utf8, face, size) / 2, baseline, size, color, face);
}

void Heading(cairo_t* cr, const std::string& utf8, double cx, double baseline, double size) {
  const double w = TextWidth(cr, utf8, Face::Bold, size);
  const double x = cx - w / 2;
  // Glow: the text blurred by repeated faint strokes.
  SelectFace(cr, Face::Bold, size);
  cairo_save(cr);
  cairo_move_to(cr, x, baseline);
  cairo_text_path(cr, utf8.c_str());
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (int i = 4; i >= 1; --i) {
    // Widths run 10, 7.5, 5, 2.5 over one preserved path. Near the letter outline all four overlap
    // and build up to about 25% opacity, while the outer fringe gets a single 7% layer.
    cairo_set_line_width(cr, i * 2.5);
    cairo_set_source_rgba(cr, 0.25, 0.82, 1.0, 0.07);
    cairo_stroke_preserve(cr);
  }
  // Saving and restoring does not cover the path, so the preserved text outline has to be dropped
  // by hand.
  cairo_new_path(cr);
  cairo_restore(cr);
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, baseline - size * 0.8, 0, baseline);
  cairo_pattern_add_color_stop_rgb(fill, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(fill, 1, 0.62, 0.9, 1.0);
  cairo_move_to(cr, x, baseline);
  cairo_text_path(cr, utf8.c_str());
  cairo_set_source(cr, fill);
  cairo_fill(cr);
  cairo_pattern_destroy(fill);
  // Rule: bright in the middle, fading out to both sides, with an orange dot on each end.
  const double ry = baseline + size * 0.42;
  // Short headings still get a rule of 240 pixels in all: a width of 100 would give 75 per side
  // and is raised to 120, while 200 gives 150.
  const double half = std::max(w * 0.75, 120.0);
  cairo_pattern_t* rule = cairo_pattern_create_linear(cx - half, 0, cx + half, 0);
  cairo_pattern_add_color_stop_rgba(rule, 0, 0.25, 0.82, 1.0, 0);
  cairo_pattern_add_color_stop_rgba(rule, 0.5, 0.75, 0.95, 1.0, 0.95);
  cairo_pattern_add_color_stop_rgba(rule, 1, 0.25, 0.82, 1.0, 0);
  cairo_rectangle(cr, cx - half, ry, 2 * half, 1.5);
  cairo_set_source(cr, rule);
  cairo_fill(cr);
  cairo_pattern_destroy(rule);
  for (int side : {-1, 1}) {
    // The dots are placed 18 pixels beyond the text, not at the tips of the rule, and centred on
    // its 1.5-pixel thickness.
    Glow(cr, cx + side * (w / 2 + 18), ry + 0.75, 5, Hex(0xff8a1f, 0.9));
  }
}

// Wraps greedily, word by word. Extraction splits on whitespace, so line breaks and repeated
// spaces in the text collapse to single spaces. Three lines from baseline 100 with leading 20
// return 160; text without words draws nothing and returns the baseline unchanged.
double Paragraph(cairo_t* cr, const std::string& utf8, double x, double baseline, double width,
                 double size, double leading, Rgba color, Face face, bool centred) {
  std::istringstream words(utf8);
  std::string word, line;
  // Captures by reference: it draws the pending line, then moves the by-value baseline parameter
  // that is finally returned.
  auto flush = [&] {
    if (!line.empty()) {
      const double indent = centred ? (width - TextWidth(cr, line, face, size)) / 2 : 0;
      Label(cr, line, x + indent, baseline, size, color, face);
    }
    baseline += leading;
    line.clear();
  };
  while (words >> word) {
    const std::string candidate = line.empty() ? word : line + " " + word;
    // The empty check lets a word wider than the paragraph take a line of its own and overrun it,
    // instead of first flushing an empty line.
    if (!line.empty() && TextWidth(cr, candidate, face, size) > width) {
      flush();
      line = word;
    } else {
      line = candidate;
    }
  }
  if (!line.empty()) flush();
  return baseline;
}

void Button(cairo_t* cr, int width, int height, const std::string& label, bool hover,
            double textSize) {
  cairo_save(cr);
  // Low buttons get smaller corners: height 30 gives 9, and from height 40 the cut stays at 12.
  const double cut = std::min(12.0, height * 0.3);
  // The 3-pixel margin is what the halo needs, since its widest stroke is 6 and reaches 3
  // outwards.
  const double x = 3, y = 3, w = width - 6, h = height - 6;
  if (hover) {
    // Halo around the lit button.
    for (int i = 3; i >= 1; --i) {
      cairo_set_line_width(cr, i * 2.0);
      ChamferPath(cr, x, y, w, h, cut);
      cairo_set_source_rgba(cr, 0.4, 0.9, 1.0, 0.10);
      cairo_stroke(cr);
    }
  }
  ChamferPath(cr, x, y, w, h, cut);
  cairo_pattern_t* body = cairo_pattern_create_linear(0, y, 0, y + h);
  if (hover) {
    AddStop(body, 0, Hex(0x2a5a8e, 0.97));
    AddStop(body, 0.5, Hex(0x143264, 0.97));
    AddStop(body, 1, Hex(0x0c1a3a, 0.97));
  } else {
    AddStop(body, 0, Hex(0x1a3462, 0.94));
    AddStop(body, 0.5, Hex(0x0e1e42, 0.94));
    AddStop(body, 1, Hex(0x070f24, 0.94));
  }
  cairo_set_source(cr, body);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(body);
  // A nested save lets the glass clip be undone by restoring, which keeps a clip set by the
  // caller.
  cairo_save(cr);
  cairo_clip(cr);
  // Glass highlight on the upper half.
  cairo_rectangle(cr, x, y, w, h * 0.45);
  cairo_pattern_t* gloss = cairo_pattern_create_linear(0, y, 0, y + h * 0.45);
  cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, hover ? 0.16 : 0.09);
  cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0.0);
  cairo_set_source(cr, gloss);
  cairo_fill(cr);
  cairo_pattern_destroy(gloss);
  if (hover) {
    // Warm light rising from the bottom edge and the orange accent bar on the left.
    cairo_pattern_t* warm = cairo_pattern_create_linear(0, y + h, 0, y + h * 0.4);
    // Stop 0 lies on the bottom edge and stop 1 at 40% of the height from the top, so the warmth
    // covers the lower 60%.
    cairo_pattern_add_color_stop_rgba(warm, 0, 1.0, 0.54, 0.12, 0.35);
    cairo_pattern_add_color_stop_rgba(warm, 1, 1.0, 0.54, 0.12, 0.0);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, warm);
    cairo_fill(cr);
    cairo_pattern_destroy(warm);
  }
  cairo_restore(cr);

  // Edge.
  cairo_set_line_width(cr, hover ? 2.0 : 1.5);
  ChamferPath(cr, x + 0.5, y + 0.5, w - 1, h - 1, cut);
  SetColor(cr, hover ? Hex(0xa8f0ff) : Hex(0x3fd0ff, 0.9));
  cairo_stroke(cr);
  cairo_set_line_width(cr, 1);
  ChamferPath(cr, x + 3.5, y + 3.5, w - 7, h - 7, cut - 2);
  SetColor(cr, Hex(0x3fd0ff, hover ? 0.35 : 0.16));
  cairo_stroke(cr);

  // Side ticks: cyan when idle, orange when lit; small buttons have no room for them.
  const bool ticks = w > 100;
  const Rgba tick = hover ? kOrange : Hex(0x3fd0ff, 0.75);
  SetColor(cr, tick);
  const double th = h * 0.42;
  if (ticks) {
    cairo_rectangle(cr, x + 6, y + (h - th) / 2, hover ? 4 : 2.5, th);
    // Subtracts the tick's own width to mirror the left one: when lit, they cover x + 6 to x + 10
    // and the matching span from the right.
    cairo_rectangle(cr, x + w - 6 - (hover ? 4 : 2.5), y + (h - th) / 2, hover ? 4 : 2.5, th);
    cairo_fill(cr);
  }
  if (hover && ticks) {
    Glow(cr, x + 8, y + h / 2, th * 0.9, Hex(0xff8a1f, 0.35));
    Glow(cr, x + w - 8, y + h / 2, th * 0.9, Hex(0xff8a1f, 0.35));
  }
  if (hover) {
    // Orange underline under the label.
    cairo_pattern_t* line = cairo_pattern_create_linear(x + w * 0.2, 0, x + w * 0.8, 0);
    cairo_pattern_add_color_stop_rgba(line, 0, 1, 0.54, 0.12, 0);
    cairo_pattern_add_color_stop_rgba(line, 0.5, 1, 0.6, 0.2, 1);
    cairo_pattern_add_color_stop_rgba(line, 1, 1, 0.54, 0.12, 0);
    cairo_rectangle(cr, x + w * 0.2, y + h - 5, w * 0.6, 1.5);
    cairo_set_source(cr, line);
    cairo_fill(cr);
    cairo_pattern_destroy(line);
  }

  if (!label.empty()) {
    // A textSize of zero or less means automatic: height 40 leaves h = 34 and gives about 16.3,
    // with 22 as the ceiling.
    double size = textSize > 0 ? textSize : std::min(22.0, h * 0.48);
    Face face = Face::Bold;
    const double room = ticks ? w - 30 : w - 12;
    // Narrower letters are tried before smaller ones. If room is 200 and the condensed text still
    // measures 220 at size 22, FitSize brings it down to 20.
    if (TextWidth(cr, label, face, size) > room) face = Face::CondensedBold;
    size = FitSize(cr, label, face, size, room);
    // FitSize leaves the unshrunk size selected, so the final one must be set before taking the
    // extents.
    SelectFace(cr, face, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, label.c_str(), &e);
    // Centre on the cap height so that labels with and without descenders sit alike.
    cairo_text_extents_t cap;
    cairo_text_extents(cr, "Н", &cap);
    const double tx = x + (w - e.x_advance) / 2;
    // Uses the height of one fixed capital, not of the label, so equal sizes share a baseline.
    // With h = 40 and a capital 12 high, it lies 26 below y.
    const double ty = y + h / 2 + cap.height / 2;
    if (hover) {
      cairo_save(cr);
      cairo_move_to(cr, tx, ty);
      cairo_text_path(cr, label.c_str());
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      for (int i = 3; i >= 1; --i) {
        cairo_set_line_width(cr, i * 2.2);
        cairo_set_source_rgba(cr, 0.5, 0.9, 1.0, 0.12);
        cairo_stroke_preserve(cr);
      }
      cairo_new_path(cr);
      cairo_restore(cr);
    }
    Label(cr, label, tx, ty, size, hover ? kWhite : Hex(0xcdefff), face);
  }
  cairo_restore(cr);
}

void Lamp(cairo_t* cr, double cx, double cy, double r, Rgba color, bool lit) {
  cairo_arc(cr, cx, cy, r + 1.5, 0, 2 * M_PI);
  SetColor(cr, Hex(0x02060e, 0.9));
  cairo_fill(cr);
  // The gradient's inner point is shifted up and left by 0.3 r, which makes the flat disc look
  // like a bulb lit from that side.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, 0, cx, cy, r);
  if (lit) {
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 0.35, color.r, color.g, color.b);
    cairo_pattern_add_color_stop_rgb(p, 1, color.r * 0.45, color.g * 0.45, color.b * 0.45);
  } else {
    cairo_pattern_add_color_stop_rgb(p, 0, 0.35, 0.4, 0.45);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.08, 0.1, 0.14);
  }
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // The glow goes on last, over the lamp, with a fixed alpha; the alpha of the colour passed in is
  // not used.
  if (lit) Glow(cr, cx, cy, r * 3, Rgba{color.r, color.g, color.b, 0.45});
}

void StudioMark(cairo_t* cr, double cx, double cy, double r) {
  cairo_save(cr);
  // Orbit ring, tilted, behind and in front of the star.
  auto ring = [&](double from, double to, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -0.35);
    cairo_scale(cr, 1.0, 0.34);
    cairo_arc(cr, 0, 0, r * 0.95, from, to);
    cairo_restore(cr);
    cairo_set_line_width(cr, r * 0.07);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgba(cr, 1.0, 0.6, 0.15, alpha);
    cairo_stroke(cr);
  };
  // With y pointing down, angles from pi to 2 pi are the upper half. It is drawn before the star
  // and the lower half after it, so the ring seems to pass around.
  ring(M_PI, 2 * M_PI, 0.75);
  Glow(cr, cx, cy, r * 0.9, Hex(0x3fd0ff, 0.45));
  // Eight-pointed star: four long points and four short ones, faceted.
  const int points = 8;
  for (int i = 0; i < points; ++i) {
    // Starts straight up and turns 45 degrees per step, so even steps point up, right, down and
    // left and get the long points.
    const double a = i * 2 * M_PI / points - M_PI / 2;
    const double len = (i % 2 == 0 ? 0.85 : 0.45) * r;
    const double side = 0.14 * r;
    const double ax = cx + std::cos(a) * len, ay = cy + std::sin(a) * len;
    // Each point is split along its axis into two triangles, one pale and one dark, whose base
    // corners lie 0.14 r to either side of the centre.
    const double lx = cx + std::cos(a - M_PI / 2) * side, ly = cy + std::sin(a - M_PI / 2) * side;
    const double rx = cx + std::cos(a + M_PI / 2) * side, ry = cy + std::sin(a + M_PI / 2) * side;
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, lx, ly);
    cairo_line_to(cr, ax, ay);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.85, 0.97, 1.0);
    cairo_fill(cr);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, rx, ry);
    cairo_line_to(cr, ax, ay);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.25, 0.62, 0.85);
    cairo_fill(cr);
  }
  Glow(cr, cx, cy, r * 0.3, Rgba{1, 1, 1, 0.9});
  ring(0, M_PI, 0.95);
  cairo_restore(cr);
}

void StarField(cairo_t* cr, double x, double y, double w, double h, int count, std::uint32_t seed) {
  Random rnd(seed);
  for (int i = 0; i < count; ++i) {
    // Each star takes its random numbers in a fixed order: x, y, brightness, tint. Adding or
    // reordering a draw changes the whole field for a given seed.
    const double sx = x + rnd.Range(0, w), sy = y + rnd.Range(0, h);
    const double b = rnd.Uniform();
    // Squaring keeps most of the range small: b = 0.5 gives a radius of 0.75 and b = 1 gives 1.8.
    // Only stars above 0.93, about 1.6 and larger, get a glow.
    const double r = 0.4 + b * b * 1.4;
    const double tint = rnd.Uniform();
    cairo_arc(cr, sx, sy, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.75 + 0.25 * tint, 0.85, 1.0 - 0.2 * tint, 0.35 + 0.65 * b);
    cairo_fill(cr);
    if (b > 0.93) Glow(cr, sx, sy, r * 5, Rgba{0.7, 0.9, 1.0, 0.35});
  }
}

}  // namespace art::ui
