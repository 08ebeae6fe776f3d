// The 4 x 4 float matrix of the function-style code and the free functions over it.
//
// Element (row r, column c) is m[4r + c]. A point is a row vector multiplied from the left,
// p' = (x, y, z, 1) M, so the translation sits in m[12], m[13], m[14] and MatrixMultiply(A, B)
// applies A first, then B. The sixteen floats are exactly what glLoadMatrixf and glMultMatrixf
// take and what glGetFloatv(GL_MODELVIEW_MATRIX) fills: OpenGL's column c is this row c.
#pragma once

#include "math/Vector3.h"

struct Matrix4 {
    // The identity: every matrix, also each element of a global array, starts as it.
    Matrix4();

    float m[16];
};
static_assert(sizeof(Matrix4) == 64, "Matrix4 is handed to OpenGL as sixteen floats");

float MatrixElement(const Matrix4& matrix, int row, int column);
// C(r, c) = sum over k of A(r, k) B(k, c).
Matrix4 MatrixMultiply(const Matrix4& a, const Matrix4& b);
// (p.x m0 + p.y m4 + p.z m8 + m12, p.x m1 + p.y m5 + p.z m9 + m13, p.x m2 + p.y m6 + p.z m10 +
// m14).
Vector3 TransformPoint(Vector3 p, const Matrix4& matrix);
// The inverse of an affine transform: the upper-left 3 x 3 block inverted by cofactors, the
// translation row replaced by minus the old translation times that inverse; m3, m7, m11 and
// m15 copied unchanged. A singular block (determinant 0) gives a matrix of infinities / NaNs.
Matrix4 InverseMatrix(const Matrix4& matrix);
// Rotation built from the angles a, b, c (radians):
//   row 0: cB cC,              -cB sC,             -sB
//   row 1: cA sC - sA sB cC,   cA cC + sA sB sC,   -sA cB
//   row 2: sA sC + cA sB cC,   sA cC - cA sB sC,   cA cB
Matrix4 RotationMatrix(float a, float b, float c);
// Rotation by angle (radians) about the axis (x, y, z) through the quaternion
// (x s, y s, z s, w) with s = sin(angle / 2), w = cos(angle / 2), each component divided by the
// quaternion's squared length (not its length: an axis that is not a unit vector gives a
// matrix that is not a pure rotation).
Matrix4 AxisAngleMatrix(float x, float y, float z, float angle);
Matrix4 TranslationMatrix(float x, float y, float z);
// Identity with m0 = 1/x, m5 = 1/y, m10 = 1/z.
Matrix4 InverseScaleMatrix(float x, float y, float z);
