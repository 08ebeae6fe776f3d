// Scene 4's ribbon shapes and their morph cycle, and the blob's jolt.
#include "demo/scenes/BlobJolt.h"
#include "demo/scenes/RibbonCycle.h"
#include "demo/scenes/Scene4Tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>

namespace {

// Points at the first of the shape's kRibbonVertexCount vertices.
const Vector3* Shape(int i) {
    return Scene4EmbeddedTables().ribbonShapes[i];
}

TEST(Scene4Tables, ShapesStartWhereTheyShouldAndStayInTheUnitCube) {
    const Vector3 first[3] = {
        {0.166667f, 0.0f, 0.0f}, {-0.338862f, 0.169431f, 0.0f}, {0.0f, -0.5f, 0.0f}};
    for (int s = 0; s < kRibbonShapeCount; ++s) {
        EXPECT_FLOAT_EQ(Shape(s)[0].x, first[s].x) << "shape " << s;
        EXPECT_FLOAT_EQ(Shape(s)[0].y, first[s].y) << "shape " << s;
        EXPECT_FLOAT_EQ(Shape(s)[0].z, first[s].z) << "shape " << s;
        // The largest absolute coordinate of the shape. A unit cube around the origin reaches 0.5
        // on each side, hence the upper limit.
        float extent = 0.0f;
        for (int k = 0; k < kRibbonVertexCount; ++k) {
            const Vector3 v = Shape(s)[k];
            extent = std::fmax(
                extent, std::fmax(std::fabs(v.x), std::fmax(std::fabs(v.y), std::fabs(v.z))));
        }
        EXPECT_LE(extent, 0.5f) << "shape " << s;
        EXPECT_GE(extent, 0.3f) << "shape " << s << " fills much of the cube";
    }
}

TEST(Scene4Tables, EachShapeIsOneRibbonOfPairedEdges) {
    for (int s = 0; s < kRibbonShapeCount; ++s) {
        double longest = 0.0;
        // The strip's vertices alternate between its two edges, so k and k + 2 are neighbours on
        // the same edge, while 300 and 301 face each other across the band.
        for (int k = 0; k + 2 < kRibbonVertexCount; ++k) {
            const Vector3 d = SubtractVectors(Shape(s)[k + 2], Shape(s)[k]);
            longest = std::fmax(longest, std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
        }
        // Neighbours along each edge are close: the strip has no jumps.
        EXPECT_LT(longest, 0.1) << "shape " << s;
        // The band has a width away from its ends.
        const Vector3 across = SubtractVectors(Shape(s)[301], Shape(s)[300]);
        EXPECT_GT(std::sqrt(across.x * across.x + across.y * across.y + across.z * across.z), 0.1)
            << "shape " << s;
    }
}

// One row states the expected phase and step count after a number of steps, and the current shape
// as the start shape plus three weighted differences, one for each phase. A step adds 0.01 to the
// weight of the running phase, and 140 steps complete it at 1.4.
struct CycleCase {
    const char* name;
    int steps;
    int phase;
    int stepCount;
    float fromS0[3]; // C = S0 + a (S1 - S0) + b (S1 - S2) + c (S0 - S1) as (a, b, c)
};

void PrintTo(const CycleCase& cycleCase, std::ostream* out) {
    *out << cycleCase.name;
}

class RibbonCycleSteps : public ::testing::TestWithParam<CycleCase> {};

TEST_P(RibbonCycleSteps, ShapeAndPhaseAfterSteps) {
    const CycleCase& c = GetParam();
    auto cycle = std::make_unique<RibbonCycle>();
    cycle->init(Shape(0), Shape(1), Shape(2));
    for (int i = 0; i < c.steps; ++i) {
        cycle->step();
    }
    EXPECT_EQ(cycle->phase(), c.phase);
    EXPECT_EQ(cycle->stepCount(), c.stepCount);
    // The odd stride visits vertices on both edges of the ribbon without checking them all.
    for (int k = 0; k < kRibbonVertexCount; k += 37) {
        const Vector3 s0 = Shape(0)[k], s1 = Shape(1)[k], s2 = Shape(2)[k];
        const auto expect = [&](float a0, float a1, float a2) {
            // After a full cycle the weights are 1.4 each and the sum reduces to S0 + 1.4 (S1 -
            // S2). The shape does not return to S0, and the next cycle goes on from there: 841
            // steps are two cycles and one step, so the first weight is 2.8 + 0.01.
            return a0 + c.fromS0[0] * (a1 - a0) + c.fromS0[1] * (a1 - a2) + c.fromS0[2] * (a0 - a1);
        };
        const Vector3 v = cycle->current()[k];
        EXPECT_NEAR(v.x, expect(s0.x, s1.x, s2.x), 1e-4f) << "vertex " << k;
        EXPECT_NEAR(v.y, expect(s0.y, s1.y, s2.y), 1e-4f) << "vertex " << k;
        EXPECT_NEAR(v.z, expect(s0.z, s1.z, s2.z), 1e-4f) << "vertex " << k;
    }
}

const CycleCase kCycleCases[] = {
    {"Start", 0, 0, 0, {0.0f, 0.0f, 0.0f}},
    {"OneStep", 1, 0, 1, {0.01f, 0.0f, 0.0f}},
    {"LastStepOfPhase0", 139, 0, 139, {1.39f, 0.0f, 0.0f}},
    {"Phase0Done", 140, 1, 0, {1.4f, 0.0f, 0.0f}},
    {"Phase1Done", 280, 2, 0, {1.4f, 1.4f, 0.0f}},
    {"CycleDriftsBy1_4TimesS1MinusS2", 420, 0, 0, {1.4f, 1.4f, 1.4f}},
    {"TwoCyclesAndAStep", 841, 0, 1, {2.81f, 2.8f, 2.8f}},
};

INSTANTIATE_TEST_SUITE_P(Scene4, RibbonCycleSteps, ::testing::ValuesIn(kCycleCases),
                         [](const ::testing::TestParamInfo<CycleCase>& param) {
                             // The case's name becomes the test's suffix, so names must be unique
                             // and free of spaces and punctuation.
                             return std::string(param.param.name);
                         });

TEST(BlobJolt, StretchRisesToOneAndEndsAfterFourTenths) {
    // The stretch is half a sine wave over 0.4 s: about 0.707 after 0.1 s, 1 after 0.2 s, and 0
    // once the time is up. The last case, with a start of 0, shows that a jolt long past gives no
    // stretch.
    const struct {
        float t, start, stretch;
    } cases[] = {
        {75.0f, 75.0f, 0.0f},
        {75.1f, 75.0f, std::sin(0.1f * 3.141725f * 2.5f)},
        {75.2f, 75.0f, std::sin(0.2f * 3.141725f * 2.5f)},
        {75.39f, 75.0f, std::sin(0.39f * 3.141725f * 2.5f)},
        {75.41f, 75.0f, 0.0f},
        {71.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(BlobJolt::stretch(c.t, c.start), c.stretch, 2e-4f) << c.t << " - " << c.start;
    }
    EXPECT_NEAR(BlobJolt::stretch(75.2f, 75.0f), 1.0f, 1e-3f);
}

TEST(BlobJolt, AJoltCannotRestartWhileOneRuns) {
    // Frames in order: music time, the frame's random number, and what the frame gives.
    const struct {
        // The fields start and ready hold the state expected after the frame, not before it.
        float t;
        int random;
        float start;
        bool ready;
        bool jolting;
    } frames[] = {
        {71.00f, 3, 0.0f, true, false},    // no multiple of 8: nothing starts
        {71.10f, 16, 71.1f, false, false}, // starts (d = 0 at its first frame)
        {71.20f, 0, 71.1f, false, true},   // runs; a zero does not restart it
        {71.45f, 8, 71.1f, false, true},   // still within 0.4 s
        {71.51f, 24, 71.1f, true, false},  // over: ready again, this frame does not start one
        {71.60f, 5, 71.1f, true, false},   //
        {71.70f, 32, 71.7f, false, false}, // the next jolt
        {71.80f, 1, 71.7f, false, true},   //
    };
    // One object runs through the rows, so each depends on those before it. At 71.51 the jolt is
    // 0.41 s old: the frame makes it ready again but does not use its 24, a multiple of 8, and the
    // next start has to wait for 71.70.
    BlobJolt jolt;
    for (const auto& f : frames) {
        // The frame call comes first because it updates the start and the ready flag read below.
        const float d = jolt.frame(f.t, f.random);
        EXPECT_FLOAT_EQ(jolt.start(), f.start) << "at " << f.t;
        EXPECT_EQ(jolt.ready(), f.ready) << "at " << f.t;
        // A starting frame has no time elapsed and the sine of 0 is 0, so the jolt shows from the
        // following frame on.
        EXPECT_EQ(d > 0.0f, f.jolting) << "at " << f.t;
        EXPECT_NEAR(d, BlobJolt::stretch(f.t, jolt.start()), 1e-6f) << "at " << f.t;
    }
}

} // namespace
