/*
 * Computes the vertices, normals and faces of a column and a shaft from formulas. The first call
 * to Scene3EmbeddedTables fills one heap object, and later calls return the same one. Both
 * builders lay positions ring by ring, so a local index is ring times sides plus side, and then
 * join neighbouring rings with two triangles per side. In the column, positions must be stored
 * before the faces, because the flat normals are computed from them.
 */
#include "demo/scenes/Scene3Tables.h"

#include <cmath>
#include <memory>

namespace {

constexpr double kTau = 6.283185307179586;

// Column profile: radius at height z (-0.5 .. 0.5) and its slope dr/dz.
constexpr double kColumnWaist = 0.012;
constexpr double kColumnFlare = 0.053;
constexpr double kFlareStart = 0.38;

// u rises from 0 to 1 between |z| = 0.38 and 0.5 and is squared, so the flare leaves the straight
// middle without a crease. At z = 0.44, u is 0.5 and the radius 0.012 + 0.041 x 0.25 = 0.02225.
double ColumnRadius(double z) {
    const double u = std::fabs(z) > kFlareStart ? (std::fabs(z) - kFlareStart) / 0.12 : 0.0;
    return kColumnWaist + (kColumnFlare - kColumnWaist) * u * u;
}

double ColumnSlope(double z) {
    if (std::fabs(z) <= kFlareStart) {
        return 0.0;
    }
    const double u = (std::fabs(z) - kFlareStart) / 0.12;
    const double slope = (kColumnFlare - kColumnWaist) * 2.0 * u / 0.12;
    // The radius is even in z, so its derivative changes sign: about 0.34 at z = 0.44 and -0.34 at
    // z = -0.44.
    return z < 0.0 ? -slope : slope;
}

void Store(float* out, double x, double y, double z) {
    out[0] = static_cast<float>(x);
    out[1] = static_cast<float>(y);
    out[2] = static_cast<float>(z);
}

// The vector must not be zero, since its length is the divisor.
void StoreUnit(float* out, double x, double y, double z) {
    const double length = std::sqrt(x * x + y * y + z * z);
    Store(out, x / length, y / length, z / length);
}

void BuildColumn(Scene3Tables& tables) {
    for (int ring = 0; ring < kColumnRings; ++ring) {
        const double z = -0.5 + static_cast<double>(ring) / (kColumnRings - 1);
        const double radius = ColumnRadius(z);
        const double slope = ColumnSlope(z);
        for (int side = 0; side < kColumnSides; ++side) {
            const double angle = kTau * side / kColumnSides;
            const int k = ring * kColumnSides + side;
            Store(tables.columnPositions[k], radius * std::cos(angle), radius * std::sin(angle), z);
            // The profile's tangent is (slope, 1) in radius and z, so (1, -slope) is perpendicular
            // to it and points outward.
            StoreUnit(tables.columnNormals[k], std::cos(angle), std::sin(angle), -slope);
        }
    }
    // Faces side by side, each side's strip from the foot up: two triangles per band.
    const auto position = [](int ring, int side) {
        // The remainder joins side 31 back to side 0; without it the last strip would index the
        // next ring.
        return kColumnFirstPosition + ring * kColumnSides + side % kColumnSides;
    };
    int face = 0;
    // Flat normals follow the 1440 smooth ones: entries 1440 .. 1516 here, 1737 .. 1813 as shared
    // indices.
    int flatNormal = kColumnPositionCount;
    // With the side as the outer loop, the 77 flat triangles run up side 0, which has 44 x 2 = 88.
    // Swapping the loops would spread them around the foot and change the order of the face
    // records.
    for (int side = 0; side < kColumnSides; ++side) {
        for (int ring = 0; ring < kColumnRings - 1; ++ring) {
            const int corners[2][3] = {
                {position(ring, side), position(ring, side + 1), position(ring + 1, side + 1)},
                {position(ring, side), position(ring + 1, side + 1), position(ring + 1, side)}};
            for (const auto& triangle : corners) {
                int16_t* record = tables.columnFaces[face];
                for (int c = 0; c < 3; ++c) {
                    record[c] = static_cast<int16_t>(triangle[c]);
                    record[3 + c] = static_cast<int16_t>(triangle[c] - kColumnFirstPosition +
                                                         kColumnFirstNormal);
                }
                if (flatNormal < kColumnNormalCount) {
                    // A flat-shaded groove along the first side: the face's own normal.
                    const float* a = tables.columnPosition(triangle[0]);
                    const float* b = tables.columnPosition(triangle[1]);
                    const float* c = tables.columnPosition(triangle[2]);
                    // Corners run counterclockwise seen from outside, so the cross product of
                    // these two edges points outward.
                    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
                    const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
                    StoreUnit(tables.columnNormals[flatNormal], u[1] * v[2] - u[2] * v[1],
                              u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]);
                    for (int n = 0; n < 3; ++n) {
                        record[3 + n] = static_cast<int16_t>(kColumnFirstNormal + flatNormal);
                    }
                    ++flatNormal;
                }
                ++face;
            }
        }
    }
}

