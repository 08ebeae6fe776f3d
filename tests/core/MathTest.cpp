// Vec3, Mat4 and Spline results that the object-style code relies on.
#include <gtest/gtest.h>

#include <cmath>

#include "math/Angles.h"
#include "math/Mat4.h"
#include "math/MeshVertex.h"
#include "math/Spline.h"
#include "math/Vec3.h"

namespace {

constexpr double kHalfPi = 1.5707963267948966;

// A tolerance of 0 demands exact equality; the tests pass it where no rounding is expected.
void expectVec(const Vec3& v, float x, float y, float z, float tolerance = 1e-6f) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

// Elements 0, 5, 10 and 15 are the diagonal, which is what i % 5 == 0 picks.
void expectIdentity(const Mat4& m, float tolerance) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(m.m[i], i % 5 == 0 ? 1.0f : 0.0f, tolerance) << "element " << i;
    }
}

TEST(Vec3Test, NormalizeScalesToUnitLength) {
    Vec3 v(0.0f, 3.0f, 4.0f);
    v.normalize();
    expectVec(v, 0.0f, 0.6f, 0.8f);
}

// normalize() has an upper length limit: 30000 comes back untouched, while 19000 is still scaled
// to 1. Callers cannot assume a unit vector for very long input.
TEST(Vec3Test, NormalizeLeavesVectorsLongerThan20000) {
    Vec3 v(30000.0f, 0.0f, 0.0f);
    v.normalize();
    expectVec(v, 30000.0f, 0.0f, 0.0f, 0.0f);
    Vec3 w(19000.0f, 0.0f, 0.0f);
    w.normalize();
    expectVec(w, 1.0f, 0.0f, 0.0f);
}

// A zero length must not be divided by, or the components would turn into NaN.
TEST(Vec3Test, NormalizeLeavesZeroVectorZero) {
    Vec3 v(0.0f, 0.0f, 0.0f);
    v.normalize();
    expectVec(v, 0.0f, 0.0f, 0.0f, 0.0f);
}

// A quarter turn with Vec3::rotateZ takes +x to -y, whereas Mat4::setRotationZ with the same angle
// takes +x to +y (see the next test). Swapping one form for the other therefore needs the angle
// negated.
TEST(Vec3Test, VectorRotationsTurnByMinusAngle) {
    struct Case {
        void (Vec3::*rotate)(double);
        Vec3 in;
        Vec3 out;
    } cases[] = {
        {&Vec3::rotateZ, {1, 0, 0}, {0, -1, 0}}, {&Vec3::rotateZ2, {1, 0, 0}, {0, -1, 0}},
        {&Vec3::rotateX, {0, 1, 0}, {0, 0, -1}}, {&Vec3::rotateY, {0, 0, 1}, {-1, 0, 0}},
        {&Vec3::rotateY, {1, 0, 0}, {0, 0, 1}},  {&Vec3::rotateX, {0, 0, 1}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        // The rotations work in place, so each case turns a copy.
        Vec3 v = c.in;
        (v.*c.rotate)(kHalfPi);
        expectVec(v, c.out.x, c.out.y, c.out.z);
    }
}

// Both spellings, v.transformPoint(m) and m.transformPoint(v), overwrite the vector and must agree
// on the direction of the turn.
TEST(Mat4Test, MatrixRotationsTurnByPlusAngle) {
    Mat4 m;
    m.setRotationZ(kHalfPi);
    Vec3 v(1.0f, 0.0f, 0.0f);
    v.transformPoint(m);
    expectVec(v, 0.0f, 1.0f, 0.0f);
    m.setRotationX(kHalfPi);
    Vec3 y(0.0f, 1.0f, 0.0f);
    m.transformPoint(y);
    expectVec(y, 0.0f, 0.0f, 1.0f);
    m.setRotationY(kHalfPi);
    Vec3 z(0.0f, 0.0f, 1.0f);
    m.transformPoint(z);
    expectVec(z, 1.0f, 0.0f, 0.0f);
}

TEST(Mat4Test, AxisRotationMatchesAxisMatricesForUnitAxes) {
    Mat4 a;
    Mat4 b;
    a.setRotationAxis(0.7, 0.0f, 0.0f, 1.0f);
    b.setRotationZ(0.7);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(a.m[i], b.m[i], 1e-6f) << i;
    }
    a.setRotationAxis(-1.1, 1.0f, 0.0f, 0.0f);
    b.setRotationX(-1.1);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(a.m[i], b.m[i], 1e-6f) << i;
    }
}

