// sin, cos and atan of the C library in the wasm build, where the drawing calls them (sprites'
// rotations): musl rounds about one result in thirty otherwise than the desktop's glibc on the
// game's angles, which would move a rotated sprite's edge by a pixel now and then against the
// desktop's frames. Computed in the 113-bit long double of wasm and rounded once, they are the
// correctly rounded values, which glibc gives nearly everywhere. The game's logic does not rest
// on them: it has its own (platform/ExactMath).
#include <cmath>

extern "C" double sin(double x) {
  return static_cast<double>(sinl(static_cast<long double>(x)));
}

extern "C" double cos(double x) {
  return static_cast<double>(cosl(static_cast<long double>(x)));
}

extern "C" double atan(double x) {
  return static_cast<double>(atanl(static_cast<long double>(x)));
}
