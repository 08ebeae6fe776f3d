/*
 * Measures rendered scanner frames by counting pixels, so that a test can compare shares and
 * totals with thresholds. The lens measurements take a lens's place on a 640 x 480 screen, scale
 * it to the frame's width and test pixel centres against the resulting circle. The six picture
 * shares from the puzzle lens are then the input for the two checks on which pictures are visible.
 * The band comparison uses no lens geometry and works on a pair of frames.
 */
#include "tests/scenes910/Scene910Checks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

struct LensPlace {
    double x, y;       // from the display's centre, y down, on a 640 x 480 screen
    double maskRadius; // (scale - 0.011) x 160 pixels; the centre lens 0.264 x 160
};

// w = h = 320 on a 640 x 480 screen; the unfolding's four phases take 15, 14, 17 and 11 steps.
LensPlace place(ScannerLens lens) {
    switch (lens) {
    case ScannerLens::Centre:
        return {0.0, 0.0, 0.264 * 160.0};
    case ScannerLens::AtP3:
        // P3 rides along with P1 for 15 steps and then moves 14 more on its own: 29 steps of 6.4
        // put x at -185.6, while y stops at 120 after the first 15.
        return {-0.02 * 320 * 29, 0.025 * 320 * 15, (0.51 - 0.011) * 160.0};
    case ScannerLens::AtP5:
        return {0.016 * 320 * 15, -0.027 * 320 * 15, (0.28 - 0.011) * 160.0};
    case ScannerLens::AtP7:
        break;
    }
    // P7 starts from where P5 ends, x = 76.8, and moves left 17 steps of 9.6 to -86.4; its y stays
    // at P5's -129.6.
    return {0.016 * 320 * 15 - 0.03 * 320 * 17, -0.027 * 320 * 15, (0.33 - 0.011) * 160.0};
}

struct ScreenCircle {
    double x, y, radius;
};

// One scale, taken from the width, serves both axes, so the frame must be 4 : 3. At 640 x 480 the
// display's centre is about (408.75, 225).
ScreenCircle onScreen(const Frame& frame, ScannerLens lens) {
    const double scale = frame.width / 640.0;
    const LensPlace p = place(lens);
    return {(640.0 / 1.5657493 + p.x) * scale, (480.0 / 2.1333334 + p.y) * scale,
            p.maskRadius * scale};
}

// Compares channel differences, not levels, so adding the same amount to all three channels
// changes nothing: (133, 100, 41) and (153, 120, 61) both pass.
bool interiorColour(const std::array<int, 3>& p) {
    return std::abs(p[0] - p[1] - 33) <= 2 && std::abs(p[1] - p[2] - 59) <= 2;
}

// The hues (degrees) of the six puzzle pictures' backgrounds, which cover most of each picture.
constexpr double kPictureHues[6] = {0.0, 228.0, 126.0, 30.0, 285.0, 185.0};

// A grey pixel gets hue 0, the same as pure red, so callers must check the saturation before using
// the hue.
double hueOf(const std::array<int, 3>& p, double& saturation, double& value) {
    const int high = std::max({p[0], p[1], p[2]});
    const int low = std::min({p[0], p[1], p[2]});
    value = high / 255.0;
    saturation = high > 0 ? static_cast<double>(high - low) / high : 0.0;
    if (high == low) {
        return 0.0;
    }
    const double d = high - low;
    double hue = 0.0;
    if (high == p[0]) {
        // Adding 6 keeps reds that lean to blue positive: (255, 0, 51) gives -0.2, then 5.8, which
        // is 348 degrees.
        hue = std::fmod((p[1] - p[2]) / d + 6.0, 6.0);
    } else if (high == p[1]) {
        hue = (p[2] - p[0]) / d + 2.0;
    } else {
        hue = (p[0] - p[1]) / d + 4.0;
    }
    return hue * 60.0;
}

} // namespace

