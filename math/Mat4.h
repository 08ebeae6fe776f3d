// A 4x4 matrix of the object-style code in OpenGL's column-major order: the element in row r
// and column c is m[4 c + r]; 0-2, 4-6, 8-10 are the basis columns, 12-14 the translation.
// The sixteen floats go to glMultMatrixf unchanged. Rotations turn by +angle (radians) in the
// right-handed sense, as glRotate does for a unit axis.
#pragma once

#include "math/Vec3.h"

class Mat4 {
public:
    float m[16];

    // The identity.
    Mat4();

    void setIdentity();
    // Identity with translation (x, y, z).
    void setTranslation(float x, float y, float z);
    void setTranslation(const Vec3& t);
    // Diagonal sx, sy, sz, 1; all else 0.
    void setScale(float sx, float sy, float sz);
    // Columns a, b, c, no translation.
    void setBasis(const Vec3& a, const Vec3& b, const Vec3& c);
    // Columns a, b, c and translation origin: the same as setTranslation(origin) multiplied by
    // setBasis(a, b, c), a frame placed at origin.
    void setFrame(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& origin);
    void setRotationX(double angle);
    void setRotationY(double angle);
    void setRotationZ(double angle);
    // The axis is used as given (not normalised).
    void setRotationAxis(double angle, float ax, float ay, float az);

    // this = this x n (full 4x4); returns this matrix.
    Mat4& multiply(const Mat4& n);

    // Row i of the 3x3 part: (m[i], m[i + 4], m[i + 8]).
    Vec3 row(int i) const;
    // v = this x (v, 1), in place.
    void transformPoint(Vec3& v) const;
    // Replaces the matrix by its affine inverse: the 3x3 part by its inverse, the translation
    // by -inverse x translation. Elements 3, 7, 11 and 15 are kept.
    void invertAffine();

    // glMultMatrixf(m): the current GL matrix becomes current x this.
    void apply() const;
};

static_assert(sizeof(Mat4) == 64, "Mat4 is sixteen packed floats");
