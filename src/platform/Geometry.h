// Points and rectangles in pixels, shared by the application and its back ends.
#pragma once

#include <numbers>

namespace platform {

// Radians in one degree of a course or a turn.
inline constexpr double kDegree = std::numbers::pi / 180.0;

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

// A position on the game's field, in field pixels (not rounded).
struct FieldPoint {
  double x = 0;
  double y = 0;
};

}  // namespace platform
