/*
 * Builds tubes of rings around a spline and checks their centres, offsets, texture coordinates,
 * strip indices and normals, then the wave that widens and narrows the rings. build() lays the
 * rings out and shapes them once; update() reshapes the same rings for a new angle. The radii are
 * measured from the ring centres, which follow the path. The fixture builds a fresh tube before
 * each of its tests, and the wave cases inherit it.
 */
#include "effects/PulseTube.h"

#include "toolkit/ExtensionTable.h"
#include "toolkit/GraphicsSetup.h"
#include "toolkit/VertexMemory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A path of evenly spaced points along +X, with one stretch straight up in the middle.
std::vector<Vec3> pathWithClimb() {
    std::vector<Vec3> p;
    for (int i = 0; i <= 10; ++i) {
        p.emplace_back(static_cast<float>(i), 0.0f, 0.0f);
    }
    // Starting at 1 keeps the corner points from being doubled. The 31 points give 30 segments, of
    // which the climb takes numbers 10 to 20, so t runs from 1/3 to 2/3 there.
    for (int i = 1; i <= 10; ++i) {
        p.emplace_back(10.0f, static_cast<float>(i), 0.0f);
    }
    for (int i = 1; i <= 10; ++i) {
        p.emplace_back(10.0f + static_cast<float>(i), 10.0f, 0.0f);
    }
    return p;
}

class PulseTubeGeometry : public ::testing::Test {
protected:
    // The wave's cosines come from shared tables, so these have to be filled before the first
    // build; once per suite is enough.
    static void SetUpTestSuite() { fillTrigTables(); }
    void SetUp() override {
        // This has to come before build(), which chooses the vertex storage; with an empty
        // extension table it falls back to heap memory.
        ExtensionTable::instance().reset();
        tube.build();
    }

    // The radius of ring i: its vertices' distance from the centre.
    float ringRadius(uint32_t i) const {
        // Vertex 3 can stand for its whole ring, because the offsets of a ring share one length
        // and the wave scales them by one factor.
        return (tube.vertex(i, 3).position - tube.centre(i)).length();
    }

    std::vector<Vec3> points = pathWithClimb();
    Spline spline{static_cast<uint32_t>(points.size()), points.data(), false, false};
    PulseTube tube{10, 1000, 0.35f, 100, &spline, 5.0f, 500.0f};
};

TEST_F(PulseTubeGeometry, SizesAndStepsFollowTheConstructorValues) {
    EXPECT_EQ(tube.vertexCount, 10000);
    // Each of the 999 gaps between rings is one strip with two indices for each of the 10
    // vertices, 19980 in all.
    EXPECT_EQ(tube.indexCount, 999 * 10 * 2);
    // The phase is counted in tenths of a degree: 100 waves x 3600 / 1000 rings = 360, or 36
    // degrees per ring, so one wave spans 10 rings.
    EXPECT_FLOAT_EQ(tube.phaseStep(), 360.0f);
    // Ten vertices make nine steps around, since the last one closes the ring on the first.
    EXPECT_FLOAT_EQ(tube.stepAround(), 5.0f / 9.0f);
    EXPECT_FLOAT_EQ(tube.stepAlong(), 500.0f / 999.0f);
    // Without the vertex-array-range extension the vertices are ordinary memory.
    EXPECT_EQ(tube.storage(), VertexMemory::kModeHeap);
}