double lensInteriorShare(const Frame& frame, ScannerLens lens, double from, double to) {
    const ScreenCircle c = onScreen(frame, lens);
    long count = 0, inside = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const double r = std::hypot(x + 0.5 - c.x, y + 0.5 - c.y) / c.radius;
            // The range is half open, so adjoining rings share no pixel.
            if (r >= from && r < to) {
                ++count;
                inside += interiorColour(frame.at(x, y)) ? 1 : 0;
            }
        }
    }
    return count > 0 ? static_cast<double>(inside) / count : 0.0;
}

long lensWhitePixels(const Frame& frame, ScannerLens lens) {
    const ScreenCircle c = onScreen(frame, lens);
    long white = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (std::hypot(x + 0.5 - c.x, y + 0.5 - c.y) > 0.95 * c.radius) {
                continue;
            }
            const auto p = frame.at(x, y);
            const int low = std::min({p[0], p[1], p[2]});
            const int high = std::max({p[0], p[1], p[2]});
            white += low >= 200 && high - low <= 16 ? 1 : 0;
        }
    }
    return white;
}

std::array<double, 6> puzzlePictureShares(const Frame& frame) {
    std::array<double, 6> shares{};
    const ScreenCircle c = onScreen(frame, ScannerLens::AtP3);
    long count = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (std::hypot(x + 0.5 - c.x, y + 0.5 - c.y) > 0.95 * c.radius) {
                continue;
            }
            ++count;
            const auto p = frame.at(x, y);
            double saturation = 0.0, value = 0.0;
            const double hue = hueOf(p, saturation, value);
            // The interior colour's hue is about 38 degrees, within 12 of the picture at 30, so it
            // must be dropped before the matching.
            if (interiorColour(p) || saturation < 0.6 || value < 0.3) {
                continue;
            }
            for (int k = 0; k < 6; ++k) {
                const double d = std::fabs(hue - kPictureHues[k]);
                // Hue wraps at 360, so 355 is 5 away from 0. The pictures' hues lie at least 30
                // apart, so a pixel counts for one picture at most.
                if (std::min(d, 360.0 - d) < 12.0) {
                    shares[k] += 1.0;
                }
            }
        }
    }
    for (double& share : shares) {
        // The divisor includes the rejected pixels, so the shares need not add up to 1.
        share /= count > 0 ? count : 1;
    }
    return shares;
}

// Shares 0 and 1, 2 and 3, 4 and 5 form the pairs; both of a pair must reach one percent.
bool oppositeSidesShown(const std::array<double, 6>& shares) {
    for (int k = 0; k < 6; k += 2) {
        if (shares[k] >= 0.01 && shares[k + 1] >= 0.01) {
            return true;
        }
    }
    return false;
}

int picturesShown(const std::array<double, 6>& shares) {
    return static_cast<int>(
        std::count_if(shares.begin(), shares.end(), [](double share) { return share >= 0.01; }));
}

BandCheck mirrorBand(const Frame& a, const Frame& b) {
    BandCheck check;
    if (a.rgb.size() != b.rgb.size() || a.height == 0) {
        return check;
    }
    // For 480 rows the band runs from row 72 up to, but not including, row 408.
    const int top = static_cast<int>(a.height * 0.15);
    const int end = top + static_cast<int>(a.height * 0.7);
    long lit = 0, differ = 0, band = 0;
    for (int y = 0; y < a.height; ++y) {
        const bool inBand = y >= top && y < end;
        for (int x = 0; x < a.width; ++x) {
            const auto p = a.at(x, y);
            const auto q = b.at(x, y);
            const bool dark = p[0] + p[1] + p[2] <= 6;
            if (!inBand) {
                check.litOutside += dark ? 0 : 1;
                continue;
            }
            ++band;
            lit += dark ? 0 : 1;
            // The three channel differences are summed, so 8 in each channel, 24 in all, still
            // counts as equal.
            differ += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24;
        }
    }
    check.litShare = static_cast<double>(lit) / band;
    check.differingShare = static_cast<double>(differ) / band;
    return check;
}
