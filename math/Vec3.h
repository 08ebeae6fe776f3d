// The 3-float vector of the object-style code: x, y, z and nothing else (12 bytes), so arrays
// of Vec3 go to OpenGL as vertex and normal arrays unchanged. By-value operators leave their
// operands alone; the named in-place operations change the vector they are called on.
#pragma once

#include <cmath>

class Mat4;

struct Vec3 {
    float x;
    float y;
    float z;

    // Leaves the components unset.
    Vec3() = default;
    Vec3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}

    void set(float xValue, float yValue, float zValue) {
        x = xValue;
        y = yValue;
        z = zValue;
    }
    // x = y = z = value.
    void setAll(float value) { x = y = z = value; }

    Vec3 operator+(const Vec3& b) const { return Vec3(x + b.x, y + b.y, z + b.z); }
    Vec3 operator-(const Vec3& b) const { return Vec3(x - b.x, y - b.y, z - b.z); }
    Vec3 operator*(float s) const { return Vec3(x * s, y * s, z * s); }
    Vec3 operator-() const { return Vec3(-x, -y, -z); }
    Vec3& operator+=(const Vec3& b);
    Vec3& operator-=(const Vec3& b);
    Vec3& operator*=(float s);
    // Multiplication by 1 / s.
    Vec3& operator/=(float s);

    // this = a + b, this = a - b, this = a * s, this = a x b.
    void setSum(const Vec3& a, const Vec3& b);
    void setDifference(const Vec3& a, const Vec3& b);
    void setScaled(const Vec3& a, float s);
    void setCross(const Vec3& a, const Vec3& b);

    // x = -x, y = -y, z = -z.
    void negate();

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    // Scales to unit length with s = 1 / length, except when s < 0.00005 (longer than 20000),
    // where the vector stays as it is. A zero vector also stays as it is.
    void normalize() {
        const float len = length();
        if (len == 0.0f) {
            return;
        }
        const float s = 1.0f / len;
        if (s < 0.00005f) {
            return;
        }
        x *= s;
        y *= s;
        z *= s;
    }

    // Turn by -angle (radians) about the axis, in place: rotateX gives y' = y c + z s,
    // z' = z c - y s (and cyclically for Y and Z). rotateZ2 is the same turn as rotateZ.
    void rotateX(double angle);
    void rotateY(double angle);
    void rotateZ(double angle);
    void rotateZ2(double angle);

    // this = m x (x, y, z, 1).
    void transformPoint(const Mat4& m);
    // this = upper-left 3x3 of m x (x, y, z).
    void transformDirection(const Mat4& m);
};

static_assert(sizeof(Vec3) == 12, "Vec3 is three packed floats");

// The per-vertex operations are inline: the effects call them for every vertex of every frame.
inline float dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 cross(const Vec3& a, const Vec3& b) {
    return Vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
// A copy of v made unit length by normalize (so a zero or very long vector comes back as it is).
inline Vec3 normalized(Vec3 v) {
    v.normalize();
    return v;
}
// The upper-left 3x3 of m times v, by value.
Vec3 transformDirection(const Mat4& m, const Vec3& v);