TEST_F(PulseTubeGeometry, RingsSitOnThePathAcrossItsDirection) {
    // Ring 999 is left out here because the direction is taken from the next ring's centre.
    for (uint32_t i : {0u, 1u, 250u, 500u, 998u}) {
        const float t = static_cast<float>(i) / 999.0f;
        const Vec3 c = spline.evaluate(t);
        EXPECT_NEAR((tube.centre(i) - c).length(), 0.0f, 1e-3f) << i;
        Vec3 along = tube.centre(i + 1) - tube.centre(i);
        along.normalize();
        for (uint32_t j = 0; j < 10; ++j) {
            const Vec3& o = tube.offset(i, j);
            // Offsets keep the plain radius whatever the wave does: ring 0's vertices stand at
            // 0.35 x 1.4 after build(), yet its offsets still measure 0.35.
            EXPECT_NEAR(o.length(), 0.35f, 1e-4f);
            EXPECT_NEAR(dot(o, along), 0.0f, 1e-3f) << i << ", " << j;
        }
    }
    // The last ring takes the frame of the ring before it.
    for (uint32_t j = 0; j < 10; ++j) {
        EXPECT_FLOAT_EQ(tube.offset(999, j).x, tube.offset(998, j).x);
        EXPECT_FLOAT_EQ(tube.offset(999, j).y, tube.offset(998, j).y);
        EXPECT_FLOAT_EQ(tube.offset(999, j).z, tube.offset(998, j).z);
    }
}

