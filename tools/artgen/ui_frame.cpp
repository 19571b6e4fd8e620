// Full-screen interface pictures: the menu frame drawn over the star field, the hologram
// decoration left of the main menu buttons, and the loading screen of both archives.
#include <cmath>
#include <utility>
#include <vector>

#include "Art.h"
#include "ui_style.h"

namespace art {
namespace {

using ui::Face;
using Point = std::pair<double, double>;

// The opening of the frame. The top bar carries the ticker (text at (330, 18)); the blocks in
// the upper corners carry the lamps of the main-menu light layout.
const std::vector<Point>& Opening() {
  // Twelve corners, clockwise from the upper left, built on the first call and shared after that.
  // The outline narrows beside the lamp blocks: its left edge is at 44 instead of 14 down to y
  // 110, its right edge at 728 instead of 786 down to y 140. DrawMainBack repeats several of these
  // numbers for its seams, sockets and brackets, so a moved corner has to be moved there too.
  static const std::vector<Point> points = {{44, 50},   {712, 50},  {728, 66},  {728, 140},
                                            {748, 160}, {786, 160}, {786, 542}, {762, 566},
                                            {38, 566},  {14, 542},  {14, 140},  {44, 110}};
  return points;
}

// A positive inset shrinks the outline and a negative one grows it. The outline is added to the
// current path without clearing it, so callers start with an empty path.
void OpeningPath(cairo_t* cr, double inset = 0) {
  // Insetting each point toward the centre is enough for this nearly convex outline.
  cairo_new_sub_path(cr);
  for (const Point& p : Opening()) {
    // The signs switch at 400 and 300, the middle of the 800 x 600 picture. With an inset of -1.5,
    // (44, 50) becomes (42.5, 48.5) and (786, 542) becomes (787.5, 543.5).
    const double dx = p.first < 400 ? inset : -inset;
    const double dy = p.second < 300 ? inset : -inset;
    // After cairo_new_sub_path there is no current point, so the first of these calls acts as a
    // move and draws no stray line.
    cairo_line_to(cr, p.first + dx, p.second + dy);
  }
  cairo_close_path(cr);
}

// The gradient starts 0.7 up and left of the centre, which makes the stud look lit from the upper
// left.
void Rivet(cairo_t* cr, double x, double y) {
  cairo_arc(cr, x, y, 2.2, 0, 2 * M_PI);
  cairo_pattern_t* p = cairo_pattern_create_radial(x - 0.7, y - 0.7, 0, x, y, 2.2);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.6, 0.72, 0.85);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.12, 0.17, 0.26);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// Draws a dark well 3 wider than the lamp, a thin ring on its rim and a glass lit from the upper
// left. Filling and stroking drop the path, so the arc is added again before each step.
void LampSocket(cairo_t* cr, double x, double y, double r) {
  cairo_arc(cr, x, y, r + 3, 0, 2 * M_PI);
  SetColor(cr, Hex(0x02050c));
  cairo_fill(cr);
  cairo_arc(cr, x, y, r + 3, 0, 2 * M_PI);
  cairo_set_line_width(cr, 1);
  SetColor(cr, Hex(0x3fd0ff, 0.6));
  cairo_stroke(cr);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  cairo_pattern_t* p = cairo_pattern_create_radial(x - r / 3, y - r / 3, 0, x, y, r);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.5, 0.6, 0.68);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.08, 0.12, 0.18);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// Hull details may run over the opening because the cut erases them there, while the edge lights
