/*
 * Checks the single bolt first, then the arcs that use bolts to strike followers. A bolt keeps a
 * random offset per node between calls to shape and adds it to the straight line from start to
 * end. LightningArcs::update strikes each follower that is close enough and not yet fully charged,
 * raises its charge and records the strike. Random numbers come from CrtRand, so tests seed it to
 * get repeatable shapes.
 */
#include "effects/LightningArcs.h"
#include "effects/LightningBolt.h"

#include "common/SystemServices.h"
#include "effects/PathFollowers.h"
#include "effects/PulseTube.h"

#include "tests/scene7/Vec3Checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(LightningBolt, WithoutAmplitudeTheBoltIsAStraightLine) {
    CrtSrand(7);
    LightningBolt bolt(100, 0.06f);
    const Vec3 start(1, 2, 3);
    const Vec3 end(4, 2, -1);
    for (int k = 0; k < 20; ++k) {
        // The end is passed before the start. Repeating the call shows that no drift builds up in
        // the stored offsets.
        ASSERT_TRUE(bolt.shape(end, start, 0.0f, false));
    }
    for (uint32_t i = 0; i < 100; ++i) {
        expectNear(bolt.offset(i), Vec3(0, 0, 0), 0.0f);
        expectNear(bolt.node(i), start + (end - start) * (static_cast<float>(i) / 99.0f), 1e-4f);
    }
}

TEST(LightningBolt, OffsetsWanderWithinTheirLimitsAndTheEndsStayPut) {
    CrtSrand(3);
    LightningBolt bolt(100, 0.06f);
    const Vec3 start(0, 0, 0);
    const Vec3 end(0, 0, 3);
    const float amplitude = 10.0f; // g = 0.0625
    bool moved = false;
    // Offsets carry over from call to call, so many rounds are needed to let them wander far
    // enough to test the 0.5 limit.
    for (int k = 0; k < 200; ++k) {
        ASSERT_TRUE(bolt.shape(end, start, amplitude, false));
        expectNear(bolt.node(0), start, 0.0f);
        expectNear(bolt.node(99), end, 0.0f);
        for (uint32_t i = 1; i < 99; ++i) {
            const Vec3& o = bolt.offset(i);
            for (float c : {o.x, o.y, o.z}) {
                ASSERT_LE(std::fabs(c), 0.5f);
            }
            moved = moved || o.length() > 0.1f;
        }
        // Each offset was limited against its already-moved neighbour before it.
        for (uint32_t i = 1; i < 99; ++i) {
            const Vec3 d = bolt.offset(i) - bolt.offset(i - 1);
            ASSERT_LE(std::fabs(d.x), 0.0625f + 1e-6f);
            ASSERT_LE(std::fabs(d.y), 0.0625f + 1e-6f);
            ASSERT_LE(std::fabs(d.z), 0.0625f + 1e-6f);
        }
    }
    EXPECT_TRUE(moved);
}

TEST(LightningBolt, TaperedFinsShrinkToTheTip) {
    CrtSrand(1);
    LightningBolt bolt(100, 0.02f);
    ASSERT_TRUE(bolt.shape(Vec3(0, 0, 1), Vec3(0, 0, 0), 0.0f, true));
    // Segment 0 at scale 1 - 1/99, the last node at scale 0.
    for (int k = 0; k < 3; ++k) {
        // Fin points are stored three to a node, at 3 x i + k. The first node's scale is 98/99, so
        // its fins are about 0.0198 long.
        EXPECT_NEAR((bolt.finPoint(k) - bolt.node(0)).length(), 0.02f * (1.0f - 1.0f / 99.0f),
                    1e-6f);
        EXPECT_NEAR((bolt.finPoint(3 * 99 + k) - bolt.node(99)).length(), 0.0f, 1e-6f);
    }
    // Untapered fins keep the full width, three of them 120 degrees apart across the bolt.
    ASSERT_TRUE(bolt.shape(Vec3(0, 0, 1), Vec3(0, 0, 0), 0.0f, false));
    const Vec3 a = bolt.finPoint(3 * 50) - bolt.node(50);
    const Vec3 b = bolt.finPoint(3 * 50 + 1) - bolt.node(50);
    EXPECT_NEAR(a.length(), 0.02f, 1e-6f);
    EXPECT_NEAR(a.z, 0.0f, 1e-6f);
    // Divided by both lengths, the dot product is the cosine of the angle: -0.5 for 120 degrees.
    EXPECT_NEAR(dot(a, b) / (0.02f * 0.02f), -0.5f, 1e-4f);
}

