/*
 * Builds, multiplies and inverts transforms for points taken as row vectors, returning each result
 * by value and leaving the arguments unchanged. The builders start from the constructor's identity
 * and write only the elements that differ. Composition therefore reads left to right, the reverse
 * of column-vector code, although the sixteen floats have the same layout in memory.
 */
#include "math/Matrix4.h"

#include <cmath>

Matrix4::Matrix4() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

float MatrixElement(const Matrix4& matrix, int row, int column) {
    return matrix.m[4 * row + column];
}

Matrix4 MatrixMultiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 c;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a.m[4 * row + k] * b.m[4 * k + column];
            }
            // Sums go to a separate matrix, so a and b may be the same object.
            c.m[4 * row + column] = sum;
        }
    }
    return c;
}

Vector3 TransformPoint(Vector3 p, const Matrix4& matrix) {
    const float* m = matrix.m;
    // The fourth column is not used and there is no divide by w, so this suits affine matrices
    // only.
    return Vector3{p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12],
                   p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
                   p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]};
}

Matrix4 InverseMatrix(const Matrix4& matrix) {
    const float* m = matrix.m;
    // Cofactors of the upper-left block (rows 0..2, columns 0..2).
    const float c00 = m[5] * m[10] - m[6] * m[9];
    // The minus sign of this cofactor is folded in by swapping the two products; c10, c12 and c21
    // do the same.
    const float c01 = m[6] * m[8] - m[4] * m[10];
    const float c02 = m[4] * m[9] - m[5] * m[8];
    const float c10 = m[2] * m[9] - m[1] * m[10];
    const float c11 = m[0] * m[10] - m[2] * m[8];
    const float c12 = m[1] * m[8] - m[0] * m[9];
    const float c20 = m[1] * m[6] - m[2] * m[5];
    const float c21 = m[2] * m[4] - m[0] * m[6];
    const float c22 = m[0] * m[5] - m[1] * m[4];
    // Row 0 times its own cofactors.
    const float determinant = m[0] * c00 + m[1] * c01 + m[2] * c02;

    Matrix4 inverse;
    float* r = inverse.m;
    // The inverse is the transposed cofactor matrix over the determinant.
    r[0] = c00 / determinant;
    // Indices cross over here: r[1] takes c10 and r[4] takes c01, which is the transposition.
    r[1] = c10 / determinant;
    r[2] = c20 / determinant;
    r[4] = c01 / determinant;
    r[5] = c11 / determinant;
    r[6] = c21 / determinant;
    r[8] = c02 / determinant;
    r[9] = c12 / determinant;
    r[10] = c22 / determinant;
    r[3] = m[3];
    r[7] = m[7];
    r[11] = m[11];
    r[15] = m[15];
    for (int column = 0; column < 3; ++column) {
        // Reads the inverted block, so it must run after r[0] to r[10] are set. With a uniform
        // scale of 2 and m[12] = 6, r[12] = -(6 * 0.5) = -3.
        r[12 + column] = -(m[12] * r[column] + m[13] * r[4 + column] + m[14] * r[8 + column]);
    }
    return inverse;
}

// Equals a turn about x by -a, then about y by +b, then about z by -c, in the right-handed sense
// and in the order a row vector meets them.
Matrix4 RotationMatrix(float a, float b, float c) {
    const float cA = std::cos(a);
    const float sA = std::sin(a);
    const float cB = std::cos(b);
    const float sB = std::sin(b);
    const float cC = std::cos(c);
    const float sC = std::sin(c);
    Matrix4 r;
    r.m[0] = cB * cC;
    r.m[1] = -cB * sC;
    r.m[2] = -sB;
    r.m[4] = cA * sC - sA * sB * cC;
    r.m[5] = cA * cC + sA * sB * sC;
    r.m[6] = -sA * cB;
    r.m[8] = sA * sC + cA * sB * cC;
    r.m[9] = sA * cC - cA * sB * sC;
    r.m[10] = cA * cB;
    return r;
}

// Turns by -angle in the right-handed sense: a quarter turn about (0, 0, 1) has qz = qw = 0.7071,
// so m[1] = -1 and (1, 0, 0) goes to (0, -1, 0). Mat4::setRotationAxis turns the other way.
Matrix4 AxisAngleMatrix(float x, float y, float z, float angle) {
    const float s = std::sin(angle / 2.0f);
    const float w0 = std::cos(angle / 2.0f);
    float qx = x * s;
    float qy = y * s;
    float qz = z * s;
    float qw = w0;
    const float n = qx * qx + qy * qy + qz * qz + qw * qw;
    qx /= n;
    qy /= n;
    qz /= n;
    qw /= n;
    Matrix4 r;
    r.m[0] = 1.0f - 2.0f * (qy * qy + qz * qz);
    r.m[1] = 2.0f * (qx * qy - qz * qw);
    r.m[2] = 2.0f * (qx * qz + qy * qw);
    r.m[4] = 2.0f * (qx * qy + qz * qw);
    r.m[5] = 1.0f - 2.0f * (qz * qz + qx * qx);
    r.m[6] = 2.0f * (qy * qz - qx * qw);
    r.m[8] = 2.0f * (qx * qz - qy * qw);
    r.m[9] = 2.0f * (qy * qz + qx * qw);
    r.m[10] = 1.0f - 2.0f * (qy * qy + qx * qx);
    return r;
}

Matrix4 TranslationMatrix(float x, float y, float z) {
    Matrix4 r;
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

Matrix4 InverseScaleMatrix(float x, float y, float z) {
    Matrix4 r;
    // Undoes a scale by the same factors: x = 2 stores 0.5. A factor of 0 gives infinity.
    r.m[0] = 1.0f / x;
    r.m[5] = 1.0f / y;
    r.m[10] = 1.0f / z;
    return r;
}
