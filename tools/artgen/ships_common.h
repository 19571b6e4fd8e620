// Drawing helpers shared by the craft and structures of play: metal gradients, polygon paths,
// panel texture, damage marks (scorch, breach, fire, sparks) and clean-up of faint texels so that
// the pixel-exact collision test sees only the solid shape.
#pragma once

#include <cairo.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "Art.h"

namespace art::ships {

struct Stop {
  double at;
  Rgba color;
};

// Sets a linear or radial gradient as the source.
void SourceLinear(cairo_t* cr, double x0, double y0, double x1, double y1,
                  std::initializer_list<Stop> stops);
void SourceRadial(cairo_t* cr, double cx, double cy, double r, std::initializer_list<Stop> stops);
// Radial gradient squashed into an ellipse with radii rx, ry.
void FillEllipse(cairo_t* cr, double cx, double cy, double rx, double ry,
                 std::initializer_list<Stop> stops);
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);

// Path through x, y pairs (closed).
void Poly(cairo_t* cr, std::initializer_list<double> xy);
// Closed path symmetric about x = cx: `right` lists the right half from top to bottom (x, y),
// the left half is its mirror traversed back up.
void MirrorPoly(cairo_t* cr, double cx, std::initializer_list<double> right);

// A generator whose first numbers are already well mixed even for small seeds.
Random Rng(std::uint32_t seed);

// Mixes two colours, t = 0 gives a.
Rgba Mix(Rgba a, Rgba b, double t);
Rgba Shade(Rgba c, double factor);  // factor > 1 lightens toward white, < 1 darkens

// Texels with alpha below `minAlpha` (0..255) become fully transparent.
void Crisp(cairo_t* cr, int minAlpha = 10);
// Alpha (0..255) of the tile's texel at (x, y); 0 outside the tile.
int AlphaAt(cairo_t* cr, double x, double y);
// Multiplies the colour of drawn texels by smooth noise: brushed or mottled plating.
void PlateNoise(cairo_t* cr, double cell, double strength, std::uint32_t seed);

// Damage marks; they draw only where something is drawn already (cairo ATOP), except the
// flames and smoke, which may rise over the edge.
void Scorch(cairo_t* cr, double x, double y, double r, Random& rnd);
void Breach(cairo_t* cr, double x, double y, double r, Random& rnd);
void Flames(cairo_t* cr, double x, double y, double size, double phase);
void Spark(cairo_t* cr, double x, double y, double size);
void Crack(cairo_t* cr, double x, double y, double length, Random& rnd, Rgba color);

// A small coloured running light with a glow.
void Beacon(cairo_t* cr, double x, double y, double r, Rgba color);

}  // namespace art::ships
