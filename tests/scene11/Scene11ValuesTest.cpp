// Scene 11's numbers: where the three creatures sit and how the angles grow with music time.
#include "demo/scenes/Scene11.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Index 0 sits at the top of the circle and the next index lies 120 degrees clockwise: 6.3 x sin
// 120 = 5.456 and 6.3 x cos 120 = -3.15.
TEST(Scene11Values, CreaturesSitOnACircleOfRadius6Point3ThirdTurnsApart) {
    const Vec3 a = scene11CreaturePosition(0);
    const Vec3 b = scene11CreaturePosition(1);
    const Vec3 c = scene11CreaturePosition(2);
    EXPECT_FLOAT_EQ(a.x, 0.0f);
    EXPECT_FLOAT_EQ(a.y, 6.3f);
    EXPECT_NEAR(b.x, 5.456f, 1e-3f);
    EXPECT_NEAR(b.y, -3.15f, 1e-4f);
    EXPECT_NEAR(c.x, -5.456f, 1e-3f);
    EXPECT_NEAR(c.y, -3.15f, 1e-4f);
    EXPECT_EQ(a.z, 0.0f);
    EXPECT_EQ(b.z, 0.0f);
}

TEST(Scene11Values, AllAnglesAreZeroAtTheStart) {
    const Scene11Angles a = scene11Angles(213.5f);
    EXPECT_EQ(a.groupY, 0.0f);
    EXPECT_EQ(a.groupX, 0.0f);
    EXPECT_EQ(a.groupZ, 0.0f);
    EXPECT_EQ(a.ownX, 0.0f);
    EXPECT_EQ(a.ownY, 0.0f);
    EXPECT_EQ(a.ownZ, 0.0f);
    const Mat4 s = scene11GroupFrame(a);
    for (int i = 0; i < 16; ++i) {
        // Elements 0, 5, 10 and 15 form the diagonal, so zero angles must give the exact identity,
        // whichever way the matrix is stored.
        EXPECT_EQ(s.m[i], (i % 5 == 0) ? 1.0f : 0.0f);
    }
}

TEST(Scene11Values, GroupTurnsSteadilyAboutYWhileTheOtherAnglesSpeedUp) {
    const float times[] = {215.5f, 220.0f, 227.0f};
    for (float t : times) {
        // Degrees turned since 213.5 s at 36 a second: t = 220 gives p = 234. The sine for groupX
        // then takes p / 100 degrees in radians, so groupX = -234 x sin(2.34 degrees), about
        // -9.55.
        const double p = (t - 213.5) * 36.0;
        const Scene11Angles a = scene11Angles(t);
        EXPECT_NEAR(a.groupY, p, 1e-3);
        EXPECT_NEAR(a.groupX, -p * std::sin(p * 3.14159265358979 / 18000.0), 1e-3);
        EXPECT_NEAR(a.groupZ, p * std::sin(p * 3.14159265358979 / 60000.0), 1e-3);
        EXPECT_NEAR(a.ownX, p * std::sin(p * 3.14159265358979 / 3000.0), 1e-3);
        EXPECT_NEAR(a.ownY, -p, 1e-3);
        EXPECT_NEAR(a.ownZ, p, 1e-3);
    }
    // Faster than linear: the X angle grows more over the second half of the scene.
    const float firstHalf = std::fabs(scene11Angles(220.5f).groupX);
    // 14 s after the start against 7 s. A linear angle would give exactly twice the first value;
    // this one goes from about 11.1 to 44.3.
    const float whole = std::fabs(scene11Angles(227.5f).groupX);
    EXPECT_GT(whole, 2.0f * firstHalf);
}

TEST(Scene11Values, GroupFrameTurnsYThenXThenZ) {
    Scene11Angles a{};
    a.groupY = 90.0f;
    a.groupX = 90.0f;
    const Mat4 s = scene11GroupFrame(a);
    // The X turn acts first on a point: (0, 1, 0) -> (0, 0, 1) -> (1, 0, 0).
    Vec3 p(0.0f, 1.0f, 0.0f);
    // The point is changed in place. With the turns in the opposite order it would end at (0, 0,
    // 1), so the result tells the two orders apart.
    s.transformPoint(p);
    EXPECT_NEAR(p.x, 1.0f, 1e-6f);
    EXPECT_NEAR(p.y, 0.0f, 1e-6f);
    EXPECT_NEAR(p.z, 0.0f, 1e-6f);
}

} // namespace