TEST_F(PulseTubeGeometry, TheClimbKeepsTheSideOfTheRingsBefore) {
    // Rings on the vertical stretch (t about 1/3 .. 2/3) keep the side vector of the last
    // ring before it, so the ring's first vertex points the same way.
    const uint32_t before = 300;
    // Ring 300 lies at 300 / 999 x 30, about 9 segments along and still before the corner; ring
    // 450 lies at about 13.5, well into the climb.
    const uint32_t climbing = 450;
    ASSERT_NEAR(tube.centre(climbing).x, 10.0f, 0.05f);
    const Vec3 a = tube.offset(before, 2);
    const Vec3 b = tube.offset(climbing, 2);
    // Vertex 2 of a ring lies at 80 degrees, mostly along the side vector.
    EXPECT_GT(dot(a, b) / (0.35f * 0.35f), 0.0f);
    // The side runs along the z axis on both stretches, so the z part has the same size in both
    // rings, 0.35 x sin 80 degrees or about 0.345.
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST_F(PulseTubeGeometry, TextureCoordinatesAndStripIndices) {
    const MeshVertex& v = tube.vertex(2, 3);
    // Along the tube the count starts at one, so ring 2 gets 3 steps of 500 / 999, about 1.5015.
    // Around the ring it starts at zero, so vertex 3 gets 3 steps of 5 / 9.
    EXPECT_NEAR(v.texCoord.s, 3.0f * 500.0f / 999.0f, 1e-4f);
    EXPECT_NEAR(v.texCoord.t, 3.0f * 5.0f / 9.0f, 1e-5f);
    EXPECT_EQ(tube.indices[0], 10u);
    EXPECT_EQ(tube.indices[1], 0u);
    // Each pair names the vertex on the next ring first, then its partner on this one. Entry 106
    // opens pair 3 of strip 5, which is 63 followed by 53.
    EXPECT_EQ(tube.indices[2 * 10 * 5 + 6], 5u * 10 + 3 + 10);
    EXPECT_EQ(tube.indices[2 * 10 * 5 + 7], 5u * 10 + 3);
}

TEST_F(PulseTubeGeometry, BuildShapesTheWaveAtPhaseZeroAndTakesNormalsFromIt) {
    // Ring 0: 1 + 0.4 cos 0; ring 5: 1 + 0.4 cos 180 degrees.
    EXPECT_NEAR(ringRadius(0), 0.35f * 1.4f, 1e-4f);
    // build() uses a wave depth of 0.4 where update() uses 0.5, so ring 5 measures 0.21 here but
    // 0.175 after update(0).
    EXPECT_NEAR(ringRadius(5), 0.35f * 0.6f, 1e-4f);
    for (uint32_t i : {0u, 7u, 500u, 998u}) {
        for (uint32_t j = 0; j < 10; ++j) {
            EXPECT_NEAR(tube.vertex(i, j).normal.length(), 1.0f, 1e-4f) << i << ", " << j;
        }
        // Vertex 9 lies on vertex 0, and sharing its normal keeps the lighting free of a visible
        // seam.
        EXPECT_FLOAT_EQ(tube.vertex(i, 9).normal.x, tube.vertex(i, 0).normal.x);
    }
    // The last ring has no ring after it to take a surface direction from, so its normals stay
    // zero.
    EXPECT_EQ(tube.vertex(999, 4).normal.length(), 0.0f);
}

struct WaveCase {
    const char* label;
    // In whole degrees, unlike the phase step, which is in tenths.
    int angle;
    uint32_t ring;
    float factor;
};

class PulseWave : public PulseTubeGeometry, public ::testing::WithParamInterface<WaveCase> {};

TEST_P(PulseWave, ScalesEachRingByTheCosineOfItsPhase) {
    const WaveCase& c = GetParam();
    tube.update(c.angle);
    // The factor is 1 + 0.5 x cos(angle + 36 x ring). For angle 359 and ring 3 that is 359 + 108 -
    // 360 = 107 degrees, giving about 0.854.
    EXPECT_NEAR(ringRadius(c.ring), 0.35f * c.factor, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Angles, PulseWave,
    ::testing::Values(WaveCase{"FirstRingAtZero", 0, 0, 1.5f},
                      WaveCase{"FifthRingAtZero", 0, 5, 0.5f},
                      WaveCase{"TenthRingAtZero", 0, 10, 1.5f},
                      WaveCase{"FirstRingAt90", 90, 0, 1.0f},
                      WaveCase{"FirstRingAt180", 180, 0, 0.5f},
                      WaveCase{"ThirdRingAt359", 359, 3,
                               1.0f + 0.5f * std::cos((3590.0f + 1080.0f - 3600.0f) * 0.1f *
                                                      3.14159265f / 180.0f)}),
    [](const ::testing::TestParamInfo<WaveCase>& param) { return std::string(param.param.label); });

TEST_F(PulseTubeGeometry, AnglesOutsideOneTurnStayInsideTheTable) {
    for (int angle : {-720, -1, 360, 1000}) {
        tube.update(angle);
        EXPECT_TRUE(std::isfinite(tube.vertex(500, 0).position.x)) << angle;
    }
    // A full turn backwards has to give the same wave as angle 0, where ring 0 is at its widest.
    tube.update(-360);
    EXPECT_NEAR(ringRadius(0), 0.35f * 1.5f, 1e-4f);
}

TEST(PulseTube, APathStartingStraightUpTakesTheXAxisAsSide) {
    std::vector<Vec3> points;
    for (int i = 0; i <= 10; ++i) {
        points.emplace_back(0.0f, static_cast<float>(i), 0.0f);
    }
    Spline spline(static_cast<uint32_t>(points.size()), points.data(), false, false);
    PulseTube tube(10, 20, 0.35f, 2, &spline, 5.0f, 500.0f);
    tube.build();
    // With side (1, 0, 0) the binormal is side x tangent = X x Y = Z, where vertex 0 of every
    // ring lies; all offsets lie across the path.
    for (uint32_t i = 0; i < 20; ++i) {
        const Vec3& o = tube.offset(i, 0);
        EXPECT_NEAR(o.x, 0.0f, 1e-6f);
        EXPECT_NEAR(o.y, 0.0f, 1e-6f);
        EXPECT_NEAR(o.z, 0.35f, 1e-6f);
        for (uint32_t j = 0; j < 10; ++j) {
            EXPECT_NEAR(tube.offset(i, j).y, 0.0f, 1e-6f);
            EXPECT_NEAR(tube.offset(i, j).length(), 0.35f, 1e-5f);
        }
    }
}

TEST(PulseTube, BuildsNothingOnAPathOfOnePoint) {
    const Vec3 one(1, 2, 3);
    Spline spline(1, &one, false, false);
    PulseTube tube(10, 100, 0.35f, 10, &spline, 5.0f, 500.0f);
    tube.build();
    // One point gives no direction to build rings on. update() still has to accept the tube in
    // that state, with null vertices and a count of zero.
    tube.update(0);
    EXPECT_EQ(tube.vertices, nullptr);
    EXPECT_EQ(tube.vertexCount, 0);
}

} // namespace
