/*
 * Implements the in-place vector operations and the matrix transforms. The three rotations share
 * turnPair and differ only in the pair of components they pass. The transforms read the matrix
 * with its translation in elements 12 to 14.
 */
#include "math/Vec3.h"

#include <cmath>

#include "math/Mat4.h"

namespace {

// a' = a c + b s, b' = b c - a s: the turn by -angle in the plane of the two components.
void turnPair(float& a, float& b, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Both old values are kept because each result needs both: (1, 0) turned with angle pi / 2
    // becomes (0, -1).
    const double oldA = a;
    const double oldB = b;
    a = static_cast<float>(oldA * c + oldB * s);
    b = static_cast<float>(oldB * c - oldA * s);
}

} // namespace

Vec3& Vec3::operator+=(const Vec3& b) {
    x += b.x;
    y += b.y;
    z += b.z;
    return *this;
}

Vec3& Vec3::operator-=(const Vec3& b) {
    x -= b.x;
    y -= b.y;
    z -= b.z;
    return *this;
}

Vec3& Vec3::operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
}

Vec3& Vec3::operator/=(float s) {
    // One division and three multiplications; s = 0 gives infinities or NaNs.
    return *this *= 1.0f / s;
}

void Vec3::setSum(const Vec3& a, const Vec3& b) {
    *this = a + b;
}

void Vec3::setDifference(const Vec3& a, const Vec3& b) {
    *this = a - b;
}

void Vec3::setScaled(const Vec3& a, float s) {
    *this = a * s;
}

void Vec3::setCross(const Vec3& a, const Vec3& b) {
    *this = ::cross(a, b);
}

void Vec3::negate() {
    x = -x;
    y = -y;
    z = -z;
}

void Vec3::rotateX(double angle) {
    turnPair(y, z, angle);
}

void Vec3::rotateY(double angle) {
    // The order z, x keeps the turn cyclic; passing x, z would reverse its direction.
    turnPair(z, x, angle);
}

void Vec3::rotateZ(double angle) {
    turnPair(x, y, angle);
}

void Vec3::rotateZ2(double angle) {
    rotateZ(angle);
}

void Vec3::transformPoint(const Mat4& m) {
    const float* e = m.m;
    // Each output needs all three old components, so they are saved before x is overwritten.
    const float ox = x;
    const float oy = y;
    const float oz = z;
    x = ox * e[0] + oy * e[4] + oz * e[8] + e[12];
    y = ox * e[1] + oy * e[5] + oz * e[9] + e[13];
    z = ox * e[2] + oy * e[6] + oz * e[10] + e[14];
}

void Vec3::transformDirection(const Mat4& m) {
    *this = ::transformDirection(m, *this);
}

Vec3 transformDirection(const Mat4& m, const Vec3& v) {
    const float* e = m.m;
    // Elements 12 to 14 are left out, so a translation does not affect a direction; a scaling
    // matrix still changes its length.
    return Vec3(v.x * e[0] + v.y * e[4] + v.z * e[8], v.x * e[1] + v.y * e[5] + v.z * e[9],
                v.x * e[2] + v.y * e[6] + v.z * e[10]);
}
