// The numbers scene 8 animates with, as functions of its phase t = (music time - 143) x 0.024
// (angles in degrees inside): the eye position, the background strip's left edge and the
// X scales of the four ring groups A to D.
#pragma once

#include "math/Vec3.h"

#include <array>

// (1.3 sin 800t cos 800t, 0.8 sin 800t cos 900t, cos 1000t + 1.8).
Vec3 scene8Eye(float t);
// t, held at 0.8 from there on.
float scene8Scroll(float t);
// sin 9000t + 2.3, cos 13000t + 1.4, cos 11000t + 2.2, sin 17000t + 1.8.
std::array<float, 4> scene8RingScales(float t);
