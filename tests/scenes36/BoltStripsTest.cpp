/*
 * Checks how lightning bolts are laid out as strips of quads. buildEndpoints fills the table of
 * start and end points, update carries them into eye space with the camera matrix and lays out the
 * quads there, and LayOutBolt, also tested directly, splits one line into segments and shifts the
 * inner joints at random. Both ends of a bolt stay fixed, and neighbouring quads share their
 * joint, so the strip has no gaps.
 */
#include "effects/BoltStrips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Compares each component separately. A tolerance of 0 demands exact equality, used for end points
// that must pass through unchanged.
void ExpectPoint(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The centre line point a quad starts from (corners 0 and 1 are that point -+ the width).
Vector3 QuadStart(const BoltQuad& quad) {
    // The width runs along x only, so averaging x removes it, while y and z are the same in both
    // corners.
    return MakeVector((quad.corners[0].x + quad.corners[1].x) / 2.0f, quad.corners[0].y,
                      quad.corners[0].z);
}

TEST(BoltStrips, EndpointTable) {
    auto bolts = std::make_unique<BoltStrips>();
    bolts->buildEndpoints();
    // The expected points depend on this exact value. At a quarter turn, cos(pi / 2) x 10 is about
    // -0.00066 here, and a closer pi would move it by far more than the 1e-5 tolerance.
    const float pi = 3.141725f;
    const struct {
        int bolt;
        Vector3 start, end;
    } cases[] = {
        {0, {34, 0, 34}, {0, 0, 0}},
        {1, {-34, 0, 34}, {0, 0, 0}},
        {3, {34, 0, -34}, {0, 0, 0}},
        {4, {34, 38, 34}, {0, 0, 0}},
        {10, {-34, -38, -34}, {0, 0, 0}},
        {11, {34, -38, -34}, {0, 0, 0}},
        {12, {0, 80, 10}, {0, -80, 10}},
        {13,
         {10 * std::sin(pi / 2), 80, 10 * std::cos(pi / 2)},
         {10 * std::sin(pi / 2), -80, 10 * std::cos(pi / 2)}},
        {16,
         {10 * std::sin(pi / 4), 80, 10 * std::cos(pi / 4)},
         {10 * std::sin(pi / 4), -80, 10 * std::cos(pi / 4)}},
        {19,
         {10 * std::sin(7 * pi / 4), 80, 10 * std::cos(7 * pi / 4)},
         {10 * std::sin(7 * pi / 4), -80, 10 * std::cos(7 * pi / 4)}},
    };
    // The cases up to bolt 11 run from outlying points to the origin. Those from 12 on are
    // vertical, from y 80 to -80, standing on a circle of radius 10 around the y axis.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bolt);
        ExpectPoint(bolts->start(c.bolt), c.start, 1e-5f);
        ExpectPoint(bolts->end(c.bolt), c.end, 1e-5f);
    }
}

TEST(BoltStrips, WithoutJitterABoltIsAStraightRibbonOfEqualQuads) {
    const Vector3 a = MakeVector(1.0f, 2.0f, -3.0f);
    const Vector3 b = MakeVector(8.0f, -5.0f, 4.0f);
    // LayOutBolt writes one quad per segment through the raw pointer, so the vector must already
    // have that size.
    std::vector<BoltQuad> quads(7);
    LayOutBolt(a, b, 7, 0.5f, 0.0f, quads.data());
    // b - a is (7, -7, 7), so each segment advances by (1, -1, 1). Quad 0 runs from (1, 2, -3) to
    // (2, 1, -2), which puts its corners at x 0.5, 1.5, 2.5 and 1.5 in order around the outline.
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const float f0 = static_cast<float>(i) / 7.0f;
        const float f1 = static_cast<float>(i + 1) / 7.0f;
        const Vector3 from = AddVectors(a, ScaleVector(SubtractVectors(b, a), f0));
        const Vector3 to = AddVectors(a, ScaleVector(SubtractVectors(b, a), f1));
        ExpectPoint(quads[i].corners[0], MakeVector(from.x - 0.5f, from.y, from.z), 1e-5f);
        ExpectPoint(quads[i].corners[1], MakeVector(from.x + 0.5f, from.y, from.z), 1e-5f);
        ExpectPoint(quads[i].corners[2], MakeVector(to.x + 0.5f, to.y, to.z), 1e-5f);
        ExpectPoint(quads[i].corners[3], MakeVector(to.x - 0.5f, to.y, to.z), 1e-5f);
    }
}