// must follow the cut or they would be erased too. Most positions are fixed numbers for the
// registered 800 x 600 size.
void DrawMainBack(cairo_t* cr, int, int, int w, int h) {
  // Hull material over the whole picture, then the opening cut out of it.
  cairo_pattern_t* metal = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(metal, 0, 0.09, 0.15, 0.27);
  // At a height of 600 the stops 0.09 and 0.93 fall at y 54 and 558, next to the opening's edges
  // at 50 and 566, so both bars grow lighter toward the picture's outer edges.
  cairo_pattern_add_color_stop_rgb(metal, 0.09, 0.04, 0.08, 0.16);
  cairo_pattern_add_color_stop_rgb(metal, 0.5, 0.05, 0.09, 0.18);
  cairo_pattern_add_color_stop_rgb(metal, 0.93, 0.04, 0.08, 0.16);
  cairo_pattern_add_color_stop_rgb(metal, 1, 0.08, 0.13, 0.24);
  cairo_set_source(cr, metal);
  cairo_paint(cr);
  cairo_pattern_destroy(metal);
  // Brushed texture: faint noise streaks.
  for (int y = 0; y < h; y += 2) {
    // One row in two gets a streak, sampled 0.3 further along the noise than the last. A noise
    // value of 0.5 gives an alpha of 0.03, so the metal beneath still dominates.
    const double n = Noise2(0, y * 0.15, 0, 0, 77);
    cairo_rectangle(cr, 0, y, w, 1);
    cairo_set_source_rgba(cr, 0.6, 0.8, 1.0, 0.015 + 0.03 * n);
    cairo_fill(cr);
  }
  // Plate seams and rivets on the bars.
  cairo_set_line_width(cr, 1);
  // The half pixel centres a line of width 1 on one pixel column, which keeps the seam sharp. The
  // ends at 50 and 566 are the opening's top and bottom.
  for (double x : {160.0, 300.0, 560.0}) {
    cairo_move_to(cr, x + 0.5, 0);
    cairo_line_to(cr, x + 0.5, 50);
    cairo_move_to(cr, x + 0.5, 566);
    cairo_line_to(cr, x + 0.5, h);
  }
  SetColor(cr, Hex(0x000000, 0.6));
  cairo_stroke(cr);
  // The same seams one pixel further right: a pale line beside the dark one makes the joint look
  // engraved.
  for (double x : {161.5, 301.5, 561.5}) {
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x, 50);
    cairo_move_to(cr, x, 566);
    cairo_line_to(cr, x, h);
  }
  SetColor(cr, Hex(0x3fd0ff, 0.12));
  cairo_stroke(cr);
  for (double x = 24; x < w; x += 64) {
    // At a width of 800 this leaves rivets at 24, 88, 152, 216 and 280, and skips 344 to 792.
    if (x > 310 && x < 800) continue;  // the ticker's slot
    Rivet(cr, x, 7);
  }
  for (double x = 180; x < w - 20; x += 64) Rivet(cr, x, 593);
  for (double y = 180; y < 540; y += 64) {
    // The side rails are 14 wide beside the opening, so 7 in from the border is their middle.
    Rivet(cr, 7, y);
    Rivet(cr, w - 7, y);
  }
  // Outer rim highlight.
  cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
  SetColor(cr, Hex(0x6fdcff, 0.35));
  cairo_stroke(cr);

  // Ticker slot in the top bar.
  ui::ChamferPath(cr, 318, 8, 472, 38, 8);
  cairo_pattern_t* slot = cairo_pattern_create_linear(0, 8, 0, 46);
  cairo_pattern_add_color_stop_rgb(slot, 0, 0.0, 0.02, 0.05);
  cairo_pattern_add_color_stop_rgb(slot, 1, 0.02, 0.07, 0.12);
  cairo_set_source(cr, slot);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(slot);
  cairo_set_line_width(cr, 1.2);
  SetColor(cr, Hex(0x3fd0ff, 0.8));
  cairo_stroke(cr);
  // Eleven faint lines from y 11.5 to 41.5 give the slot the look of a display.
  for (double y = 11.5; y < 44; y += 3) {
    cairo_move_to(cr, 322, y);
    cairo_line_to(cr, 786, y);
  }
  cairo_set_line_width(cr, 1);
  SetColor(cr, Hex(0x3fd0ff, 0.04));
  cairo_stroke(cr);
  // Left of the slot: the game's name in small capitals and three status lamps.
  ui::Label(cr, Tr("ЗВЕЗДОЛОМ", "ZVEZDOLOM"), 58, 32, 15, Hex(0x7fcbe8), Face::Bold);
  for (int i = 0; i < 3; ++i) {
    ui::Lamp(cr, 220 + i * 20, 25, 4, i == 0 ? Hex(0x52ff9a) : Hex(0x3fd0ff), i != 2);
  }

  // Lamp sockets of the main-menu light layout: twin lamps and the status lamp on the right,
  // the beacon on the left.
  LampSocket(cr, 746, 56, 5);
  LampSocket(cr, 764, 56, 5);
  LampSocket(cr, 764, 135, 8);
  LampSocket(cr, 21, 84, 9);
  for (double y = 78; y < 124; y += 9) {
    cairo_rectangle(cr, 736, y, 40, 4);
  }
  SetColor(cr, Hex(0x000000, 0.45));
  cairo_fill(cr);

  // Bottom bar: a central chevron and rows of tiny indicators.
  cairo_move_to(cr, 380, 574);
  cairo_line_to(cr, 400, 588);
  cairo_line_to(cr, 420, 574);
  cairo_set_line_width(cr, 3);
  SetColor(cr, ui::kOrange);
  cairo_stroke(cr);
  Glow(cr, 400, 582, 26, Hex(0xff8a1f, 0.25));
  for (int i = 0; i < 8; ++i) {
    // Both rows go into one path and are filled together: the right one covers x 440 to 532, the
    // left one 276 to 368.
    cairo_rectangle(cr, 440 + i * 12, 578, 8, 3);
    cairo_rectangle(cr, 276 + i * 12, 578, 8, 3);
  }
  SetColor(cr, Hex(0x3fd0ff, 0.45));
  cairo_fill(cr);

  // Cut the opening, then light its edge: a dark lip, the cyan line, a glow falling inward.
  cairo_save(cr);
  // CLEAR sets the covered pixels to transparent whatever the source colour is. The save and
  // restore around it bring back the normal operator; without them the strokes that follow would
  // erase as well.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  OpeningPath(cr);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_save(cr);
  OpeningPath(cr);
  // The clip hides the outer half of the strokes below, so the glow falls into the opening and
  // leaves the hull alone.
  cairo_clip(cr);
  // Eight strokes, 24 down to 3 wide, pile up at the edge. There the eight layers of 0.025 add up
  // to an alpha of about 0.18, while 11 pixels in just the widest one reaches.
  for (int i = 8; i >= 1; --i) {
    OpeningPath(cr);
    cairo_set_line_width(cr, i * 3.0);
    cairo_set_source_rgba(cr, 0.25, 0.82, 1.0, 0.025);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  // Grown by 1.5 and stroked 3 wide, the lip lies from the edge to 3 pixels outside it. The cyan
  // line comes later so that it stays on top.
  OpeningPath(cr, -1.5);
  cairo_set_line_width(cr, 3);
  SetColor(cr, Hex(0x01040a));
  cairo_stroke(cr);
  OpeningPath(cr);
  cairo_set_line_width(cr, 1.6);
  SetColor(cr, ui::kCyan);
  cairo_stroke(cr);
  // Bright brackets on the inner corners.
  cairo_set_line_width(cr, 3);
  SetColor(cr, Hex(0xc8f6ff));
  // Copies of four corners from Opening(), paired by index with the directions below.
  const Point corners[] = {{44, 50}, {786, 160}, {786, 542}, {14, 542}};
  const int dirs[][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  for (int i = 0; i < 4; ++i) {
    const double x = corners[i].first, y = corners[i].second;
    // The horizontal arm runs 40 toward the middle of the picture, for example from (84, 50) to
    // (44, 50). The upper two corners then add a downward arm, 30 long on the left and 40 on the
    // right.
    cairo_move_to(cr, x + dirs[i][0] * 40, y);
    cairo_line_to(cr, x, y);
    if (i == 0) {
      cairo_line_to(cr, x, y + 30);
    } else if (i == 1) {
      cairo_line_to(cr, x, y + 40);
    }
    cairo_stroke(cr);
  }
  // Two bars of 62 along the bottom edge, starting where its chamfers end.
  cairo_move_to(cr, 38, 566);
  cairo_line_to(cr, 100, 566);
  cairo_move_to(cr, 762, 566);
  cairo_line_to(cr, 700, 566);
  cairo_stroke(cr);
}

// The ship's hologram standing over its projector.
void ShipOutline(cairo_t* cr, double cx, double cy, double s) {
  // The outline runs clockwise from the nose and mirrors itself about cx. It replaces the current
  // path and leaves filling and stroking to the caller. At scale 1 it reaches 60 to either side,
  // 70 up and 46 down.
  cairo_new_path(cr);
  cairo_move_to(cr, cx, cy - 70 * s);
  cairo_line_to(cr, cx + 10 * s, cy - 40 * s);
  cairo_line_to(cr, cx + 14 * s, cy - 8 * s);
  cairo_line_to(cr, cx + 56 * s, cy + 18 * s);
  cairo_line_to(cr, cx + 60 * s, cy + 34 * s);
  cairo_line_to(cr, cx + 20 * s, cy + 30 * s);
  cairo_line_to(cr, cx + 14 * s, cy + 46 * s);
  cairo_line_to(cr, cx - 14 * s, cy + 46 * s);
  cairo_line_to(cr, cx - 20 * s, cy + 30 * s);
  cairo_line_to(cr, cx - 60 * s, cy + 34 * s);
  cairo_line_to(cr, cx - 56 * s, cy + 18 * s);
  cairo_line_to(cr, cx - 14 * s, cy - 8 * s);
  cairo_line_to(cr, cx - 10 * s, cy - 40 * s);
  cairo_close_path(cr);
}

// Paints from back to front: beam, rings, ship, scan lines, projector, readouts. No background is
// painted, so the picture stays see-through around them. At the registered height of 310, base is
// 262.
void DrawBefore(cairo_t* cr, int, int, int w, int h) {
  const double cx = 210, base = h - 48;
  // Projector beam.
  cairo_move_to(cr, cx - 70, base);
  cairo_line_to(cr, cx - 150, 30);
  cairo_line_to(cr, cx + 150, 30);
  cairo_line_to(cr, cx + 70, base);
  cairo_close_path(cr);
  cairo_pattern_t* beam = cairo_pattern_create_linear(0, base, 0, 30);
  cairo_pattern_add_color_stop_rgba(beam, 0, 0.25, 0.82, 1.0, 0.28);
  cairo_pattern_add_color_stop_rgba(beam, 1, 0.25, 0.82, 1.0, 0.0);
  cairo_set_source(cr, beam);
  cairo_fill(cr);
  cairo_pattern_destroy(beam);
  // Scan rings around the hologram.
  for (int i = 0; i < 3; ++i) {
    // The rings sit at y 222, 160 and 98 and grow wider and fainter going up, with radii 92, 106
    // and 120.
    const double ry = base - 40 - i * 62;
    cairo_save(cr);
    cairo_translate(cr, cx, ry);
    cairo_scale(cr, 1, 0.22);
    cairo_arc(cr, 0, 0, 92 + i * 14, 0, 2 * M_PI);
    // Restoring before the stroke squashes the ring but not the pen, so the line keeps an even
    // width.
    cairo_restore(cr);
    cairo_set_line_width(cr, 1.2);
    cairo_set_source_rgba(cr, 0.5, 0.9, 1.0, 0.35 - i * 0.08);
    cairo_stroke(cr);
  }
  // The ship: translucent body, bright outline, panel lines, engine glow.
  const double sy = 135, s = 1.45;
  Glow(cr, cx, sy, 130, Hex(0x3fd0ff, 0.18));
  ShipOutline(cr, cx, sy, s);
  // The gradient covers the ship from nose to tail, using the -70 and 46 of ShipOutline.
  cairo_pattern_t* body = cairo_pattern_create_linear(0, sy - 70 * s, 0, sy + 46 * s);
  cairo_pattern_add_color_stop_rgba(body, 0, 0.7, 0.95, 1.0, 0.35);
  cairo_pattern_add_color_stop_rgba(body, 1, 0.2, 0.6, 0.9, 0.15);
  cairo_set_source(cr, body);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(body);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 5);
  cairo_set_source_rgba(cr, 0.3, 0.85, 1.0, 0.25);
  // Keeping the path lets a wide faint stroke and a narrow bright one share it, which reads as a
  // glowing line.
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 1.6);
  cairo_set_source_rgba(cr, 0.8, 0.97, 1.0, 0.95);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, 0.6, 0.92, 1.0, 0.6);
  // The panel lines end on points of ShipOutline and must follow it if the shape changes.
  cairo_move_to(cr, cx, sy - 70 * s);
  cairo_line_to(cr, cx, sy + 46 * s);
  cairo_move_to(cr, cx - 14 * s, sy - 8 * s);
  cairo_line_to(cr, cx - 20 * s, sy + 30 * s);
  cairo_move_to(cr, cx + 14 * s, sy - 8 * s);
  cairo_line_to(cr, cx + 20 * s, sy + 30 * s);
  cairo_move_to(cr, cx - 56 * s, sy + 18 * s);
  cairo_line_to(cr, cx + 56 * s, sy + 18 * s);
  cairo_stroke(cr);
  // Gun pods at the wing tips and the canopy.
  for (int side : {-1, 1}) {
    // Each pod is centred on a wing tip, 60 * s or 87 from the middle. A radius of half the width
    // makes its ends round.
    RoundedRect(cr, cx + side * 60 * s - 5 * s, sy - 12 * s, 10 * s, 50 * s, 5 * s);
    cairo_set_source_rgba(cr, 0.45, 0.85, 1.0, 0.35);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.4);
    cairo_set_source_rgba(cr, 0.8, 0.97, 1.0, 0.9);
    cairo_stroke(cr);
  }
  cairo_save(cr);
  cairo_translate(cr, cx, sy - 30 * s);
  cairo_scale(cr, 0.5, 1);
  cairo_arc(cr, 0, 0, 12 * s, 0, 2 * M_PI);
  cairo_restore(cr);
  SetColor(cr, Hex(0x4fe3ff, 0.8));
  cairo_fill(cr);
  // The engine glows lie at 50 * s, just behind the tail at 46 * s.
  Glow(cr, cx - 7 * s, sy + 50 * s, 16, Hex(0xff8a1f, 0.9));
  Glow(cr, cx + 7 * s, sy + 50 * s, 16, Hex(0xff8a1f, 0.9));
  // Hologram scan lines.
  for (double y = 30; y < base - 10; y += 3) {
    cairo_rectangle(cr, cx - 150, y, 300, 1);
  }
  cairo_set_source_rgba(cr, 0.0, 0.02, 0.05, 0.18);
  cairo_fill(cr);
  // Projector: a metal disc with a glowing lens.
  cairo_save(cr);
  cairo_translate(cr, cx, base + 10);
  cairo_scale(cr, 1, 0.3);
  cairo_arc(cr, 0, 0, 110, 0, 2 * M_PI);
  cairo_restore(cr);
  // The disc is centred at base + 10 and 110 * 0.3 = 33 high either way, hence base - 23 to base +
  // 43.
  cairo_pattern_t* disc = cairo_pattern_create_linear(0, base - 23, 0, base + 43);
  cairo_pattern_add_color_stop_rgba(disc, 0, 0.35, 0.45, 0.58, 0.95);
  cairo_pattern_add_color_stop_rgba(disc, 1, 0.05, 0.08, 0.14, 0.95);
  cairo_set_source(cr, disc);
  cairo_fill(cr);
  cairo_pattern_destroy(disc);
  cairo_save(cr);
  cairo_translate(cr, cx, base);
  cairo_scale(cr, 1, 0.3);
  cairo_arc(cr, 0, 0, 100, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_set_line_width(cr, 2);
  SetColor(cr, ui::kCyan);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, base);
  cairo_scale(cr, 1, 0.3);
  // Drawn inside the scaled space, so the round glow flattens to 70 by 21 and lies on the disc.
  Glow(cr, 0, 0, 70, Hex(0x9fefff, 0.8));
  cairo_restore(cr);
  // Readouts beside the hologram.
  const std::string names[] = {Tr("БРОНЯ", "ARMOUR"), Tr("ЩИТ", "SHIELD"), Tr("ОРУДИЯ", "GUNS")};
  // Fixed values for decoration, paired with the names by index: bars of 72, 48 and 60 out of 80.
  const double fill[] = {0.9, 0.6, 0.75};
  for (int i = 0; i < 3; ++i) {
    const double y = 60 + i * 34;
    ui::Label(cr, names[i], w - 96, y, 11, Hex(0x7fcbe8), Face::Bold);
    cairo_rectangle(cr, w - 96, y + 5, 80, 6);
    SetColor(cr, Hex(0x3fd0ff, 0.2));
    cairo_fill(cr);
    cairo_rectangle(cr, w - 96, y + 5, 80 * fill[i], 6);
    SetColor(cr, i == 2 ? ui::kOrange : ui::kCyan);
    cairo_fill(cr);
  }
}

