// The plate deformation of scene 12 (no GL needed): a function of the base positions and the
// music time only.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "demo/scenes/Scene12.h"
#include "demo/scenes/Scene12Plate.h"
#include "tests/core/ScriptedSound.h"
#include "toolkit/ShowContext.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

class PlateDeformTest : public ::testing::Test {
protected:
    // The show sound is a global pointer into this fixture, so TearDown clears it before sound_ is
    // destroyed.
    void SetUp() override { SetShowSound(&sound_); }
    void TearDown() override { SetShowSound(nullptr); }

    // The music time reaches deformPlate through the installed sound, so it has to be set first.
    // The result is copied because the next deformation overwrites the live vertices.
    std::vector<Vec3> deformAt(float time) {
        sound_.setTime(time);
        deformPlate(0.0f);
        const Vec3* live = scene12PlateVertices();
        return std::vector<Vec3>(live, live + kPlatePositionCount);
    }

    ScriptedSound sound_;
};

// The other times in between would leave their mark if each call started from the last output
// instead of the base positions. Equality is exact because the same input must run the same
// arithmetic.
TEST_F(PlateDeformTest, DeformationDoesNotAccumulate) {
    const std::vector<Vec3> first = deformAt(235.0f);
    deformAt(240.0f);
    deformAt(251.5f);
    const std::vector<Vec3> again = deformAt(235.0f);
    for (std::size_t i = 0; i < kPlatePositionCount; ++i) {
        EXPECT_EQ(first[i].x, again[i].x) << i;
        EXPECT_EQ(first[i].y, again[i].y) << i;
        EXPECT_EQ(first[i].z, again[i].z) << i;
    }
}

TEST_F(PlateDeformTest, CentreVertexBobsBecauseDepthCounts) {
    const float t = 231.25f;
    const std::vector<Vec3> live = deformAt(t);
    const float z = kPlatePositions[0][2];
    // On the axis x and y are 0, so only the doubled depth term is left in the distance. The swirl
    // can't move this vertex, but the lift still does.
    const double c = 2.0 * z * z;
    EXPECT_EQ(kPlatePositions[0][0], 0.0f);
    EXPECT_EQ(kPlatePositions[0][1], 0.0f);
    EXPECT_NEAR(live[0].x, 0.0f, 1e-6f);
    EXPECT_NEAR(live[0].z, z + std::sin(3.0 * t - 3.0 * c) * 0.6, 1e-5);
}

TEST_F(PlateDeformTest, EachVertexTurnsAboutTheAxisByTheSwirlAngle) {
    const float t = 244.0f;
    const std::vector<Vec3> live = deformAt(t);
    int checked = 0;
    for (std::size_t i = 1; i < kPlatePositionCount; ++i) {
        const float* p = kPlatePositions[i];
        // The squared distance counts depth twice. It delays both waves, so vertices farther out
        // lag behind, and the swirl swings up to 120 degrees either way (pi / 1.5).
        const double c = p[0] * p[0] + p[1] * p[1] + 2.0 * p[2] * p[2];
        const double angle = std::sin(2.0 * t - 2.0 * c) * kPi / 1.5;
        const double x = p[0] * std::cos(angle) - p[1] * std::sin(angle);
        const double y = p[0] * std::sin(angle) + p[1] * std::cos(angle);
        const double z = p[2] + std::sin(3.0 * t - 3.0 * c) * 0.6;
        EXPECT_NEAR(live[i].x, x, 1e-5) << i;
        EXPECT_NEAR(live[i].y, y, 1e-5) << i;
        EXPECT_NEAR(live[i].z, z, 1e-5) << i;
        ++checked;
    }
    // Guards against a loop that passes because it checked nothing; vertex 0 has its own test.
    EXPECT_EQ(checked, static_cast<int>(kPlatePositionCount) - 1);
}

TEST_F(PlateDeformTest, EqualDistanceMeansEqualTurnAndLift) {
    // Vertices 1 + j and 1 + (48 - j) of the first top ring are mirror images about the x axis.
    const std::vector<Vec3> live = deformAt(229.0f);
    // j = 0 and j = 24 are left out: 24 pairs with itself, and 48 - 0 would step past the ring's
    // 48 vertices.
    for (int j = 1; j < 24; ++j) {
        const std::size_t a = 1 + static_cast<std::size_t>(j);
        const std::size_t b = 1 + static_cast<std::size_t>(48 - j);
        ASSERT_NEAR(kPlatePositions[a][1], -kPlatePositions[b][1], 1e-6f);
        const double turnA = std::atan2(live[a].y, live[a].x) -
                             std::atan2(kPlatePositions[a][1], kPlatePositions[a][0]);
        const double turnB = std::atan2(live[b].y, live[b].x) -
                             std::atan2(kPlatePositions[b][1], kPlatePositions[b][0]);
        // atan2 jumps by a full turn at plus or minus pi, so the two turns may differ by 2 pi and
        // still be equal; remainder folds that away.
        EXPECT_NEAR(std::remainder(turnA - turnB, 2.0 * kPi), 0.0, 1e-4) << j;
        EXPECT_NEAR(live[a].z, live[b].z, 1e-6) << j;
    }
}

} // namespace
