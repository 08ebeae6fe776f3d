// What the frame tests look for in frames of scenes 9 and 10, at any 4:3 size (the geometry is
// laid out for 640 x 480 and scaled by width / 640).
#pragma once

#include "tests/support/CapturedFrames.h"
#include "tests/support/OffscreenShow.h"

#include <array>

// The four scanner lenses once the unfolding has finished.
enum class ScannerLens { Centre, AtP3, AtP5, AtP7 };

// The share of pixels between the radii (fractions of the lens's mask radius) showing the lens
// interior: the dark brown fill (101, 68, 9) plus any number of grey scan lines.
double lensInteriorShare(const Frame& frame, ScannerLens lens, double from, double to);

// The white pixels (every channel at least 200, within 16 of each other) inside 95 % of the
// lens's mask radius: the wireframe's lines, which the scan lines over the brown interior never
// are.
long lensWhitePixels(const Frame& frame, ScannerLens lens);

// Shares of the pixels inside the lens at P3 (where the puzzle cube is seen, its interior left
// out) in the hue of each of the six puzzle pictures; faces 0 and 1, 2 and 3, 4 and 5 are
// opposite sides.
std::array<double, 6> puzzlePictureShares(const Frame& frame);
// Whether both pictures of a pair of opposite sides show (each at least 1 %): never for a
// solved cube.
bool oppositeSidesShown(const std::array<double, 6>& shares);
// How many pictures show (at least 1 % each).
int picturesShown(const std::array<double, 6>& shares);

// The letter-box band of the middle 70 % rows: the share of lit pixels in it, the lit pixels
// outside it, and the share of band pixels that differ between two frames.
struct BandCheck {
    double litShare = 0.0;
    long litOutside = 0;
    double differingShare = 0.0;
};
BandCheck mirrorBand(const Frame& a, const Frame& b);
