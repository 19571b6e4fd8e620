// Building blocks of the armoured structures seen from above (stations, mega-stations, island
// emplacements): armour decks, turret sockets, lit windows, tanks, dishes, landing pads, and
// the growing battle damage of the stages.
#pragma once

#include <cairo.h>

#include <vector>

#include "Art.h"

namespace art::ships {

struct Point {
  double x, y;
};

// The cannon tile: a turret turned about its centre, barrel pointing to +X at angle 0.
constexpr int kTurretTile = 32;

// Fills the current path as an armour deck: grey gradient, plate seams, rivets, dark edge.
void ArmourDeck(cairo_t* cr, Rgba base, double x0, double y0, double x1, double y1, double plate,
                std::uint32_t seed);
// A drop shadow of the current path, offset down and to the right.
void PathShadow(cairo_t* cr, double dx, double dy, double alpha);
// A raised round bastion carrying a turret socket at its centre.
void Bastion(cairo_t* cr, Point p, double r, Rgba base);
// The socket a cannon sits in: hazard ring round a dark pit.
void Socket(cairo_t* cr, Point p);
// A row of lit windows from (x, y) stepping (dx, dy); `damage` 0..1 puts lights out.
void WindowRow(cairo_t* cr, double x, double y, int count, double dx, double dy, double w, double h,
               double damage, std::uint32_t seed);
void Tank(cairo_t* cr, Point p, double r, Rgba color);
void Dish(cairo_t* cr, Point p, double r, double angle);
void LandingPad(cairo_t* cr, Point p, double r, double damage);
void Vents(cairo_t* cr, double x, double y, double w, double h, int slats);
void Walkway(cairo_t* cr, Point a, Point b, double width, Rgba base);
// Battle damage of `stage` out of `last`: scorches, breaches, fires, sparks and smoke on drawn
// texels, kept clear of the sockets. Marks of a stage stay in every later stage.
void BattleDamage(cairo_t* cr, int stage, int last, std::uint32_t seed,
                  const std::vector<Point>& keepClear, double markScale = 1.0);

}  // namespace art::ships
