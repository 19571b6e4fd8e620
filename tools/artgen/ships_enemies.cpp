// Enemy craft (four hulls, nose down, one tile per grade with its own trim), the invisible
// sensor that lets dodging craft see bullets coming, and the three enemy plasma shots.
//
// Guns sit where the salvos leave the hull: the light fighter fires 15 px either side of its
// centre line, the aiming craft 25 px, the fan craft from its centre, the gunship from heavy
// pods 40 px out. Shots are drawn pointing up; the game turns them to their course.
#include <cmath>

#include "Art.h"
#include "ships_common.h"

namespace art::ships {
namespace {

const Rgba kCrimson = Hex(0xc0283c);
const Rgba kViolet = Hex(0x6a3ea1);
const Rgba kAmber = Hex(0xffd34d);

struct Trim {
  Rgba plate;  // armour plates
  Rgba edge;   // plate edges and stripes
  bool glowingSeams;
};

// Grades 0..4: bronze, steel, gold, red, black.
Trim TrimOf(int grade) {
  switch (grade) {
    case 0:
      return {Hex(0xa8703a), Hex(0xf0b870), false};
    case 1:
      return {Hex(0x8c9cb0), Hex(0xe6eef8), false};
    case 2:
      return {Hex(0xe0b030), Hex(0xfff2a8), false};
    case 3:
      return {Hex(0xe02a3a), Hex(0xffffff), false};
    default:
      return {Hex(0x1b1b24), Hex(0xff3a5a), true};
  }
}

// Inner bevel: a dark band just inside the edge of the current path, which is kept.
void Bevel(cairo_t* cr, double width, double alpha) {
  cairo_save(cr);
  cairo_clip_preserve(cr);
  cairo_set_source_rgba(cr, 0.05, 0.02, 0.08, alpha);
  cairo_set_line_width(cr, width);
  cairo_stroke_preserve(cr);
  cairo_restore(cr);
}

void FillBody(cairo_t* cr, double x0, double x1) {
  cairo_path_t* outline = cairo_copy_path(cr);
  SourceLinear(cr, x0, 0, x1, 0,
               {{0, Shade(kViolet, 0.45)},
                {0.4, Shade(kViolet, 1.15)},
                {0.6, kViolet},
                {1, Shade(kViolet, 0.4)}});
  cairo_fill_preserve(cr);
  // Crimson nose: the hull warms from violet at the engines to crimson at the front.
  cairo_save(cr);
  cairo_clip_preserve(cr);
  SourceLinear(cr, 0, 0, 0, 110,
               {{0, Rgba{kCrimson.r, kCrimson.g, kCrimson.b, 0}},
                {0.45, Rgba{kCrimson.r, kCrimson.g, kCrimson.b, 0.35}},
                {1, Rgba{kCrimson.r, kCrimson.g, kCrimson.b, 0.8}}});
  cairo_paint(cr);
  cairo_restore(cr);
  Bevel(cr, 4, 0.35);
  // Spine highlight and cross seams.
  const double cx = (x0 + x1) / 2;
  cairo_save(cr);
  cairo_clip(cr);
  cairo_rectangle(cr, cx - (x1 - x0) * 0.08 - 1, 0, (x1 - x0) * 0.08, 200);
  cairo_set_source_rgba(cr, 1, 0.9, 1, 0.2);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 0.08, 0.02, 0.1, 0.4);
  cairo_set_line_width(cr, 0.7);
  for (double y = 12; y < 200; y += 13) {
    cairo_move_to(cr, x0, y);
    cairo_line_to(cr, x1, y);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
  cairo_append_path(cr, outline);
  cairo_path_destroy(outline);
  cairo_set_source_rgba(cr, 0.08, 0.03, 0.1, 1);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void FillAccent(cairo_t* cr, double y0, double y1) {
  SourceLinear(cr, 0, y0, 0, y1, {{0, Shade(kCrimson, 1.2)}, {1, Shade(kCrimson, 0.55)}});
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0.15, 0.02, 0.05, 1);
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
}

void FillPlate(cairo_t* cr, const Trim& t, double x0, double y0, double x1, double y1) {
  SourceLinear(cr, x0, y0, x1, y1,
               {{0, Shade(t.plate, 1.35)}, {0.45, t.plate}, {1, Shade(t.plate, 0.5)}});
  cairo_fill_preserve(cr);
  Bevel(cr, 3.5, 0.3);
  if (t.glowingSeams) {
    cairo_set_source_rgba(cr, t.edge.r, t.edge.g, t.edge.b, 0.35);
    cairo_set_line_width(cr, 2.4);
    cairo_stroke_preserve(cr);
  }
  SetColor(cr, t.edge);
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
}

// Same drawing on both sides of x = cx.
template <typename Fn>
void BothSides(cairo_t* cr, double cx, Fn fn) {
  fn();
  cairo_save(cr);
  cairo_translate(cr, 2 * cx, 0);
  cairo_scale(cr, -1, 1);
  fn();
  cairo_restore(cr);
}

void Canopy(cairo_t* cr, double cx, double y, double rx, double ry) {
  FillEllipse(cr, cx, y, rx, ry,
              {{0, Rgba{1, 0.95, 0.6, 1}}, {0.5, Hex(0xffa020)}, {1, Hex(0x6a2000)}});
  EllipsePath(cr, cx, y, rx, ry);
  cairo_set_source_rgba(cr, 0.1, 0.02, 0.05, 1);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  FillEllipse(cr, cx - rx * 0.3, y - ry * 0.3, rx * 0.35, ry * 0.3,
              {{0, Rgba{1, 1, 1, 0.8}}, {1, Rgba{1, 1, 1, 0}}});
}

void Exhaust(cairo_t* cr, double x, double y, double r) {
  Glow(cr, x, y, r * 2.2, Rgba{1, 0.3, 0.8, 0.55});
  FillEllipse(cr, x, y, r, r * 0.6,
              {{0, Rgba{1, 0.9, 1, 1}}, {0.6, Hex(0xff40c0)}, {1, Hex(0x500040)}});
}

void GunBarrel(cairo_t* cr, double x, double y0, double y1, double w) {
  RoundedRect(cr, x - w / 2, y0, w, y1 - y0, w / 3);
  SourceLinear(cr, x - w / 2, 0, x + w / 2, 0,
               {{0, Hex(0x202028)}, {0.4, Hex(0x8a8a98)}, {1, Hex(0x18181e)}});
  cairo_fill(cr);
  cairo_rectangle(cr, x - w / 2 - 0.5, y1 - 2.5, w + 1, 2.5);
  cairo_set_source_rgba(cr, 0.1, 0.1, 0.12, 1);
  cairo_fill(cr);
}

// Grade chevrons on the spine: none for grade 0, up to four for grade 4.
void Chevrons(cairo_t* cr, double cx, double y, int grade, const Trim& t) {
  for (int i = 0; i < grade; ++i) {
    const double yy = y + i * 3.2;
    cairo_move_to(cr, cx - 3.5, yy);
    cairo_line_to(cr, cx, yy + 2.2);
    cairo_line_to(cr, cx + 3.5, yy);
  }
  SetColor(cr, t.glowingSeams ? t.edge : Shade(t.edge, 1.1));
  cairo_set_line_width(cr, 1.1);
  cairo_stroke(cr);
}

void Finish(cairo_t* cr, std::uint32_t seed) {
  PlateNoise(cr, 6, 0.08, seed);
  Crisp(cr);
}

// Light fighter (ship type 0): a dart with twin guns 15 px out.
void DrawDart(cairo_t* cr, int grade, int, int w, int) {
  const Trim t = TrimOf(grade);
  const double cx = w / 2.0;
  Exhaust(cr, cx - 5, 5, 3.2);
  Exhaust(cr, cx + 5, 5, 3.2);
  BothSides(cr, cx, [&] {
    Poly(cr, {cx + 6, 14, cx + 34, 30, cx + 33, 40, cx + 20, 44, cx + 6, 40});
    FillPlate(cr, t, cx + 6, 14, cx + 34, 44);
    Poly(cr, {cx + 26, 28, cx + 34, 30, cx + 33, 40, cx + 28, 41});
    FillAccent(cr, 28, 41);
    GunBarrel(cr, cx + 15, 36, 54, 3.4);
  });
  cairo_new_path(cr);
  MirrorPoly(cr, cx, {cx + 3, 3, cx + 9, 9, cx + 11, 30, cx + 7, 47, cx, 59});
  FillBody(cr, cx - 11, cx + 11);
  Canopy(cr, cx, 38, 3.6, 7);
  Chevrons(cr, cx, 14, grade, t);
  Beacon(cr, cx - 33, 35, 1.3, kAmber);
  Beacon(cr, cx + 33, 35, 1.3, kAmber);
  Finish(cr, 41 + grade);
}

// Aiming craft (ship type 1): crescent wings whose tips carry the guns 25 px out.
void DrawCrescent(cairo_t* cr, int grade, int, int w, int) {
  const Trim t = TrimOf(grade);
  const double cx = w / 2.0;
  Exhaust(cr, cx, 6, 5);
  BothSides(cr, cx, [&] {
    cairo_new_path(cr);
    cairo_move_to(cr, cx + 8, 14);
    cairo_curve_to(cr, cx + 22, 12, cx + 38, 16, cx + 41, 30);
    cairo_curve_to(cr, cx + 42, 42, cx + 36, 54, cx + 30, 62);
    cairo_line_to(cr, cx + 25, 52);
    cairo_curve_to(cr, cx + 22, 44, cx + 16, 40, cx + 9, 42);
    cairo_close_path(cr);
    FillPlate(cr, t, cx + 8, 12, cx + 42, 62);
    Poly(cr, {cx + 14, 22, cx + 32, 22, cx + 34, 32, cx + 16, 34});
    FillAccent(cr, 22, 34);
    cairo_set_source_rgba(cr, 0.05, 0.02, 0.05, 0.6);
    cairo_set_line_width(cr, 0.7);
    cairo_move_to(cr, cx + 20, 14);
    cairo_line_to(cr, cx + 24, 44);
    cairo_stroke(cr);
    GunBarrel(cr, cx + 25, 40, 58, 3.8);
  });
  cairo_new_path(cr);
  MirrorPoly(cr, cx, {cx + 5, 4, cx + 11, 12, cx + 13, 36, cx + 9, 54, cx + 4, 64, cx, 68});
  FillBody(cr, cx - 13, cx + 13);
  Poly(cr, {cx - 4, 14, cx + 4, 14, cx + 6, 30, cx - 6, 30});
  FillAccent(cr, 14, 30);
  Canopy(cr, cx, 46, 4.5, 8.5);
  Chevrons(cr, cx, 33, grade, t);
  Beacon(cr, cx - 40, 28, 1.4, kAmber);
  Beacon(cr, cx + 40, 28, 1.4, kAmber);
  Finish(cr, 53 + grade);
}

// Fan craft (ship type 2): a manta with one heavy emitter on its centre line.
void DrawManta(cairo_t* cr, int grade, int, int w, int) {
  const Trim t = TrimOf(grade);
  const double cx = w / 2.0;
  Exhaust(cr, cx - 10, 7, 3.5);
  Exhaust(cr, cx + 10, 7, 3.5);
  cairo_new_path(cr);
  MirrorPoly(cr, cx,
             {cx + 6, 4, cx + 18, 8, cx + 34, 22, cx + 47, 40, cx + 46, 48, cx + 30, 50, cx + 18,
              60, cx + 8, 72, cx, 74});
  FillBody(cr, cx - 47, cx + 47);
  BothSides(cr, cx, [&] {
    Poly(cr, {cx + 12, 14, cx + 30, 22, cx + 42, 38, cx + 40, 44, cx + 24, 42, cx + 12, 32});
    FillPlate(cr, t, cx + 12, 14, cx + 42, 44);
    Poly(cr, {cx + 30, 46, cx + 46, 44, cx + 46, 48, cx + 30, 50});
    FillAccent(cr, 44, 50);
    Beacon(cr, cx + 40, 41, 1.4, kAmber);
    // Lit portholes along the wing root.
    for (int i = 0; i < 3; ++i) Beacon(cr, cx + 16 + i * 5, 38 + i * 1.2, 0.8, kAmber);
  });
  // Emitter housing and barrel.
  RoundedRect(cr, cx - 8, 40, 16, 18, 6);
  FillAccent(cr, 40, 58);
  GunBarrel(cr, cx, 50, 66, 6);
  Glow(cr, cx, 64, 5, Rgba{1, 0.5, 0.2, 0.6});
  Canopy(cr, cx, 28, 5.5, 9);
  Chevrons(cr, cx, 12, grade, t);
  Finish(cr, 67 + grade);
}

// Gunship (ship type 3): a broad heavy hull with two cannon pods 40 px out.
void DrawGunship(cairo_t* cr, int grade, int, int w, int) {
  const Trim t = TrimOf(grade);
  const double cx = w / 2.0;
  for (double x : {cx - 16, cx - 6, cx + 6, cx + 16}) Exhaust(cr, x, 7, 3.4);
  BothSides(cr, cx, [&] {
    // Wing and its armour.
    Poly(cr, {cx + 14, 16, cx + 52, 24, cx + 64, 44, cx + 62, 60, cx + 48, 66, cx + 14, 60});
    FillPlate(cr, t, cx + 14, 16, cx + 64, 66);
    Poly(cr, {cx + 20, 24, cx + 34, 24, cx + 34, 54, cx + 20, 54});
    FillAccent(cr, 24, 54);
    for (int i = 0; i < 4; ++i) {
      cairo_rectangle(cr, cx + 23, 28 + i * 6.5, 8, 2.6);
      SetColor(cr, Shade(kAmber, 0.95));
      cairo_fill(cr);
    }
    // Cannon pod.
    RoundedRect(cr, cx + 33, 30, 14, 40, 6);
    SourceLinear(cr, cx + 33, 0, cx + 47, 0,
                 {{0, Hex(0x2a2030)}, {0.45, Hex(0x7a6a88)}, {1, Hex(0x1a1420)}});
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.05, 0.02, 0.06, 1);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    GunBarrel(cr, cx + 40, 60, 80, 6.5);
    cairo_arc(cr, cx + 40, 46, 3, 0, 2 * M_PI);
    SetColor(cr, kCrimson);
    cairo_fill(cr);
    Beacon(cr, cx + 62, 48, 1.5, kAmber);
  });
  cairo_new_path(cr);
  MirrorPoly(cr, cx, {cx + 8, 4, cx + 18, 10, cx + 20, 50, cx + 15, 78, cx + 7, 92, cx, 96});
  FillBody(cr, cx - 20, cx + 20);
  Poly(cr, {cx - 10, 14, cx + 10, 14, cx + 12, 40, cx - 12, 40});
  FillPlate(cr, t, cx - 12, 14, cx + 12, 40);
  Canopy(cr, cx, 66, 6, 12);
  Chevrons(cr, cx, 44, grade, t);
  Finish(cr, 79 + grade);
}

// The sensor is drawn with alpha 0: only its texels matter, and all of them are solid.
void DrawScanArea(cairo_t* cr, int, int, int w, int h) {
  RoundedRect(cr, 0, 0, w, h, 24);
  cairo_set_source_rgba(cr, 0.1, 0.9, 0.5, 0.22);
  cairo_fill(cr);
  cairo_set_line_width(cr, 1);
  for (int i = 1; i <= 4; ++i) {
    EllipsePath(cr, w / 2.0, h / 2.0, w * 0.12 * i, h * 0.12 * i);
    cairo_set_source_rgba(cr, 0.3, 1, 0.6, 0.5);
    cairo_stroke(cr);
  }
}

void Bolt(cairo_t* cr, int w, int h, Rgba outer, Rgba core) {
  const double cx = w / 2.0;
  FillEllipse(cr, cx, h * 0.5, w * 0.5, h * 0.5,
              {{0, Rgba{outer.r, outer.g, outer.b, 0.8}}, {1, Rgba{outer.r, outer.g, outer.b, 0}}});
  // Bright head at the top, tail behind it.
  cairo_new_path(cr);
  cairo_move_to(cr, cx, h * 0.96);
  cairo_curve_to(cr, cx + w * 0.12, h * 0.7, cx + w * 0.34, h * 0.45, cx + w * 0.3, h * 0.3);
  cairo_arc_negative(cr, cx, h * 0.3, w * 0.3, 0, M_PI);
  cairo_curve_to(cr, cx - w * 0.34, h * 0.45, cx - w * 0.12, h * 0.7, cx, h * 0.96);
  SourceLinear(cr, 0, 0, 0, h, {{0, core}, {0.5, outer}, {1, Rgba{outer.r, outer.g, outer.b, 0}}});
  cairo_fill(cr);
  FillEllipse(cr, cx, h * 0.3, w * 0.2, w * 0.2, {{0, Rgba{1, 1, 1, 1}}, {1, Rgba{1, 1, 1, 0.2}}});
  Crisp(cr, 8);
}

void DrawShot1(cairo_t* cr, int, int, int w, int h) {
  Bolt(cr, w, h, Hex(0xff2a2a), Hex(0xffc0a0));
}
void DrawShot2(cairo_t* cr, int, int, int w, int h) {
  Bolt(cr, w, h, Hex(0xff8a10), Hex(0xfff0a0));
}
void DrawShot3(cairo_t* cr, int pattern, int, int w, int h) {
  const double cx = w / 2.0, cy = h * 0.45;
  const double r = w * (pattern == 0 ? 0.5 : 0.42);
  FillEllipse(cr, cx, h * 0.55, w * 0.34, h * 0.45,
              {{0, Rgba{1, 0.2, 0.8, 0.6}}, {1, Rgba{0.7, 0.1, 0.6, 0}}});
  FillEllipse(cr, cx, cy, r, r,
              {{0, Rgba{1, 0.95, 1, 1}},
               {0.35, Hex(0xff60e0)},
               {0.75, Rgba{0.8, 0.1, 0.7, 0.6}},
               {1, Rgba{0.6, 0.05, 0.5, 0}}});
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 4; ++i) {
    const double a = i * M_PI / 2 + (pattern ? M_PI / 4 : 0);
    cairo_move_to(cr, cx + std::cos(a) * r * 0.25, cy + std::sin(a) * r * 0.25);
    cairo_line_to(cr, cx + std::cos(a) * r * 0.8, cy + std::sin(a) * r * 0.8);
  }
  cairo_set_source_rgba(cr, 1, 0.9, 1, 0.9);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  Crisp(cr, 8);
}

const Registrar kShip1{Picture{Archive::Play, "enemyship1", 84, 72, 5, DrawCrescent}};
const Registrar kShip2{Picture{Archive::Play, "enemyship2", 132, 100, 5, DrawGunship}};
const Registrar kShip3{Picture{Archive::Play, "enemyship3", 96, 80, 5, DrawManta}};
const Registrar kShip4{Picture{Archive::Play, "enemyship4", 72, 60, 5, DrawDart}};
const Registrar kScan{Picture{Archive::Play, "scanarea", 220, 180, 1, DrawScanArea}};
const Registrar kShot1{Picture{Archive::Play, "enemyshot1", 10, 16, 1, DrawShot1}};
const Registrar kShot2{Picture{Archive::Play, "enemyshot2", 12, 18, 1, DrawShot2}};
const Registrar kShot3{Picture{Archive::Play, "enemyshot3", 18, 24, 2, DrawShot3}};

}  // namespace
}  // namespace art::ships
