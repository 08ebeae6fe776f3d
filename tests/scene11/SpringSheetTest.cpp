// The cloth of the ribbons on a 16 x 8 cell grid: one spring per mesh edge with its length at
// build time, the pinned row, the spring force, the pull towards a point and a sheet settling
// under gravity.
#include "effects/SpringSheet.h"

#include "models/generated/Grid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kCell = 0.15f;

class RibbonSheet : public testing::Test {
protected:
    void SetUp() override {
        grid.generate(16, 8, kCell, kCell);
        sheet.build(grid, 17, Vec3(0.0f, -0.015f, 0.0f), 0.27f, 0.91f);
    }
    Grid grid;
    SpringSheet sheet;
};

TEST_F(RibbonSheet, HasOneSpringPerEdge) {
    EXPECT_EQ(sheet.particleCount(), 153);
    EXPECT_EQ(sheet.springCount(), 144 + 136 + 128);
    EXPECT_EQ(sheet.anchorCount(), 17);
    struct Case {
        int particle;
        size_t springs;
    };
    // Corners have 2 or 3 partners (the diagonals run from (j, i) to (j + 1, i + 1)), edges 4,
    // inner particles 6.
    const Case cases[] = {{0, 3}, {16, 2}, {136, 2}, {152, 3}, {8, 4}, {17, 4}, {60, 6}};
    for (const Case& c : cases) {
        EXPECT_EQ(sheet.particle(c.particle).springs.size(), c.springs) << c.particle;
    }
}

TEST_F(RibbonSheet, RestLengthsAreTheEdgeLengths) {
    const SpringSheet::Particle& p = sheet.particle(60);
    int straight = 0;
    int diagonal = 0;
    for (const SpringSheet::Spring& s : p.springs) {
        straight += std::fabs(s.rest - kCell) < 1e-6f;
        diagonal += std::fabs(s.rest - kCell * std::sqrt(2.0f)) < 1e-6f;
        // Recorded at both ends.
        bool back = false;
        for (const SpringSheet::Spring& t : sheet.particle(s.partner).springs) {
            back = back || (t.partner == 60 && t.rest == s.rest);
        }
        EXPECT_TRUE(back) << s.partner;
    }
    EXPECT_EQ(straight, 4);
    EXPECT_EQ(diagonal, 2);
    EXPECT_EQ(sheet.particle(60).position, &grid.vertices[60].position);
}

TEST_F(RibbonSheet, PinnedRowStaysWhileTheRestFalls) {
    for (int n = 0; n < 50; ++n) {
        sheet.step();
    }
    for (int j = 0; j < 17; ++j) {
        EXPECT_EQ(grid.vertices[j].position.y, 0.0f) << j;
        EXPECT_FLOAT_EQ(grid.vertices[j].position.x, kCell * static_cast<float>(j));
        EXPECT_EQ(grid.vertices[j].position.z, 0.0f);
    }
    EXPECT_LT(grid.vertices[17 * 8 + 8].position.y, -0.1f);
}

TEST_F(RibbonSheet, SettlesHangingBelowItsPinnedEdge) {
    for (int n = 0; n < 3000; ++n) {
        sheet.step();
    }
    float fastest = 0.0f;
    for (int i = 17; i < 153; ++i) {
        EXPECT_LT(grid.vertices[i].position.y, 0.0f) << i;
        fastest = std::max(fastest, sheet.particle(i).velocity.length());
    }
    EXPECT_LT(fastest, 1e-4f) << "at rest";
    // Each row hangs further down. The last one is below the sheet's depth of 1.2, but not as
    // far as if only the vertical springs held the weight: spring m from the bottom carries m
    // particles' gravity, stretching by m x 0.015 / 0.27, 2.0 in all.
    for (int i = 1; i <= 8; ++i) {
        EXPECT_LT(grid.vertices[17 * i + 8].position.y, grid.vertices[17 * (i - 1) + 8].position.y);
    }
    const float bottom = grid.vertices[17 * 8 + 8].position.y;
    EXPECT_LT(bottom, -8 * kCell);
    EXPECT_GT(bottom, -8 * kCell - 36 * 0.015f / 0.27f);
    EXPECT_NEAR(grid.vertices[17 * 8 + 8].position.z, 0.0f, 0.05f) << "straight below";
}

// A single spring between particles 0 and 1 of a two-vertex mesh (the triangle (0, 1, 0)).
class OneSpring : public testing::Test {
protected:
    struct TwoPoints : Mesh {
        TwoPoints() {
            allocate(2, 3);
            vertices[0].position = Vec3(0.0f, 0.0f, 0.0f);
            vertices[1].position = Vec3(1.0f, 0.0f, 0.0f);
            indices[0] = 0;
            indices[1] = 1;
            indices[2] = 0;
        }
        void build() override {}
    };
    void SetUp() override { sheet.build(mesh, 0, Vec3(0.0f, 0.0f, 0.0f), 0.5f, 1.0f); }
    TwoPoints mesh;
    SpringSheet sheet;
};

TEST_F(OneSpring, PullsStretchedEndsTogetherByStiffnessTimesStretch) {
    ASSERT_EQ(sheet.springCount(), 1);
    mesh.vertices[1].position.x = 1.4f;
    sheet.step();
    // Force 0.5 x 0.4 = 0.2 on each end, towards the other.
    EXPECT_NEAR(sheet.particle(0).velocity.x, 0.2f, 1e-6f);
    EXPECT_NEAR(sheet.particle(1).velocity.x, -0.2f, 1e-6f);
    EXPECT_NEAR(mesh.vertices[1].position.x, 1.2f, 1e-6f);
}

TEST_F(OneSpring, EndsThatCoincideAddNoForce) {
    mesh.vertices[1].position = mesh.vertices[0].position;
    sheet.step();
    EXPECT_EQ(sheet.particle(0).velocity.length(), 0.0f);
    EXPECT_EQ(sheet.particle(1).velocity.length(), 0.0f);
    EXPECT_EQ(mesh.vertices[1].position.x, 0.0f);
}

TEST_F(OneSpring, PullTowardsAPointReplacesGravity) {
    sheet.build(mesh, 1, Vec3(0.0f, -5.0f, 0.0f), 0.5f, 1.0f);
    sheet.setAttraction(true, 0.25f, Vec3(1.0f, 3.0f, 0.0f));
    sheet.step();
    EXPECT_EQ(mesh.vertices[0].position.y, 0.0f) << "particle 0 is pinned";
    EXPECT_NEAR(mesh.vertices[1].position.y, 0.25f, 1e-6f);
    EXPECT_NEAR(mesh.vertices[1].position.x, 1.0f, 1e-6f);
}

} // namespace
