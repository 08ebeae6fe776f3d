/*
 * Computes a grid of vertices from pole to pole once, in the constructor, and draws it from the
 * mesh's own arrays as one strip per pair of neighbouring rows. All positions are written before
 * the first normal, because a side normal reads the next row and the next column.
 */
#include "models/generated/Ellipsoid.h"

#include "math/Mat4.h"

#include <GL/gl.h>

#include <cmath>

namespace {

constexpr double kDegreesToRadians = 0.017453292519943295;
constexpr double kHalfPi = 1.5707963267948966;

} // namespace

Ellipsoid::Ellipsoid(unsigned slices, unsigned stacks, float radiusCValue, float radiusBValue,
                     float radiusAValue, bool outward, float unusedLow, float unusedHigh)
    : radiusA(radiusAValue), radiusB(radiusBValue), radiusC(radiusCValue),
      columns((slices > 0 ? slices : 1) + 1), rows((stacks > 0 ? stacks : 1) + 1) {
    (void)unusedLow;
    (void)unusedHigh;
    // Four slices and two stacks give 5 columns and 3 rows: 15 vertices and 20 indices, two strips
    // of 10.
    allocate(static_cast<int32_t>(columns * rows), static_cast<int32_t>(2 * (rows - 1) * columns));
    generate(outward);
}

void Ellipsoid::generate(bool outward) {
    // The constructor raises counts of 0 to 1, so neither divisor is 0.
    const double stepAround = 360.0 / static_cast<double>(columns - 1);
    const double stepDown = 180.0 / static_cast<double>(rows - 1);
    Mat4 turn;
    // The formulas below put the poles on z; this quarter turn takes (x, y, z) to (x, -z, y), so
    // row 0 moves from z = -radiusB to y = radiusB.
    turn.setRotationX(kHalfPi);
    for (uint32_t r = 0; r < rows; ++r) {
        for (uint32_t c = 0; c < columns; ++c) {
            double a = c * stepAround * kDegreesToRadians;
            double b = r * stepDown * kDegreesToRadians;
            MeshVertex& v = vertices[r * columns + c];
            v.position = Vec3(static_cast<float>(radiusC * std::sin(b) * std::cos(a)),
                              static_cast<float>(radiusA * std::sin(b) * std::sin(a)),
                              static_cast<float>(-radiusB * std::cos(b)));
            turn.transformPoint(v.position);
            v.texCoord.set(static_cast<float>(c) / static_cast<float>(columns - 1),
                           static_cast<float>(r) / static_cast<float>(rows - 1));
        }
    }
    auto at = [this](uint32_t r, uint32_t c) -> const Vec3& {
        return vertices[r * columns + c].position;
    };
    for (uint32_t r = 0; r < rows; ++r) {
        for (uint32_t c = 0; c + 1 < columns; ++c) {
            Vec3& n = vertices[r * columns + c].normal;
            // At a pole all columns meet, so the edge along the row has no usable length and the
            // normal is set directly.
            if (r == 0) {
                n = Vec3(0, outward ? 1.0f : -1.0f, 0);
            } else if (r == rows - 1) {
                n = Vec3(0, outward ? -1.0f : 1.0f, 0);
            } else {
                Vec3 down = at(r + 1, c) - at(r, c);
                Vec3 along = at(r, c + 1) - at(r, c);
                n = outward ? cross(down, along) : cross(along, down);
                n.normalize();
            }
        }
        // The last column has no next one; sharing column 0's normal keeps the lighting continuous
        // across the texture seam.
        vertices[r * columns + columns - 1].normal = vertices[r * columns].normal;
    }
    uint32_t k = 0;
    for (uint32_t r = 0; r + 1 < rows; ++r) {
        for (uint32_t c = 0; c < columns; ++c) {
            // With 5 columns, row 1 writes 10, 5, 11, 6 and so on from index 10, where draw starts
            // its second strip.
            indices[k++] = (r + 1) * columns + c;
            indices[k++] = r * columns + c;
        }
    }
}

void Ellipsoid::draw() const {
    glInterleavedArrays(GL_T2F_N3F_V3F, 32, vertices);
    for (uint32_t r = 0; r + 1 < rows; ++r) {
        glDrawElements(GL_TRIANGLE_STRIP, static_cast<GLsizei>(2 * columns), GL_UNSIGNED_INT,
                       indices + 2 * columns * r);
    }
}
