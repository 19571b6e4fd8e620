// sin, cos and atan correctly rounded, computed by our own code from + - * / alone: the C
// libraries of the desktop (glibc) and of the browser (musl) round a few results differently,
// and the game's logic must give the same bits wherever it runs, or a replay plays another game.
#pragma once

namespace platform {

// Radians in, the double nearest the true value out (but for arguments a hair from a rounding
// boundary, closer than one part in 2^100, which no known double comes near for these
// functions' practical range). NaN gives NaN; sin and cos of an infinity give NaN.
double ExactSin(double x);
double ExactCos(double x);
double ExactAtan(double x);

}  // namespace platform
