#include "effects/GrowingTube.h"

#include "tests/scene7/Vec3Checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A tentacle path rising out of a floor-less scene: along +Z, then curling up.
std::vector<Vec3> curl() {
    std::vector<Vec3> p;
    for (int i = 0; i < 12; ++i) {
        const float a = 0.15f * static_cast<float>(i);
        p.emplace_back(0.3f * std::sin(a), 0.5f * (1.0f - std::cos(a)), 0.6f * i);
    }
    return p;
}

class Tentacle : public ::testing::Test {
protected:
    void SetUp() override {
        tube.init(&spline, 0.3f, 200, 12, nullptr, 0, nullptr, 0);
        tube.build();
    }

    std::vector<MeshVertex> snapshot() const {
        return std::vector<MeshVertex>(tube.vertices, tube.vertices + tube.vertexCount);
    }

    std::vector<Vec3> points = curl();
    Spline spline{static_cast<uint32_t>(points.size()), points.data(), false, false};
    GrowingTube tube;
};

TEST_F(Tentacle, StartsAsConcentricCirclesAtThePathsFirstPoint) {
    EXPECT_EQ(tube.vertexCount, 200 * 12);
    EXPECT_EQ(tube.indexCount, 11 * 200 * 2);
    const Vec3 first = spline.evaluate(0.0f);
    Vec3 tangent = spline.evaluate(1.0f / 199.0f) - first;
    tangent.normalize();
    for (uint32_t i : {0u, 1u, 100u, 198u, 199u}) {
        const float r = 0.3f * (1.0f - static_cast<float>(i) / 199.0f);
        for (uint32_t j = 0; j < 12; ++j) {
            const Vec3 d = tube.vertex(i, j).position - first;
            EXPECT_NEAR(dot(d, tangent), 0.0f, 1e-5f) << i << ", " << j;
            EXPECT_NEAR(d.length(), r, 1e-4f) << i << ", " << j;
        }
    }
    EXPECT_FLOAT_EQ(tube.ringParam(0), -1.0f);
    EXPECT_FLOAT_EQ(tube.ringParam(199), 0.0f);
    EXPECT_NEAR(tube.ringParam(100), -99.0f / 199.0f, 1e-6f);
    EXPECT_FALSE(tube.finished());
    // Strips run the length of the tube, one per column.
    EXPECT_EQ(tube.indices[0], 1u);
    EXPECT_EQ(tube.indices[1], 0u);
    EXPECT_EQ(tube.indices[2], 13u);
    EXPECT_EQ(tube.indices[2 * 200], 2u);
}

TEST_F(Tentacle, OnlyRingsPastTheThresholdMove) {
    const std::vector<MeshVertex> before = snapshot();
    ASSERT_TRUE(tube.grow(0.001f, 0.001f));
    // The tip (parameter 0 -> 0.001) moved out along the path and collapsed to its centre;
    // ring 198 (-1/199 -> about -0.004) stayed where it was.
    expectNear(tube.centre(199), spline.evaluate(0.0f));
    for (uint32_t j = 0; j < 12; ++j) {
        expectNear(tube.vertex(199, j).position, tube.centre(199));
        const MeshVertex& kept = before[198 * 12 + j];
        expectNear(tube.vertex(198, j).position, kept.position, 0.0f);
    }
    // After five more steps the tip stands at parameter 0.005 and ring 198 is still back.
    for (int k = 0; k < 5; ++k) {
        tube.grow(0.001f, 0.001f);
    }
    expectNear(tube.centre(199), spline.evaluate(0.005f), 1e-5f);
    for (uint32_t j = 0; j < 12; ++j) {
        expectNear(tube.vertex(198, j).position, before[198 * 12 + j].position, 0.0f);
    }
}

TEST_F(Tentacle, EmergesFullyAndThenStopsForGood) {
    int steps = 0;
    while (tube.grow(0.008f, 0.008f)) {
        ++steps;
        ASSERT_LT(steps, 1000);
        for (uint32_t j = 1; j < 12; ++j) {
            ASSERT_EQ(tube.vertex(199, j).position.x, tube.vertex(199, 0).position.x);
        }
    }
    // Ring 0 passes 0 after 126 steps at 0.008; the step that sees it finishes the tube.
    EXPECT_GE(steps, 126);
    EXPECT_LE(steps, 128);
    EXPECT_TRUE(tube.finished());
    EXPECT_FLOAT_EQ(tube.ringParam(0), 0.008f);
    expectNear(tube.centre(0), spline.evaluate(0.0f));
    expectNear(tube.centre(199), spline.evaluate(1.0f));
    // The thick end sits at the wall across the path, at its full radius.
    Vec3 tangent = tube.centre(1) - tube.centre(0);
    tangent.normalize();
    for (uint32_t j = 0; j < 12; ++j) {
        const Vec3 d = tube.vertex(0, j).position - tube.centre(0);
        EXPECT_NEAR(d.length(), 0.3f, 1e-4f);
        EXPECT_NEAR(dot(d, tangent), 0.0f, 1e-4f);
    }
    const std::vector<MeshVertex> done = snapshot();
    EXPECT_FALSE(tube.grow(0.008f, 0.008f));
    const std::vector<MeshVertex> after = snapshot();
    for (std::size_t k = 0; k < done.size(); ++k) {
        ASSERT_EQ(std::memcmp(&done[k], &after[k], sizeof(MeshVertex)), 0) << k;
    }
}

TEST(GrowingTube, WithoutAUsablePathNothingIsBuiltOrGrown) {
    const Vec3 one(0, 0, 0);
    Spline spline(1, &one, false, false);
    GrowingTube tube;
    tube.init(&spline, 0.3f, 200, 12, nullptr, 0, nullptr, 0);
    tube.build();
    EXPECT_EQ(tube.vertices, nullptr);
    EXPECT_FALSE(tube.grow(0.008f, 0.008f));
}

} // namespace
