// sin, cos and atan correctly rounded, computed by our own code from + - * / alone: the C
// libraries of the desktop (glibc) and of the browser (musl) round a few results differently,
// and the game's logic must give the same bits wherever it runs, or a replay plays another game.
#pragma once

namespace platform {

// Radians in, the double nearest the true value out: computed to about 2^-100, so only a true
// value that close to the midpoint of two doubles could come out the other way. NaN gives NaN;
// sin and cos of an infinity give NaN.
double ExactSin(double x);
double ExactCos(double x);
double ExactAtan(double x);

}  // namespace platform
