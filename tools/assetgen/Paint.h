// Drawing helpers shared by the picture generators: shaping functions, blurs, glows and the
// two environment projections (sphere map and equirectangular panorama).
#pragma once

#include "tools/assetgen/Image.h"

#include <functional>

constexpr float kPi = 3.14159265358979f;

float clamp01(float v);
float smoothstep(float edge0, float edge1, float x);

// A direction-to-colour function: x to the right, y up, z towards the viewer.
using Environment = std::function<Rgb(float x, float y, float z)>;

// The picture a mirror ball shows when looked at along -z: a disc inscribed in the square,
// top of the picture = up. Outside the disc the colour of the ball's rim is used.
Image sphereMap(int size, const Environment& environment);

// Equirectangular panorama: u = longitude (one full turn, so the left and right edges meet),
// top row = straight up, bottom row = straight down.
Image panorama(int width, int height, const Environment& environment);

// Separable box blur, three passes (close to a Gaussian of the given radius); wrap makes it
// seamless for tiling pictures.
Image blur(const Image& image, int radius, bool wrap);

// target += colour * (coverage blurred by radius) * strength, plus colour * coverage.
void addGlow(Image& target, const Image& coverage, Rgb colour, int radius, float strength);

// A picture of the given size with source placed at (x, y) on black (clipped).
Image placed(const Image& source, int width, int height, int x, int y);

// Per-pixel operations.
void multiply(Image& target, Rgb factor);
void addImage(Image& target, const Image& source, float scale);