// Shaft profile, as (scale of the ellipse, z) from the inner foot round to the outer foot.
constexpr double kShaftAxisX = 0.2254;
constexpr double kShaftAxisY = 0.2145;
constexpr double kShaftProfile[kShaftRings][2] = {
    {1.0, -0.456}, {1.0, 0.0}, {1.0, 0.456}, {1.0023, 0.456}, {1.0023, -0.456}};
constexpr int kHeadRimNormal = 18;
constexpr int kFootRimNormal = 19;
constexpr int kFirstOuterNormal = 20;
constexpr int kOuterNormals = 10;

void BuildShaft(Scene3Tables& tables) {
    for (int ring = 0; ring < kShaftRings; ++ring) {
        for (int side = 0; side < kShaftSides; ++side) {
            const double angle = kTau * side / kShaftSides;
            const double scale = kShaftProfile[ring][0];
            Store(tables.shaftPositions[ring * kShaftSides + side],
                  scale * kShaftAxisX * std::sin(angle), scale * kShaftAxisY * std::cos(angle),
                  kShaftProfile[ring][1]);
        }
    }
    for (int side = 0; side < kShaftSides; ++side) {
        const double angle = kTau * side / kShaftSides;
        // The ellipse's inward normal.
        StoreUnit(tables.shaftNormals[side], -std::sin(angle) / kShaftAxisX,
                  -std::cos(angle) / kShaftAxisY, 0.0);
    }
    Store(tables.shaftNormals[kHeadRimNormal], 0.0, 0.0, 1.0);
    Store(tables.shaftNormals[kFootRimNormal], 0.0, 0.0, -1.0);
    for (int n = 0; n < kOuterNormals; ++n) {
        const double angle = kTau * n / kOuterNormals;
        Store(tables.shaftNormals[kFirstOuterNormal + n], std::sin(angle), std::cos(angle), 0.0);
    }
    // The normal of a corner on the band that starts at ring `band`.
    const auto normalOf = [](int band, int side) {
        switch (band) {
        case 0:
        case 1:
            return side % kShaftSides;
        case 2:
            return kHeadRimNormal;
        case 3: {
            const double turns = static_cast<double>(side % kShaftSides) / kShaftSides;
            // Side 5 of 18 is 0.278 of a turn, times 10 is 2.78, so it takes direction 3, which is
            // normal 23.
            const int nearest = static_cast<int>(std::lround(turns * kOuterNormals));
            return kFirstOuterNormal + nearest % kOuterNormals;
        }
        default:
            return kFootRimNormal;
        }
    };
    int face = 0;
    for (int band = 0; band < kShaftRings; ++band) {
        // The last band joins the outer foot back to the inner foot, which closes the wall.
        const int next = (band + 1) % kShaftRings;
        for (int side = 0; side < kShaftSides; ++side) {
            const int side1 = (side + 1) % kShaftSides;
            // The profile goes up inside and down outside, so this one corner order turns the
            // front faces away from the wall's material on both: face 0 (0, 19, 18) faces the
            // axis.
            const int corners[2][3] = {
                {band * kShaftSides + side, next * kShaftSides + side1, next * kShaftSides + side},
                {band * kShaftSides + side, band * kShaftSides + side1,
                 next * kShaftSides + side1}};
            // Side 17 gives 18 here, which normalOf wraps to 0.
            const int sides[2][3] = {{side, side + 1, side}, {side, side + 1, side + 1}};
            // Edge flags: the first triangle's first edge and the second's last are diagonal.
            const int flags[2][3] = {{0, 1, 1}, {1, 1, 0}};
            for (int half = 0; half < 2; ++half) {
                int32_t* record = tables.shaftFaces[face];
                for (int c = 0; c < 3; ++c) {
                    record[c] = corners[half][c];
                    record[3 + c] = corners[half][c];
                    record[6 + c] = flags[half][c];
                    tables.shaftNormalIndices[face][c] = normalOf(band, sides[half][c]);
                }
                ++face;
            }
        }
    }
}

std::unique_ptr<Scene3Tables> BuildTables() {
    auto tables = std::make_unique<Scene3Tables>();
    BuildColumn(*tables);
    BuildShaft(*tables);
    return tables;
}

} // namespace

// A function-local static is initialised once, even with several threads calling, and the object
// lives until program exit, so pointers into the tables stay valid between frames.
const Scene3Tables& Scene3EmbeddedTables() {
    static const std::unique_ptr<Scene3Tables> tables = BuildTables();
    return *tables;
}