TEST(BoltStrips, OneSegmentIsASingleQuadFromStartToEnd) {
    const Vector3 a = MakeVector(0.0f, 0.0f, 0.0f);
    const Vector3 b = MakeVector(0.0f, 10.0f, -2.0f);
    BoltQuad quad;
    // The jitter amount is 2, yet a single segment has no inner joint to shift, so the result is
    // exact.
    LayOutBolt(a, b, 1, 0.8f, 2.0f, &quad);
    ExpectPoint(quad.corners[0], MakeVector(-0.8f, 0.0f, 0.0f), 0.0f);
    ExpectPoint(quad.corners[1], MakeVector(0.8f, 0.0f, 0.0f), 0.0f);
    ExpectPoint(quad.corners[2], MakeVector(0.8f, 10.0f, -2.0f), 0.0f);
    ExpectPoint(quad.corners[3], MakeVector(-0.8f, 10.0f, -2.0f), 0.0f);
}

// With an amount of 2 the offsets lie between -0.8 and 0.2 on each axis, so they are not centred
// on zero.
TEST(BoltStrips, JitterStaysBetweenMinusFourAndOneTenthOfTheAmount) {
    const Vector3 a = MakeVector(0.0f, -35.0f, 0.0f);
    const Vector3 b = MakeVector(0.0f, 35.0f, 0.0f);
    std::vector<BoltQuad> quads(BoltStrips::kSegments);
    float lowest = 1e9f;
    float highest = -1e9f;
    for (int run = 0; run < 200; ++run) {
        LayOutBolt(a, b, BoltStrips::kSegments, 0.8f, 2.0f, quads.data());
        ExpectPoint(QuadStart(quads[0]), a, 0.0f);
        ExpectPoint(quads.back().corners[2], MakeVector(0.8f, 35.0f, 0.0f), 0.0f);
        // Starts at 1 because joint 0 is the fixed start. The line is 70 long and has 35 segments,
        // so unshifted joints are 2 apart in y.
        for (int i = 1; i < BoltStrips::kSegments; ++i) {
            const Vector3 point = QuadStart(quads[i]);
            const Vector3 jitter = SubtractVectors(
                point, MakeVector(0.0f, -35.0f + 2.0f * static_cast<float>(i), 0.0f));
            for (float component : {jitter.x, jitter.y, jitter.z}) {
                lowest = std::min(lowest, component);
                highest = std::max(highest, component);
            }
            // Each quad starts where the previous one ended.
            ExpectPoint(quads[i - 1].corners[3], quads[i].corners[0], 1e-6f);
        }
    }
    EXPECT_GE(lowest, -0.8f - 1e-4f);
    EXPECT_LE(highest, 0.2f + 1e-4f);
    // 200 x 34 x 3 draws reach close to both ends.
    EXPECT_LT(lowest, -0.75f);
    // Without these two lower limits on the spread, a layout with no jitter at all would pass.
    EXPECT_GT(highest, 0.15f);
}

TEST(BoltStrips, UpdateMovesTheEndPointsIntoEyeSpace) {
    auto bolts = std::make_unique<BoltStrips>();
    bolts->buildEndpoints();
    const Matrix4 camera =
        MatrixMultiply(RotationMatrix(0.3f, -0.7f, 0.2f), TranslationMatrix(1.0f, -2.0f, -40.0f));
    // Needs the points from buildEndpoints, which stay unchanged: start and end are still read in
    // their original space below.
    bolts->update(camera);
    for (int k = 0; k < BoltStrips::kBolts; ++k) {
        SCOPED_TRACE(k);
        const Vector3 eyeStart = TransformPoint(bolts->start(k), camera);
        const Vector3 eyeEnd = TransformPoint(bolts->end(k), camera);
        ExpectPoint(bolts->eyeStart(k), eyeStart, 1e-4f);
        ExpectPoint(bolts->eyeEnd(k), eyeEnd, 1e-4f);
        ExpectPoint(QuadStart(bolts->quad(k, 0)), eyeStart, 1e-4f);
        // The half width of 0.8 is added to x after the camera transform, so the ribbon keeps its
        // width across the view however the camera is turned.
        const BoltQuad& last = bolts->quad(k, BoltStrips::kSegments - 1);
        ExpectPoint(last.corners[2], MakeVector(eyeEnd.x + 0.8f, eyeEnd.y, eyeEnd.z), 1e-4f);
    }
}

} // namespace
