/*
 * Moves followers along a spline and compares their parameter, position, side and placement matrix
 * with values worked out by hand. The times given to update() are absolute. A follower is drawn at
 * the parameter it had before the call and turned towards the one the call gives it, so what a
 * test expects depends on the updates made before.
 */
#include "effects/PathFollowers.h"

#include "effects/PulseTube.h"

#include "resources/JpegTexture.h"
#include "toolkit/ShowContext.h"

#include "tests/scene7/Vec3Checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

std::vector<Vec3> straightPath() {
    std::vector<Vec3> p;
    for (int i = 0; i <= 100; ++i) {
        p.emplace_back(static_cast<float>(i), 0.0f, 0.0f);
    }
    return p;
}

class Followers : public ::testing::Test {
protected:
    // The order of these members matters: the spline is built from the points, the tube from the
    // spline and the followers from both, and C++ constructs members in the order they are
    // declared.
    std::vector<Vec3> points = straightPath();
    Spline spline{static_cast<uint32_t>(points.size()), points.data(), false, false};
    PulseTube tube{10, 1000, 0.35f, 100, &spline, 5.0f, 500.0f};
    PathFollowers followers{tube, 100, &spline, 3.0f};
};

TEST_F(Followers, StartOneTubeWaveApart) {
    // 100 waves of 360 degrees make 36000 steps along the path. Follower i starts at step 20 + 360
    // x i, so follower 99 is at 20 + 35640 = 35660.
    EXPECT_FLOAT_EQ(followers.spacing(), 1.0f / 36000.0f);
    EXPECT_FLOAT_EQ(followers.speed(), 3.0f / 36000.0f);
    EXPECT_FLOAT_EQ(followers.param(0), 20.0f / 36000.0f);
    EXPECT_FLOAT_EQ(followers.param(99), 35660.0f / 36000.0f);
    for (uint32_t i = 0; i < 100; ++i) {
        EXPECT_EQ(followers.charge()[i], 0);
        EXPECT_EQ(followers.laps(i), 0);
        EXPECT_EQ(followers.side(i).length(), 0.0f);
    }
}

TEST_F(Followers, AreDrawnWhereTheyWereAndTurnedTowardsWhereTheyGo) {
    followers.update(300.0f);
    // Follower 0 was at 20 / 36000 and moves on to (20 + 900) / 36000.
    expectNear(followers.positions()[0], spline.evaluate(20.0f / 36000.0f));
    EXPECT_NEAR(followers.param(0), 920.0f / 36000.0f, 1e-7f);
    // The matrix is stored by columns, as OpenGL does: elements 0 to 2 hold the side, 4 to 6 the
    // binormal, 8 to 10 the direction and 12 to 14 the position.
    const Mat4& m = followers.placement(0);
    // The third column (the direction) points along +X, the translation is the position.
    expectNear(Vec3(m.m[8], m.m[9], m.m[10]), Vec3(1, 0, 0));
    expectNear(Vec3(m.m[12], m.m[13], m.m[14]), followers.positions()[0]);
    // side = direction x up = (0, 0, 1), binormal = side x direction = (0, 1, 0).
    expectNear(Vec3(m.m[0], m.m[1], m.m[2]), Vec3(0, 0, 1));
    expectNear(Vec3(m.m[4], m.m[5], m.m[6]), Vec3(0, 1, 0));
    expectNear(followers.side(0), Vec3(0, 0, 1));
}

TEST_F(Followers, AFollowerPastTheEndStartsAgainNearTheBeginning) {
    // Follower 99 passes parameter 1 at time 340 / 3.
    followers.update(120.0f);
    // 35660 + 3 x 120 = 36020, just past 36000; the next update is the one that sends the follower
    // back.
    ASSERT_GE(followers.param(99), 1.0f);
    followers.update(121.0f);
    EXPECT_EQ(followers.laps(99), 1);
    expectNear(followers.positions()[99], Vec3(100, 0, 0));
    // The restart begins at follower 0's starting place plus 0.0001 time units of travel; the
    // whole unit between the two calls is not added.
    EXPECT_NEAR(followers.param(99), 20.0f / 36000.0f + 0.0001f * 3.0f / 36000.0f, 1e-8f);
    // Drawn at the end, turned towards the start.
    const Mat4& m = followers.placement(99);
    expectNear(Vec3(m.m[8], m.m[9], m.m[10]), Vec3(-1, 0, 0));
    // Follower 98 has reached 35300 + 3 x 121 = 35663, still short of the end.
    EXPECT_EQ(followers.laps(98), 0);
}

TEST_F(Followers, ChargeBrightensUpToFullAtSeven) {
    EXPECT_FLOAT_EQ(followers.brightness(3), 0.3f);
    followers.charge()[3] = 7;
    EXPECT_GE(followers.brightness(3), 1.0f);
    followers.charge()[3] = 50;
    // Brightness is 0.3 plus a tenth of the charge, with no cap at 1: a charge of 50 gives 5.3.
    EXPECT_FLOAT_EQ(followers.brightness(3), 5.3f);
}

TEST(PathFollowers, ASideThatWouldFlipIsTakenFromTheOneBefore) {
    // Out along +X and straight back along -X.
    std::vector<Vec3> points;
    for (int i = 0; i <= 20; ++i) {
        points.emplace_back(static_cast<float>(i), 0.0f, 0.0f);
    }
    // The way back drifts by 0.01 in z per point. A side computed afresh there has a small
    // negative x, while the reversed earlier side has a positive one, so the two can be told
    // apart.
    for (int i = 1; i <= 20; ++i) {
        points.emplace_back(static_cast<float>(20 - i), 0.0f, 0.01f * static_cast<float>(i));
    }
    Spline spline(static_cast<uint32_t>(points.size()), points.data(), false, false);
    PulseTube tube(10, 100, 0.35f, 1, &spline, 5.0f, 500.0f);
    PathFollowers one(tube, 1, &spline, 3.0f);
    // spacing 1 / 360: the follower walks the path in 120 time units.
    one.update(10.0f);
    expectNear(one.side(0), Vec3(0, 0, 1));
    one.update(80.0f); // from the outward leg to the way back: still heading +X
    const Vec3 before = one.side(0);
    ASSERT_GT(before.z, 0.9f);
    one.update(90.0f); // on the way back: direction -X would give a side near (-0.01, 0, -1)
    expectNear(one.side(0), -before, 1e-6f);
    const Mat4& m = one.placement(0);
    EXPECT_LT(m.m[8], -0.9f) << "the direction is the new one";
}

TEST_F(Followers, MissingPicturesFailWithTheLoadFailureTextNamingTheFile) {
    const char* missing = "/nonexistent/VLR0001.tmp";
    std::unique_ptr<char[]> wanted(jpegLoadFailureText(missing));
    // The error text is an array the test has to free with delete[]; clearing the pointer first
    // proves that the call under test set it.
    LastErrorText = nullptr;
    EXPECT_FALSE(followers.loadModel(10, 10, 0.4f, 0.62f, 0.4f, 3.0f, 3.0f, missing));
    ASSERT_NE(LastErrorText, nullptr);
    EXPECT_STREQ(LastErrorText, wanted.get());
    EXPECT_EQ(followers.displayList(), 0u);
    delete[] LastErrorText;
    LastErrorText = nullptr;
    EXPECT_FALSE(tube.loadTexture(missing));
    ASSERT_NE(LastErrorText, nullptr);
    EXPECT_STREQ(LastErrorText, wanted.get());
    delete[] LastErrorText;
    LastErrorText = nullptr;
}

} // namespace
