/*
 * Checks the star's geometry on the CPU, without a GL context. The fixture builds the star, which
 * gives ring centres, base corners, indices and texture coordinates; bend then sets one matrix per
 * ring, and transform applies these to the base corners to get the drawn ones. Corners are
 * numbered by arm, then ring, then side, with 8 to a ring and 640 to an arm.
 */
#include "effects/TentacleStar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

float Length(Vector3 v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

class TentacleStarTest : public ::testing::Test {
protected:
    // Every test gets a new fixture and so a newly built star, which keeps a changed
    // armLengthDivisor from reaching the next test.
    void SetUp() override { star->build(); }
    std::unique_ptr<TentacleStar> star = std::make_unique<TentacleStar>();
};

TEST_F(TentacleStarTest, IndexCountAndRange) {
    // 6 arms x 79 gaps between rings x 8 sides x 6 indices.
    EXPECT_EQ(TentacleStar::kIndexCount, 22752);
    const uint32_t* indices = star->indices();
    for (int i = 0; i < TentacleStar::kIndexCount; ++i) {
        ASSERT_LT(indices[i], static_cast<uint32_t>(TentacleStar::kCorners));
    }
    // The first two triangles of arm 0, segment 0, side 0.
    const uint32_t first[6] = {0, 1, 9, 9, 8, 0};
    // Corners 0 and 1 lie on ring 0, and 8 and 9 are their neighbours on ring 1.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(indices[i], first[i]);
    }
    // Side 7 wraps to corner 0.
    EXPECT_EQ(indices[7 * 6 + 1], 0u);
    EXPECT_EQ(indices[7 * 6 + 2], 8u);
}

TEST_F(TentacleStarTest, ArmLengthFollowsTheDivisor) {
    const struct {
        float divisor;
        float length;
    } cases[] = {{30.0f, 80.0f / 60.0f}, {5.0f, 8.0f}, {140.0f, 80.0f / 280.0f}};
    for (const auto& c : cases) {
        star->armLengthDivisor = c.divisor;
        // The centres read below are computed here, so a new divisor needs this call before it
        // shows. With 80 rings, a divisor of 5 gives 80 / 10 = 8.
        star->buildRings();
        for (int arm = 0; arm < TentacleStar::kArms; ++arm) {
            const float reach = Length(star->ringCentre(arm, TentacleStar::kRings - 1));
            EXPECT_NEAR(reach, c.length, 0.012f * c.length) << "D " << c.divisor;
            // Rings are 1 / (2 D) apart.
            const float gap =
                Length(SubtractVectors(star->ringCentre(arm, 11), star->ringCentre(arm, 10)));
            EXPECT_NEAR(gap, 1.0f / (2.0f * c.divisor), 1e-4f);
        }
    }
}

TEST_F(TentacleStarTest, SideVectorsAndTaper) {
    // Corner 0 of ring 0 is centre + u (radius 1 at the root).
    const Vector3 centreX = star->ringCentre(0, 0);
    const Vector3 sideX = SubtractVectors(star->baseCorner(0, 0, 0), centreX);
    EXPECT_NEAR(sideX.x, 0.0f, 1e-5f);
    EXPECT_NEAR(sideX.y, 0.0f, 1e-5f);
    EXPECT_NEAR(sideX.z, 1.0f, 1e-5f);
    for (int arm : {4, 5}) {
        const Vector3 side = SubtractVectors(star->baseCorner(arm, 0, 0), star->ringCentre(arm, 0));
        EXPECT_NEAR(side.x, 1.0f, 1e-5f);
        EXPECT_NEAR(side.y, 0.0f, 1e-5f);
        EXPECT_NEAR(side.z, 0.0f, 1e-5f);
    }
    // Every ring is a regular octagon of radius (80 - m) / 80 around its centre.
    for (int ring : {0, 40, 79}) {
        const Vector3 c = star->ringCentre(1, ring);
        for (int k = 0; k < 8; ++k) {
            EXPECT_NEAR(Length(SubtractVectors(star->baseCorner(1, ring, k), c)),
                        (80.0f - ring) / 80.0f, 1e-5f);
        }
    }
}

TEST_F(TentacleStarTest, TextureCoordinates) {
    const float* st = star->textureCoordinates();
    EXPECT_FLOAT_EQ(st[0], 0.1f);
    EXPECT_EQ(st[1], 0.0f);
    EXPECT_EQ(st[3], 1.0f);
    const int lastCorner = 79 * 8 + 7; // arm 0, ring 79, corner 7
    // The first coordinate grows from 0.1 at ring 0 to 8.0 at ring 79, in line with 0.1 x (ring +
    // 1).
    EXPECT_FLOAT_EQ(st[2 * lastCorner], 8.0f);
    EXPECT_EQ(st[2 * lastCorner + 1], 1.0f);
}

TEST_F(TentacleStarTest, BendAnglesFifteenRingsApartDifferByOneRadian) {
    for (float t : {14.3f, 20.0f, 41.9f}) {
        // Visits m = 0, 16, 32, 48 and 64; the last pairs with ring 79, the final one.
        for (int m = 0; m + 15 < TentacleStar::kRings; m += 16) {
            EXPECT_NEAR(TentacleStar::bendAngle(m, t) - TentacleStar::bendAngle(m + 15, t), 1.0f,
                        1e-4f);
        }
    }
    star->bend(20.0f);
    const float angle = TentacleStar::bendAngle(33, 20.0f);
    const Matrix4 expected = RotationMatrix(angle, angle, 0.0f);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(star->bendMatrix(33).m[i], expected.m[i]);
    }
}

// Each ring turns by its own matrix about the origin, not about its centre, so a corner's distance
// from the origin must not change.
TEST_F(TentacleStarTest, TransformBendsAboutTheOrigin) {
    star->bend(25.0f);
    star->transform();
    for (int index : {0, 333, 1500, 3839}) {
        // Index 1500 is arm 2 with 220 left over, which is ring 27, corner 4. 640 is a multiple of
        // 8, so index % 8 gives the corner directly.
        const int ring = (index % 640) / 8;
        const Vector3 base = star->baseCorner(index / 640, ring, index % 8);
        const Vector3 drawn = star->drawnCorner(index);
        EXPECT_NEAR(Length(drawn), Length(base), 1e-4f);
        const Vector3 expected = TransformPoint(base, star->bendMatrix(ring));
        EXPECT_EQ(drawn.x, expected.x);
        EXPECT_EQ(drawn.y, expected.y);
        EXPECT_EQ(drawn.z, expected.z);
    }
}

} // namespace
