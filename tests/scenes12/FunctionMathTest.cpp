/*
 * Pins the vector and matrix functions to hand-worked values and to products that must come out as
 * the identity. The expectations share one convention: a point is a row vector multiplied from the
 * left, so row 0 of a matrix is the image of the x axis, elements 12 to 14 hold the translation,
 * and the left factor of a product acts first. The tests share no state and build their own
 * inputs, so they can run in any order. Results that must be exact use EXPECT_EQ or a zero
 * tolerance, the rest a small one.
 */
#include "math/Matrix4.h"
#include "math/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The checks are non-fatal, so one wrong vector reports all its wrong components. A failure is
// reported at the lines in here, not at the caller's.
void ExpectVector(Vector3 v, float x, float y, float z, float tolerance = 1e-5f) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

// The tolerance is the caller's choice: 0 for a matrix written directly, 1e-5 for one that has
// gone through an inverse and a product and carries rounding.
void ExpectIdentity(const Matrix4& m, float tolerance) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(MatrixElement(m, r, c), r == c ? 1.0f : 0.0f, tolerance)
                << "row " << r << " column " << c;
        }
    }
}

TEST(FunctionMath, CrossProductIsBTimesA) {
    ExpectVector(CrossProduct(MakeVector(1, 0, 0), MakeVector(0, 1, 0)), 0, 0, -1);
    ExpectVector(CrossProduct(MakeVector(0, 1, 0), MakeVector(1, 0, 0)), 0, 0, 1);
    // The usual a x b would be (-3, 6, -3). The swapped operands flip every sign, and callers that
    // derive normals depend on that sign.
    ExpectVector(CrossProduct(MakeVector(1, 2, 3), MakeVector(4, 5, 6)), 3, -6, 3);
}

TEST(FunctionMath, VectorArithmetic) {
    ExpectVector(AddVectors(MakeVector(1, 2, 3), MakeVector(4, 5, 6)), 5, 7, 9);
    ExpectVector(SubtractVectors(MakeVector(1, 2, 3), MakeVector(4, 6, 8)), -3, -4, -5);
    ExpectVector(ScaleVector(MakeVector(1, -2, 3), 0.5f), 0.5f, -1, 1.5f);
    ExpectVector(ScaleVectorByInt(MakeVector(1, -2, 3), -3), -3, 6, -9);
    ExpectVector(DivideVector(MakeVector(3, 6, 9), 3.0f), 1, 2, 3);
    ExpectVector(DivideVectorByInt(MakeVector(3, 6, 9), -3), -1, -2, -3);
    ExpectVector(ZeroVector(MakeVector(7, 8, 9)), 0, 0, 0);
}

TEST(FunctionMath, NormalizeGivesUnitLengthAndZeroStaysZero) {
    ExpectVector(NormalizeVector(MakeVector(0, 3, 4)), 0, 0.6f, 0.8f);
    // The square of this length is 9e8, so a large input is covered as well as the 3-4-5 triangle
    // above.
    ExpectVector(NormalizeVector(MakeVector(30000, 0, 0)), 1, 0, 0);
    const Vector3 zero = NormalizeVector(MakeVector(0, 0, 0));
    // Dividing by a zero length would give NaN, which equals nothing, so these exact comparisons
    // also catch a lost zero check.
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);
}

TEST(FunctionMath, ConstructedMatrixIsIdentity) {
    // Declaring an array runs the default constructor for each element, and none of them is
    // assigned afterwards. The identity therefore has to come from construction alone.
    Matrix4 array[3];
    for (const Matrix4& m : array) {
        ExpectIdentity(m, 0.0f);
    }
}

TEST(FunctionMath, TranslationMovesAPoint) {
    ExpectVector(TransformPoint(MakeVector(1, 2, 3), TranslationMatrix(10, 20, 30)), 11, 22, 33);
    const Matrix4 t = TranslationMatrix(10, 20, 30);
    // This fixes the storage order as well as the result: code that reads m directly finds the
    // translation in these three elements.
    EXPECT_EQ(t.m[12], 10.0f);
    EXPECT_EQ(t.m[13], 20.0f);
    EXPECT_EQ(t.m[14], 30.0f);
}

TEST(FunctionMath, MultiplyAppliesTheFirstMatrixFirst) {
    for (float c : {0.3f, 1.0f, 2.5f}) {
        // The origin first moves to (1, 0, 0) and is then turned, which gives row 0 of the
        // rotation: (cos c, -sin c, 0). At c = 2.5 the cosine is negative, so a sign slip shows
        // too.
        const Matrix4 m = MatrixMultiply(TranslationMatrix(1, 0, 0), RotationMatrix(0, 0, c));
        ExpectVector(TransformPoint(MakeVector(0, 0, 0), m), std::cos(c), -std::sin(c), 0);
        // The other order rotates the origin (nothing) and then translates.
        const Matrix4 other = MatrixMultiply(RotationMatrix(0, 0, c), TranslationMatrix(1, 0, 0));
        ExpectVector(TransformPoint(MakeVector(0, 0, 0), other), 1, 0, 0);
    }
}

