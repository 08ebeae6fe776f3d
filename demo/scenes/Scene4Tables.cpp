#include "demo/scenes/Scene4Tables.h"

#include <cmath>
#include <memory>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kPairs = kRibbonVertexCount / 2;

struct RibbonPoint {
    double centre[3];
    double across[3]; // unit direction from the centre line to the odd edge
    double halfWidth;
};

// The loop of S1 and S2: radius 0.378862 at its start (-0.338862, 0.169431, 0), swelling and
// shrinking twice on the way round, rising and falling twice in z.
RibbonPoint LoopAt(double u) {
    const double start = std::atan2(0.169431, -0.338862);
    const double phi = start + 2.0 * kPi * u;
    const double radius = std::hypot(0.338862, 0.169431) + 0.1 * std::sin(4.0 * kPi * u);
    return {{radius * std::cos(phi), radius * std::sin(phi), 0.25 * std::sin(4.0 * kPi * u)},
            {0.0, 0.0, 1.0},
            0.1 * std::sin(kPi * u)};
}

// The centre line, band direction and half-width of shape `shape` at u in [0, 1].
RibbonPoint ShapeAt(int shape, double u) {
    const double taper = std::sin(kPi * u);
    if (shape == 0) {
        const double phi = 2.0 * kPi * u;
        const double radius = 0.166667 + 0.25 * taper;
        return {{radius * std::cos(phi), radius * std::sin(phi), 0.2 * std::sin(3.0 * phi) * taper},
                {0.0, 0.0, 1.0},
                0.12 * taper};
    }
    RibbonPoint p = LoopAt(u);
    if (shape == 2) {
        // The loop rippled in z, its first tenth bent over to start at (0, -0.5, 0).
        p.centre[2] += 0.06 * std::sin(14.0 * kPi * u) * taper;
        const double bend = u < 0.1 ? (1.0 - u / 0.1) * (1.0 - u / 0.1) : 0.0;
        const RibbonPoint first = LoopAt(0.0);
        const double tip[3] = {0.0, -0.5, 0.0};
        for (int axis = 0; axis < 3; ++axis) {
            p.centre[axis] += bend * (tip[axis] - first.centre[axis]);
        }
    }
    return p;
}

std::unique_ptr<Scene4Tables> BuildTables() {
    auto tables = std::make_unique<Scene4Tables>();
    for (int shape = 0; shape < kRibbonShapeCount; ++shape) {
        for (int k = 0; k < kRibbonVertexCount; ++k) {
            const double u = static_cast<double>(k / 2) / (kPairs - 1);
            const double side = k % 2 == 0 ? -1.0 : 1.0;
            const RibbonPoint p = ShapeAt(shape, u);
            double v[3];
            for (int axis = 0; axis < 3; ++axis) {
                v[axis] = p.centre[axis] + side * p.halfWidth * p.across[axis];
            }
            tables->ribbonShapes[shape][k] = MakeVector(
                static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]));
        }
    }
    return tables;
}

} // namespace

const Scene4Tables& Scene4EmbeddedTables() {
    static const std::unique_ptr<Scene4Tables> tables = BuildTables();
    return *tables;
}