TEST(Mat4Test, LayoutIsColumnMajor) {
    Mat4 m;
    m.setTranslation(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(m.m[12], 1.0f);
    EXPECT_EQ(m.m[13], 2.0f);
    EXPECT_EQ(m.m[14], 3.0f);
    // The three vectors become columns, so a row collects one component of each: row 0 is the x
    // values 1, 4, 7. The call also clears the translation set above, which the check of m[12]
    // proves.
    m.setBasis(Vec3(1, 2, 3), Vec3(4, 5, 6), Vec3(7, 8, 9));
    expectVec(m.row(0), 1.0f, 4.0f, 7.0f, 0.0f);
    expectVec(m.row(2), 3.0f, 6.0f, 9.0f, 0.0f);
    EXPECT_EQ(m.m[15], 1.0f);
    EXPECT_EQ(m.m[12], 0.0f);
    m.setScale(2.0f, 3.0f, 4.0f);
    Vec3 v(1.0f, 1.0f, 1.0f);
    m.transformPoint(v);
    expectVec(v, 2.0f, 3.0f, 4.0f, 0.0f);
}

// setFrame is a shortcut for T x B. The comparison can be exact because the product only
// multiplies by 0 and 1 and adds zeros, which does not round.
TEST(Mat4Test, FrameIsTheTranslationTimesTheBasis) {
    const Vec3 a(0.0f, 0.6f, 0.8f);
    const Vec3 b(1.0f, 0.0f, 0.0f);
    const Vec3 c(0.0f, 0.8f, -0.6f);
    const Vec3 origin(-2.0f, 5.0f, 0.5f);
    Mat4 frame;
    frame.setFrame(a, b, c, origin);
    Mat4 product;
    product.setTranslation(origin);
    Mat4 basis;
    basis.setBasis(a, b, c);
    product.multiply(basis);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(frame.m[i], product.m[i]) << i;
    }
}

TEST(Mat4Test, MultiplyComposesLikeGl) {
    // this x n applies n first: translate after rotating.
    Mat4 t;
    t.setTranslation(5.0f, 0.0f, 0.0f);
    Mat4 r;
    r.setRotationZ(kHalfPi);
    t.multiply(r);
    Vec3 v(1.0f, 0.0f, 0.0f);
    // The rotation takes (1, 0, 0) to (0, 1, 0), then the translation gives (5, 1, 0). The
    // opposite order would end at (0, 6, 0).
    v.transformPoint(t);
    expectVec(v, 5.0f, 1.0f, 0.0f);
}

TEST(Mat4Test, InvertAffineTimesOriginalIsIdentity) {
    Mat4 original;
    // The axis has unit length: 0.2304 + 0.36 + 0.4096 = 1.
    original.setRotationAxis(0.9, 0.48f, 0.6f, 0.64f);
    original.m[12] = 1.0f;
    original.m[13] = 2.0f;
    original.m[14] = 3.0f;
    Mat4 inverse = original;
    inverse.invertAffine();
    inverse.multiply(original);
    expectIdentity(inverse, 1e-5f);

    Mat4 scaled;
    // An uneven scale catches an inverse that only transposes the 3 x 3 part, which would pass for
    // the pure rotation above. Here (1, 1, 1) goes to (-1, 4, 0.5) and has to come back.
    scaled.setScale(2.0f, 4.0f, 0.5f);
    scaled.m[12] = -3.0f;
    Mat4 back = scaled;
    back.invertAffine();
    Vec3 p(1.0f, 1.0f, 1.0f);
    p.transformPoint(scaled);
    p.transformPoint(back);
    expectVec(p, 1.0f, 1.0f, 1.0f, 1e-5f);
}

TEST(Vec3Test, TransformDirectionIgnoresTranslation) {
    Mat4 m;
    m.setTranslation(7.0f, 8.0f, 9.0f);
    // The free function returns a new vector; the member of the same name overwrites its own.
    const Vec3 d = transformDirection(m, Vec3(1.0f, 2.0f, 3.0f));
    expectVec(d, 1.0f, 2.0f, 3.0f, 0.0f);
    Vec3 in(1.0f, 2.0f, 3.0f);
    in.transformDirection(m);
    expectVec(in, 1.0f, 2.0f, 3.0f, 0.0f);
}