TEST(FunctionMath, RotationMatrixFollowsTheTable) {
    // Three different angles, one of them negative, keep a swapped angle or a lost sign from
    // cancelling out in the products below.
    const float a = 0.4f, b = -0.9f, c = 1.7f;
    const Matrix4 m = RotationMatrix(a, b, c);
    const float cA = std::cos(a), sA = std::sin(a), cB = std::cos(b), sB = std::sin(b);
    const float cC = std::cos(c), sC = std::sin(c);
    const float expected[3][3] = {{cB * cC, -cB * sC, -sB},
                                  {cA * sC - sA * sB * cC, cA * cC + sA * sB * sC, -sA * cB},
                                  {sA * sC + cA * sB * cC, sA * cC - cA * sB * sC, cA * cB}};
    for (int r = 0; r < 3; ++r) {
        for (int col = 0; col < 3; ++col) {
            EXPECT_NEAR(MatrixElement(m, r, col), expected[r][col], 1e-6f);
        }
        // The fourth row and column are not computed from angles, so they have to be exactly those
        // of the identity.
        EXPECT_EQ(MatrixElement(m, r, 3), 0.0f);
        EXPECT_EQ(MatrixElement(m, 3, r), 0.0f);
    }
    EXPECT_EQ(MatrixElement(m, 3, 3), 1.0f);
}

TEST(FunctionMath, AxisAngleAboutUnitAxisIsARotation) {
    // A quarter turn about z: the table's row 1 column 0 is 2(qx qy + qz qw) = 1.
    const Matrix4 m = AxisAngleMatrix(0, 0, 1, 3.14159265f / 2.0f);
    EXPECT_NEAR(MatrixElement(m, 0, 0), 0.0f, 1e-6f);
    EXPECT_NEAR(MatrixElement(m, 0, 1), -1.0f, 1e-6f);
    EXPECT_NEAR(MatrixElement(m, 1, 0), 1.0f, 1e-6f);
    EXPECT_NEAR(MatrixElement(m, 2, 2), 1.0f, 1e-6f);
    // The image of the x axis is row 0, (0, -1, 0). With row vectors this positive angle therefore
    // takes x to -y.
    ExpectVector(TransformPoint(MakeVector(1, 0, 0), m), 0, -1, 0);
}

TEST(FunctionMath, AxisAngleDividesBySquaredLength) {
    // Axis (0, 0, 2), half a turn: q = (0, 0, 2, 0), n = 4, q / n = (0, 0, 0.5, 0).
    const Matrix4 m = AxisAngleMatrix(0, 0, 2, 3.14159265f);
    // The division by n is applied to q once, and the table then squares the result: 0.5 x 0.5 =
    // 0.25. A true half turn would have -1 here. With a unit axis n is 1 and the difference
    // disappears, so callers that want a pure rotation must pass a unit axis.
    EXPECT_NEAR(MatrixElement(m, 0, 0), 0.5f, 1e-5f); // 1 - 2 * 0.25
    EXPECT_NEAR(MatrixElement(m, 1, 1), 0.5f, 1e-5f);
    EXPECT_NEAR(MatrixElement(m, 2, 2), 1.0f, 1e-5f);
    // Not a pure rotation: (1, 0, 0) shrinks to length 0.5.
    const Vector3 p = TransformPoint(MakeVector(1, 0, 0), m);
    EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), 0.5f, 1e-5f);
}

TEST(FunctionMath, InverseTimesMatrixIsIdentity) {
    Matrix4 m = MatrixMultiply(RotationMatrix(0.3f, 1.1f, -0.7f), TranslationMatrix(1, 2, 3));
    ExpectIdentity(MatrixMultiply(InverseMatrix(m), m), 1e-5f);
    // Both orders are checked, because an error in the inverted translation can be hidden by one
    // side of the product.
    ExpectIdentity(MatrixMultiply(m, InverseMatrix(m)), 1e-5f);
    // With a scale in the block as well.
    const Matrix4 scaled = MatrixMultiply(InverseScaleMatrix(2, 4, 0.5f), m);
    // The scale gives the rows of the block the lengths 0.5, 0.25 and 2. An inverse that merely
    // transposed the block would pass the checks above and fail here.
    ExpectIdentity(MatrixMultiply(InverseMatrix(scaled), scaled), 1e-5f);
}

TEST(FunctionMath, InverseCopiesTheLastColumn) {
    Matrix4 m = TranslationMatrix(4, 5, 6);
    // Values other than 0 and 1 are put in the last column to show that the inverse takes them
    // over unchanged.
    m.m[3] = 0.25f;
    m.m[15] = 2.0f;
    const Matrix4 inverse = InverseMatrix(m);
    EXPECT_EQ(inverse.m[3], 0.25f);
    EXPECT_EQ(inverse.m[15], 2.0f);
    // The translation is only negated here, as the block is the identity. It is not divided by
    // element 15, which would give -2. The function is thus a true inverse only for matrices whose
    // last column is (0, 0, 0, 1).
    EXPECT_FLOAT_EQ(inverse.m[12], -4.0f);
    EXPECT_FLOAT_EQ(inverse.m[13], -5.0f);
    EXPECT_FLOAT_EQ(inverse.m[14], -6.0f);
}

TEST(FunctionMath, InverseScaleMatrix) {
    const Matrix4 m = InverseScaleMatrix(2, 4, 8);
    // The arguments are divisors: 2, 4 and 8 shrink a point to a half, a quarter and an eighth.
    ExpectVector(TransformPoint(MakeVector(1, 1, 1), m), 0.5f, 0.25f, 0.125f);
}

} // namespace