// Both archives' loading pictures come from here and differ in the caption alone.
void DrawLoading(cairo_t* cr, int w, int h, const std::string& caption) {
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.0, 0.0, 0.02);
  cairo_pattern_add_color_stop_rgb(sky, 0.6, 0.02, 0.05, 0.13);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.03, 0.12, 0.2);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);
  // A faint nebula drawn from value noise.
  cairo_surface_t* cloud = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w / 4, h / 4);
  unsigned char* data = cairo_image_surface_get_data(cloud);
  const int stride = cairo_image_surface_get_stride(cloud);
  for (int y = 0; y < h / 4; ++y) {
    for (int x = 0; x < w / 4; ++x) {
      const double n = Fractal2(x / 40.0, y / 40.0, 0, 0, 4, 4242);
      // Noise up to 0.45 leaves the sky clear; 0.65 gives an alpha of 0.22.
      const double a = std::max(0.0, n - 0.45) * 1.1;
      std::uint32_t* px = reinterpret_cast<std::uint32_t*>(data + y * stride) + x;
      // ARGB32 wants colours already multiplied by alpha, so v is scaled by a. With a = 0.22 the
      // bytes are alpha 56, red 19, green 25 and blue 50. The cap at 255 keeps a channel from
      // spilling into the next.
      const auto c = [a](double v) {
        return static_cast<std::uint32_t>(std::min(255.0, v * a * 255));
      };
      *px = (c(1.0) << 24) | (c(0.35) << 16) | (c(0.45) << 8) | c(0.9);
    }
  }
  // Cairo has to be told that the pixels were written directly, before the surface is used as a
  // source.
  cairo_surface_mark_dirty(cloud);
  cairo_save(cr);
  cairo_scale(cr, 4, 4);
  cairo_set_source_surface(cr, cloud, 0, 0);
  // The filter belongs to the source pattern, so it is set after the source and before painting.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
  cairo_paint_with_alpha(cr, 0.6);
  cairo_restore(cr);
  cairo_surface_destroy(cloud);
  ui::StarField(cr, 0, 0, w, h, 420, 9001);
  // The ocean world's limb rising from the bottom.
  const double pcx = w / 2.0, pcy = h + 820, pr = 1000;
  // The halo reaches 120 beyond the limb. The planet painted next hides the rest of it.
  Glow(cr, pcx, pcy, pr + 120, Hex(0x3fd0ff, 0.5));
  cairo_arc(cr, pcx, pcy, pr, 0, 2 * M_PI);
  // The inner circle is shifted 400 up, which stretches the shading there: at the top, the bright
  // rim between stops 0.9 and 1 is 40 pixels deep.
  cairo_pattern_t* planet = cairo_pattern_create_radial(pcx, pcy - 400, 200, pcx, pcy, pr);
  cairo_pattern_add_color_stop_rgb(planet, 0, 0.02, 0.1, 0.16);
  cairo_pattern_add_color_stop_rgb(planet, 0.9, 0.03, 0.22, 0.3);
  cairo_pattern_add_color_stop_rgb(planet, 1, 0.12, 0.56, 0.69);
  cairo_set_source(cr, planet);
  cairo_fill(cr);
  cairo_pattern_destroy(planet);
  // Cloud bands following the curve of the limb.
  cairo_save(cr);
  cairo_arc(cr, pcx, pcy, pr, 0, 2 * M_PI);
  cairo_clip(cr);
  // The fixed seed gives the same clouds on each run. An added, removed or reordered Range call
  // changes the bands after it.
  Random clouds(31337);
  for (int i = 0; i < 26; ++i) {
    const double r = pr - clouds.Range(4, 150);
    const double mid = -M_PI / 2 + clouds.Range(-0.45, 0.45);
    const double span = clouds.Range(0.03, 0.16);
    cairo_arc(cr, pcx, pcy, r, mid - span, mid + span);
    cairo_set_line_width(cr, clouds.Range(1.5, 6));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Bands fade with depth: the factor is nearly 1 at the limb and 0 at 150 below it.
    cairo_set_source_rgba(cr, 0.75, 0.92, 1.0, clouds.Range(0.06, 0.2) * (r - pr + 150) / 150);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  cairo_arc(cr, pcx, pcy, pr, M_PI * 1.2, M_PI * 1.8);
  cairo_set_line_width(cr, 2);
  cairo_set_source_rgba(cr, 0.7, 0.95, 1.0, 0.8);
  cairo_stroke(cr);
  // Title, caption and a progress gauge.
  ui::TitleLettering(cr, w / 2.0, 270, 100);
  ui::CentredLabel(cr, Tr("Загрузка…", "Loading…"), w / 2.0, 392, 24, ui::kWhite);
  const double gx = w / 2.0 - 160, gy = 410, gw = 320, gh = 16;
  ui::ChamferPath(cr, gx, gy, gw, gh, 5);
  SetColor(cr, Hex(0x02060e, 0.9));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.2);
  SetColor(cr, ui::kCyan);
  cairo_stroke(cr);
  for (int i = 0; i < 20; ++i) {
    // The gauge is a still picture: thirteen full blocks, then 0.6, 0.4 and 0.2, and nothing after
    // that.
    const double a = i < 13 ? 1.0 : std::max(0.0, 0.6 - (i - 13) * 0.2);
    cairo_rectangle(cr, gx + 5 + i * 15.5, gy + 4, 12, gh - 8);
    cairo_set_source_rgba(cr, 0.4, 0.88, 1.0, a);
    cairo_fill(cr);
  }
  // Centred on block 12, the last full one; the 6 is half a block's width.
  Glow(cr, gx + 5 + 12 * 15.5 + 6, gy + gh / 2, 26, Hex(0xbff2ff, 0.6));
  ui::CentredLabel(cr, caption, w / 2.0, 458, 15, Hex(0x8fb8d0), Face::Regular);
}

const Registrar mainback(Picture{Archive::Menu, "mainback", 800, 600, 1, DrawMainBack});
const Registrar before(Picture{Archive::Menu, "before", 440, 310, 1, DrawBefore});
// The menu archive's picture shows while a game starts, the play archive's while it ends.
const Registrar loadingMenu(Picture{
    Archive::Menu, "loading", 800, 600, 1, [](cairo_t* cr, int, int, int w, int h) {
      DrawLoading(cr, w, h, Tr("Приготовьтесь к старту", "Get ready for launch"));
    }});
const Registrar loadingPlay(Picture{
    Archive::Play, "loading", 800, 600, 1, [](cairo_t* cr, int, int, int w, int h) {
      DrawLoading(cr, w, h, Tr("Возвращение на базу", "Returning to base"));
    }});

}  // namespace
}  // namespace art