TEST(Vec3Test, DotCrossAndInPlaceForms) {
    const Vec3 a(1.0f, 2.0f, 3.0f);
    const Vec3 b(-2.0f, 0.5f, 4.0f);
    // -2 + 1 + 12 = 11.
    EXPECT_FLOAT_EQ(dot(a, b), 11.0f);
    const Vec3 c = cross(a, b);
    expectVec(c, 6.5f, -10.0f, 4.5f);
    EXPECT_NEAR(dot(c, a), 0.0f, 1e-5f);
    Vec3 d;
    d.setCross(a, b);
    expectVec(d, c.x, c.y, c.z, 0.0f);
    d.setSum(a, b);
    expectVec(d, -1.0f, 2.5f, 7.0f, 0.0f);
    d /= 2.0f;
    expectVec(d, -0.5f, 1.25f, 3.5f, 0.0f);
    d.negate();
    expectVec(d, 0.5f, -1.25f, -3.5f, 0.0f);
    d.setAll(0.0f);
    expectVec(d, 0.0f, 0.0f, 0.0f, 0.0f);
    expectVec(a, 1.0f, 2.0f, 3.0f, 0.0f);
}

class SplineTest : public ::testing::Test {
protected:
    const Vec3 points_[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
};

// The parameter runs over the whole curve, so with three points 0.5 lands on the middle one, and
// values above 1 stay at the end. At 0.25, halfway through the first segment, the end tangents are
// 0.5 and 1, and a cubic Hermite blend gives 0.5 + 0.125 * 0.5 - 0.125 * 1 = 0.4375.
TEST_F(SplineTest, EvaluatesThroughItsPoints) {
    const Spline spline(3, points_, false, false);
    expectVec(spline.evaluate(0.5f), 1.0f, 0.0f, 0.0f);
    expectVec(spline.evaluate(0.0f), 0.0f, 0.0f, 0.0f);
    expectVec(spline.evaluate(1.0f), 2.0f, 0.0f, 0.0f);
    expectVec(spline.evaluate(2.0f), 2.0f, 0.0f, 0.0f);
    // One-sided end tangents make the first segment ease out of its start point.
    expectVec(spline.evaluate(0.25f), 0.4375f, 0.0f, 0.0f);
    // Without copying, the spline keeps the caller's pointer, so the array has to outlive it.
    EXPECT_EQ(spline.points(), points_);
    EXPECT_FALSE(spline.ownsPoints());
}

TEST_F(SplineTest, ReverseCopyStartsAtTheLastPoint) {
    const Spline spline(3, points_, true, true);
    EXPECT_TRUE(spline.ownsPoints());
    // Reversal happens in the spline's own copy; the caller's points keep their order.
    EXPECT_NE(spline.points(), points_);
    expectVec(spline.evaluate(0.0f), 2.0f, 0.0f, 0.0f);
    expectVec(spline.evaluate(1.0f), 0.0f, 0.0f, 0.0f);
}

// An inner tangent is half the difference of its two neighbours: (2, 0, 4) - (0, 0, 0) halved is
// (1, 0, 2). An end point has one neighbour and uses half the difference to it.
TEST_F(SplineTest, TangentsAreHalfDifferences) {
    const Vec3 bent[3] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 4}};
    const Spline spline(3, bent, false, false);
    expectVec(spline.tangent(0), 0.5f, 0.5f, 0.0f);
    expectVec(spline.tangent(1), 1.0f, 0.0f, 2.0f);
    expectVec(spline.tangent(2), 0.5f, -0.5f, 2.0f);
    expectVec(spline.segmentPoint(1, 0.0f), 1.0f, 1.0f, 0.0f);
    expectVec(spline.segmentPoint(1, 1.0f), 2.0f, 0.0f, 4.0f);
}

TEST_F(SplineTest, IndexListPicksPointsAndClearForgetsThem) {
    Spline spline;
    EXPECT_EQ(spline.count(), 0u);
    const uint32_t indices[2] = {2, 0};
    // The indices give the order of the curve: it starts at points_[2] and ends at points_[0],
    // although the last flag asks for no reversal.
    spline.init(2, points_, indices, true, false);
    expectVec(spline.evaluate(0.0f), 2.0f, 0.0f, 0.0f);
    expectVec(spline.evaluate(1.0f), 0.0f, 0.0f, 0.0f);
    spline.clear();
    EXPECT_EQ(spline.count(), 0u);
    EXPECT_EQ(spline.points(), nullptr);
}

TEST(AnglesTest, WaveHelpersTakeDegrees) {
    // The arguments are angle, amplitude and offset: 2 * sin(90) + 1 = 3.
    EXPECT_NEAR(waveSin(90.0f, 2.0f, 1.0f), 3.0f, 1e-6f);
    EXPECT_NEAR(waveCos(180.0f, 0.5f, 0.0f), -0.5f, 1e-6f);
    // Y comes first and the result is in radians, unlike the degrees taken above: 3/4 of pi for
    // (1, -1).
    EXPECT_NEAR(arcTangent2(1.0f, -1.0f), 2.3561945f, 1e-6f);
    EXPECT_EQ(absolute(-2.5f), 2.5f);
}

} // namespace
