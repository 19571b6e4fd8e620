// Pixel-level helpers for the scenery and effect pictures: a float canvas that is filled per
// pixel and then painted into a cairo tile, 3-D value noise for bodies that tumble, and colour
// ramps. Pictures that are soft (sea, nebulae, fire) are computed here; hard-edged details are
// drawn with cairo on top.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "Art.h"

namespace art::fx {

double Clamp01(double v);
double SmoothStep(double e0, double e1, double x);
double Mix(double a, double b, double t);
Rgba MixColor(Rgba a, Rgba b, double t);

// Straight-alpha float pixels; painted over the cairo target with OVER.
class Canvas {
 public:
  Canvas(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  void Set(int x, int y, Rgba c);
  Rgba Get(int x, int y) const;
  // Paints the canvas with its top-left corner at (x, y), scaled by `scale` (bilinear).
  void PaintTo(cairo_t* cr, double x = 0, double y = 0, double scale = 1) const;

 private:
  int width_, height_;
  std::vector<float> pixels_;
};

// A colour gradient over [0, 1]: stops must be given in increasing position.
struct Stop {
  double at;
  Rgba color;
};
class Ramp {
 public:
  Ramp(std::initializer_list<Stop> stops) : stops_(stops) {}
  Rgba At(double t) const;

 private:
  std::vector<Stop> stops_;
};

// Smooth 3-D value noise in [0, 1] (not tileable), and its fractal sum.
double Noise3(double x, double y, double z, std::uint32_t seed);
double Fractal3(double x, double y, double z, int octaves, std::uint32_t seed);

// Turns (x, y, z) about the axis (ax, ay, az) (unit length) by `angle` radians.
void Rotate(double& x, double& y, double& z, double ax, double ay, double az, double angle);

// Clears every texel of the target whose alpha is below `alphaBelow` (0..255). The game's
// pixel collision test counts any non-zero texel, so sprites that collide drop the faint outer
// fringe of their glow, which nobody sees but which would make hits come early.
void ClearFaint(cairo_t* cr, int alphaBelow);

// A star: a small bright core with a soft halo, and cross spikes when `spikes` > 0.
void Star(cairo_t* cr, double x, double y, double size, Rgba color, double spikes = 0);

}  // namespace art::fx
