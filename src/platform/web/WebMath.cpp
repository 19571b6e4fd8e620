// sin, cos and atan for the wasm build, where the game's logic calls them (courses, cannons,
// side steps, trails): the C library of Emscripten (musl) and the desktop's glibc round about one
// result in thirty differently on the game's angles (tests/web/libm_probe.cpp), and a position one
// bit off can play a replay differently. Computed in the 113-bit long double of wasm and rounded
// once, they are the correctly rounded values, which glibc gives nearly everywhere.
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
