/*
 * Fills, combines, inverts and applies column-major transforms for points taken as column vectors.
 * The setters overwrite all sixteen elements, so a matrix can be reused without clearing it first.
 * Several of them build on setIdentity or setBasis and then write only the elements that differ,
 * which is why that call comes before the writes.
 */
#include "math/Mat4.h"

#include <GL/gl.h>

#include <cmath>

Mat4::Mat4() {
    setIdentity();
}

void Mat4::setIdentity() {
    for (int i = 0; i < 16; ++i) {
        // Diagonal elements sit at 0, 5, 10 and 15, the multiples of 5.
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    }
}

void Mat4::setTranslation(float x, float y, float z) {
    setIdentity();
    m[12] = x;
    m[13] = y;
    m[14] = z;
}

void Mat4::setTranslation(const Vec3& t) {
    setTranslation(t.x, t.y, t.z);
}

void Mat4::setScale(float sx, float sy, float sz) {
    for (float& e : m) {
        e = 0.0f;
    }
    m[0] = sx;
    m[5] = sy;
    m[10] = sz;
    m[15] = 1.0f;
}

void Mat4::setBasis(const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3* columns[3] = {&a, &b, &c};
    for (int col = 0; col < 3; ++col) {
        m[4 * col + 0] = columns[col]->x;
        m[4 * col + 1] = columns[col]->y;
        m[4 * col + 2] = columns[col]->z;
        m[4 * col + 3] = 0.0f;
    }
    m[12] = m[13] = m[14] = 0.0f;
    m[15] = 1.0f;
}

void Mat4::setFrame(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& origin) {
    setBasis(a, b, c);
    // Must follow setBasis, which zeroes the translation.
    m[12] = origin.x;
    m[13] = origin.y;
    m[14] = origin.z;
}

void Mat4::setRotationX(double angle) {
    const float c = static_cast<float>(std::cos(angle));
    const float s = static_cast<float>(std::sin(angle));
    setIdentity();
    m[5] = c;
    m[6] = s;
    m[9] = -s;
    m[10] = c;
}

void Mat4::setRotationY(double angle) {
    const float c = static_cast<float>(std::cos(angle));
    const float s = static_cast<float>(std::sin(angle));
    setIdentity();
    m[0] = c;
    // The minus sign is in column 0 here, unlike the X and Z rotations: a quarter turn about y
    // takes +x to -z.
    m[2] = -s;
    m[8] = s;
    m[10] = c;
}

void Mat4::setRotationZ(double angle) {
    const float c = static_cast<float>(std::cos(angle));
    const float s = static_cast<float>(std::sin(angle));
    setIdentity();
    m[0] = c;
    m[1] = s;
    m[4] = -s;
    m[5] = c;
}

void Mat4::setRotationAxis(double angle, float x, float y, float z) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // With axis (0, 0, 1) the t terms leave only m[10] = t + c = 1, and the rest matches
    // setRotationZ.
    const double t = 1.0 - c;
    setIdentity();
    m[0] = static_cast<float>(x * x * t + c);
    m[1] = static_cast<float>(x * y * t + z * s);
    m[2] = static_cast<float>(x * z * t - y * s);
    m[4] = static_cast<float>(x * y * t - z * s);
    m[5] = static_cast<float>(y * y * t + c);
    m[6] = static_cast<float>(y * z * t + x * s);
    m[8] = static_cast<float>(x * z * t + y * s);
    m[9] = static_cast<float>(y * z * t - x * s);
    m[10] = static_cast<float>(z * z * t + c);
}

Mat4& Mat4::multiply(const Mat4& n) {
    // The left operand is copied because m is overwritten while its old elements are still needed.
    const Mat4 a = *this;
    for (int col = 0; col < 4; ++col) {
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                // Row r of the old matrix times column col of n, so the product applies n to a
                // point first and the old matrix second.
                sum += a.m[4 * k + r] * n.m[4 * col + k];
            }
            m[4 * col + r] = sum;
        }
    }
    return *this;
}

Vec3 Mat4::row(int i) const {
    return Vec3(m[i], m[i + 4], m[i + 8]);
}

void Mat4::transformPoint(Vec3& v) const {
    v.transformPoint(*this);
}

void Mat4::invertAffine() {
    const float* o = m;
    // The old elements are held in locals because the writes to m below replace them.
    const float m0 = o[0], m1 = o[1], m2 = o[2];
    const float m4 = o[4], m5 = o[5], m6 = o[6];
    const float m8 = o[8], m9 = o[9], m10 = o[10];
    const float tx = o[12], ty = o[13], tz = o[14];
    // Expanded along column 0, with the sign of the last term folded into its bracket. A scale of
    // 2, 4, 5 has det 40, so i0 = 20 / 40 = 0.5. A determinant of 0 is not caught and yields
    // infinities or NaNs.
    const float det =
        m0 * (m5 * m10 - m6 * m9) - m1 * (m4 * m10 - m6 * m8) - m2 * (m5 * m8 - m4 * m9);
    const float u = 1.0f / det;
    // Inverse of the 3x3 part (column-major: element (r, c) at 4 c + r).
    const float i0 = (m5 * m10 - m6 * m9) * u;
    const float i1 = (m2 * m9 - m1 * m10) * u;
    const float i2 = (m1 * m6 - m2 * m5) * u;
    const float i4 = (m6 * m8 - m4 * m10) * u;
    const float i5 = (m0 * m10 - m2 * m8) * u;
    const float i6 = (m2 * m4 - m0 * m6) * u;
    const float i8 = (m4 * m9 - m5 * m8) * u;
    const float i9 = (m1 * m8 - m0 * m9) * u;
    const float i10 = (m0 * m5 - m1 * m4) * u;
    m[0] = i0;
    m[1] = i1;
    m[2] = i2;
    m[4] = i4;
    m[5] = i5;
    m[6] = i6;
    m[8] = i8;
    m[9] = i9;
    m[10] = i10;
    // Uses the new 3x3 part with the old translation: for a uniform scale of 2 and tx = 6, m[12] =
    // -(0.5 * 6) = -3.
    m[12] = -(i0 * tx + i4 * ty + i8 * tz);
    m[13] = -(i1 * tx + i5 * ty + i9 * tz);
    m[14] = -(i2 * tx + i6 * ty + i10 * tz);
}

void Mat4::apply() const {
    glMultMatrixf(m);
}
