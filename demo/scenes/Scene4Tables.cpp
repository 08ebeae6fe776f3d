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

// The centre line, band direction and half-width of shape `shape` at u in [0, 1].
RibbonPoint ShapeAt(int shape, double u) {
    const double taper = std::sin(kPi * u);
    RibbonPoint p{};
    if (shape == 0) {
        const double phi = 4.0 * kPi * u;
        const double radius = 0.166667 + 0.2 * taper;
        p = {{radius * std::cos(phi), radius * std::sin(phi), 0.22 * std::sin(1.5 * phi) * taper},
             {0.0, 0.0, 1.0},
             0.1 * taper};
    } else if (shape == 1) {
        const double phi = 2.0 * kPi * u;
        const double a = 0.169431;
        p = {{-2.0 * a * std::cos(phi), a * std::cos(3.0 * phi), 0.3 * std::sin(2.0 * phi)},
             {0.0, 1.0, 0.0},
             0.14 * taper};
    } else {
        const double phi = 6.0 * kPi * u;
        const double radius = 0.42 * taper;
        p = {{radius * std::sin(phi), -0.5 + u, radius * std::cos(phi)},
             {std::cos(phi), 0.0, -std::sin(phi)},
             0.07 * taper};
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