TEST(LightningBolt, AZeroLengthBoltIsSkipped) {
    LightningBolt bolt(10, 0.06f);
    CrtSrand(5);
    // Records the first number after seed 5. If the skipped bolt drew any, the same seed would not
    // yield it again below.
    const int next = CrtRand();
    CrtSrand(5);
    EXPECT_FALSE(bolt.shape(Vec3(1, 1, 1), Vec3(1, 1, 1), 4.0f, false));
    EXPECT_EQ(CrtRand(), next) << "no random numbers were drawn";
    for (uint32_t i = 0; i < 10; ++i) {
        expectNear(bolt.node(i), Vec3(0, 0, 0), 0.0f);
    }
}

// Three followers on a straight path: near, far and out of reach of a centre at the origin.
class Arcs : public ::testing::Test {
protected:
    void SetUp() override {
        CrtSrand(11);
        followers.update(0.0f);
    }
    // Members are built in the order declared, and each of the next three uses earlier ones, so
    // this order must stay.
    std::vector<Vec3> points{Vec3(1, 0, 0), Vec3(2, 0, 0), Vec3(3, 0, 0), Vec3(4, 0, 0)};
    Spline spline{4, points.data(), false, false};
    PulseTube tube{10, 100, 0.35f, 1, &spline, 5.0f, 500.0f};
    // spacing 1 / 360: followers at parameters 20/360, 380/360 (past the end: held at the last
    // point) and 740/360.
    PathFollowers followers{tube, 2, &spline, 0.0f};
    LightningArcs arcs;
};

TEST_F(Arcs, StrikeFollowersInReachAndChargeThem) {
    // Follower 0 at about (1.17, 0, 0): q = 1.36 < 11; follower 1 at (4, 0, 0): q = 16.
    const Vec3 centre(0, 0, 0);
    // Reach is tested on the squared distance q, which must be below 11, or about 3.3 units.
    arcs.update(&followers, 1, centre);
    ASSERT_EQ(arcs.strikes().size(), 1u);
    const LightningArcs::Strike& strike = arcs.strikes()[0];
    EXPECT_EQ(strike.follower, 0u);
    expectNear(strike.target, followers.positions()[0]);
    ASSERT_EQ(strike.nodes.size(), 100u);
    expectNear(strike.nodes.front(), centre, 0.0f);
    expectNear(strike.nodes.back(), followers.positions()[0], 0.0f);
    EXPECT_EQ(followers.charge()[0], 1);
    EXPECT_EQ(followers.charge()[1], 0);
    // The flare size is random but takes one of four steps: 0, 1, 2 or 3 times 1.1.
    const float m = strike.flareSize;
    EXPECT_TRUE(m == 0.0f || std::fabs(m - 1.1f) < 1e-6f || std::fabs(m - 2.2f) < 1e-6f ||
                std::fabs(m - 3.3f) < 1e-6f)
        << m;
    // The core bolt starts at the centre and ends at its random tip.
    expectNear(arcs.coreBolt().node(0), centre, 0.0f);
    expectNear(arcs.coreBolt().node(99), arcs.coreTip(), 0.0f);
}

TEST_F(Arcs, AFollowerChargedFiftyTimesIsNeverStruckAgain) {
    for (int k = 0; k < 60; ++k) {
        arcs.update(&followers, 1, Vec3(0, 0, 0));
        // The list holds the strikes of the latest update only. Calls 0 to 49 raise the charge to
        // 50, and the last ten find nothing to strike.
        EXPECT_EQ(arcs.strikes().size(), k < 50 ? 1u : 0u) << k;
    }
    EXPECT_EQ(followers.charge()[0], 50);
}

TEST_F(Arcs, AFollowerOnTheCentreIsChargedWithoutABolt) {
    arcs.update(&followers, 1, followers.positions()[0]);
    ASSERT_EQ(arcs.strikes().size(), 2u); // follower 1 is 2.8 away: q = 8
    EXPECT_EQ(arcs.strikes()[0].follower, 0u);
    // The bolt would have zero length, so shape skips it. The strike is still recorded and
    // charged, so code reading strikes must expect an empty node list.
    EXPECT_TRUE(arcs.strikes()[0].nodes.empty());
    EXPECT_EQ(arcs.strikes()[1].nodes.size(), 100u);
    EXPECT_EQ(followers.charge()[0], 1);
    EXPECT_EQ(followers.charge()[1], 1);
}

} // namespace
