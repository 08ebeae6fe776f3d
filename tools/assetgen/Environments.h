// The surroundings that the sphere maps and panoramas reflect, as direction-to-colour
// functions (x right, y up, z towards the viewer).
#pragma once

#include "tools/assetgen/Paint.h"

// Studio chrome: sky gradient with bright soft boxes above a dark floor, a sharp horizon.
// tint scales the whole environment (for gold or blue chrome).
Environment chromeEnvironment(Rgb tint, unsigned seed);
// Dark ground with glowing rings and spots (for additive sphere maps).
Environment neonEnvironment(Rgb first, Rgb second, unsigned seed);
// Saturated hue bands around the vertical axis.
Environment rainbowEnvironment(unsigned seed);
// A nebula with stars, optionally with a faint coordinate grid and bright lights.
Environment nebulaEnvironment(Rgb first, Rgb second, unsigned seed, bool grid);
