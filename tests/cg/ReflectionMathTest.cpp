// The numbers of the reflection effect and scene 8 that need no GL: the basis handed to the
// vertex program, the eye path, the background scroll and the ring scales.
#include "demo/scenes/Scene8Motion.h"
#include "effects/CgReflection.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void expectVec(const Vec3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

TEST(ReflectionBasis, AtPhaseZeroIsTheMirroredZAxis) {
    for (bool spin : {false, true}) {
        Mat4 m = CgReflection::reflectionBasis(0.0f, spin);
        expectVec(m.row(0), 1, 0, 0);
        expectVec(m.row(1), 0, 1, 0);
        expectVec(m.row(2), 0, 0, -1);
    }
}

TEST(ReflectionBasis, TurnsByMinusThetaAboutY) {
    // Phase 0.09 is 90 degrees: basis (1,0,0),(0,1,0),(0,0,-1) times rotationY(-90 deg).
    Mat4 m = CgReflection::reflectionBasis(0.09f, false);
    // rotationY(-90): column 0 = (0, 0, 1), column 2 = (-1, 0, 0); mirrored z flips their z.
    expectVec(m.row(0), 0, 0, -1);
    expectVec(m.row(1), 0, 1, 0);
    expectVec(m.row(2), -1, 0, 0);
    // With spin the Z and X turns follow: still a rotation-reflection with unit rows.
    Mat4 s = CgReflection::reflectionBasis(0.05f, true);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(s.row(i).length(), 1.0f, 1e-5f);
    }
    EXPECT_NEAR(dot(s.row(0), s.row(1)), 0.0f, 1e-5f);
    EXPECT_GT(std::fabs(s.row(0).y - m.row(0).y) + std::fabs(s.row(0).x - m.row(0).x), 0.1f);
}

TEST(ReflectionEye, StartsInFrontOfTheSphere) {
    expectVec(reflectionEye, 0, 0, 1);
}

TEST(Scene8Motion, ValuesAtTheSceneStart) {
    expectVec(scene8Eye(0.0f), 0, 0, 2.8f);
    EXPECT_FLOAT_EQ(scene8Scroll(0.0f), 0.0f);
    const std::array<float, 4> scales = scene8RingScales(0.0f);
    EXPECT_FLOAT_EQ(scales[0], 2.3f);
    EXPECT_FLOAT_EQ(scales[1], 2.4f);
    EXPECT_FLOAT_EQ(scales[2], 3.2f);
    EXPECT_FLOAT_EQ(scales[3], 1.8f);
}

TEST(Scene8Motion, ScrollStopsAtFourFifths) {
    EXPECT_FLOAT_EQ(scene8Scroll(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(scene8Scroll(0.8f), 0.8f);
    EXPECT_FLOAT_EQ(scene8Scroll((177.5f - 143.0f) * 0.024f), 0.8f);
    // s reaches 0.8 at music time 143 + 0.8 / 0.024 = 176.33 s.
    EXPECT_LT(scene8Scroll((176.3f - 143.0f) * 0.024f), 0.8f);
}

TEST(Scene8Motion, EyeSwingsWithinItsBox) {
    for (float t = 0.0f; t < 0.84f; t += 0.01f) {
        Vec3 e = scene8Eye(t);
        EXPECT_LE(std::fabs(e.x), 0.65f + 1e-5f);
        EXPECT_LE(std::fabs(e.y), 0.8f + 1e-5f);
        EXPECT_GE(e.z, 0.8f - 1e-5f);
        EXPECT_LE(e.z, 2.8f + 1e-5f);
    }
    // At t = 0.36 (158 s): 800t = 288 deg, 900t = 324 deg, 1000t = 360 deg.
    Vec3 e = scene8Eye(0.36f);
    EXPECT_NEAR(e.x, 1.3 * std::sin(288 * M_PI / 180) * std::cos(288 * M_PI / 180), 1e-4);
    EXPECT_NEAR(e.y, 0.8 * std::sin(288 * M_PI / 180) * std::cos(324 * M_PI / 180), 1e-4);
    EXPECT_NEAR(e.z, 2.8f, 1e-4);
}

} // namespace
