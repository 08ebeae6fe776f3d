/*
 * Checks a tube mesh wrapped round a knot curve: its cross-section, the curve itself, the rings
 * built on it and the morph from one knot to another. The two builder helpers set the
 * cross-section, choose a knot and build, in that order; one then asks for a second knot, so that
 * a morph is waiting. The tests step that morph and hold the drawn corners against tubes built
 * directly around the start or target knot, so no stored reference mesh is needed.
 */
#include "effects/KnotTube.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

float Length(Vector3 v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

float Dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The tube as the scene's first frame leaves it: knot (1, 2) drawn, a morph to (7, 3) pending.
std::unique_ptr<KnotTube> FirstFrameTube() {
    auto tube = std::make_unique<KnotTube>();
    tube->setCrossSection(0.35f);
    tube->morphToKnot(1, 2);
    tube->buildTube();
    tube->morphToKnot(7, 3);
    return tube;
}

// The tube built straight around the knot (p, q).
std::unique_ptr<KnotTube> BuiltTube(int p, int q) {
    auto tube = std::make_unique<KnotTube>();
    tube->setCrossSection(0.35f);
    tube->morphToKnot(p, q);
    tube->buildTube();
    return tube;
}

// Corners are paired by ring and corner index, so a bound on the result holds for the whole mesh,
// and the same surface with shifted corner numbers would still count as different.
float LargestGap(const KnotTube& a, const KnotTube& b) {
    float largest = 0.0f;
    for (int i = 0; i < KnotTube::kRings; ++i) {
        for (int j = 0; j < KnotTube::kCorners; ++j) {
            largest = std::max(largest, Length(SubtractVectors(a.drawn(i, j), b.drawn(i, j))));
        }
    }
    return largest;
}

TEST(KnotTube, CrossSectionIsACircleOfTwelveCorners) {
    auto tube = std::make_unique<KnotTube>();
    tube->setCrossSection(0.35f);
    EXPECT_FLOAT_EQ(tube->crossSectionX(0), 0.35f);
    EXPECT_FLOAT_EQ(tube->crossSectionY(0), 0.0f);
    for (int j = 0; j < KnotTube::kCorners; ++j) {
        const float angle = static_cast<float>(j) * 3.14f / 6.0f;
        EXPECT_NEAR(tube->crossSectionX(j), std::cos(angle) * 0.35f, 1e-6f) << j;
        EXPECT_NEAR(tube->crossSectionY(j), std::sin(angle) * 0.35f, 1e-6f) << j;
    }
    // 3.14 instead of pi: corner 6 is not quite opposite corner 0.
    EXPECT_GT(tube->crossSectionY(6), 0.0f);
    // Corner 6 lies at angle 3.14, so its height is sin(3.14) * 0.35, about 0.00056.
    EXPECT_LT(tube->crossSectionY(6), 0.001f);
}

TEST(KnotTube, CurveEdgeCases) {
    for (int i = 0; i < KnotTube::kRings; i += 7) {
        // p = q: the curve lies in the plane x = y.
        const Vector3 same = KnotTube::knotPoint(5, 5, i);
        EXPECT_FLOAT_EQ(same.x, same.y) << i;
        // q = 0: the circle of radius 2.5 at height 2.5.
        const Vector3 circle = KnotTube::knotPoint(3, 0, i);
        EXPECT_FLOAT_EQ(circle.y, 2.5f) << i;
        EXPECT_NEAR(std::hypot(circle.x, circle.z), 2.5f, 1e-5f) << i;
        // p = 0: the curve collapses into the x-y plane.
        EXPECT_FLOAT_EQ(KnotTube::knotPoint(0, 4, i).z, 0.0f) << i;
    }
    const Vector3 first = KnotTube::knotPoint(1, 2, 0);
    EXPECT_FLOAT_EQ(first.x, 2.5f);
    EXPECT_FLOAT_EQ(first.y, 2.5f);
    EXPECT_FLOAT_EQ(first.z, 0.0f);
}

TEST(KnotTube, BuiltCornersRingTheirPathPointAcrossTheTangent) {
    auto tube = BuiltTube(7, 3);
    for (int i = 0; i < KnotTube::kRings; ++i) {
        const Vector3 point = tube->pathPoint(i);
        // The curve is closed, so the last ring takes its tangent towards ring 0.
        const Vector3 tangent = SubtractVectors(tube->pathPoint((i + 1) % KnotTube::kRings), point);
        for (int j = 0; j < KnotTube::kCorners; ++j) {
            const Vector3 offset = SubtractVectors(tube->drawn(i, j), point);
            ASSERT_NEAR(Length(offset), 0.35f, 1e-4f) << i << ", " << j;
            // Dividing by the tangent's length gives the distance along it, so the tolerance does
            // not depend on how far apart the path points are.
            ASSERT_NEAR(Dot(offset, tangent) / Length(tangent), 0.0f, 1e-4f) << i << ", " << j;
        }
    }
}

TEST(KnotTube, MorphStartsAtTheBaseAndEndsAtTheTarget) {
    auto tube = FirstFrameTube();
    auto start = BuiltTube(1, 2);
    auto target = BuiltTube(7, 3);
    tube->stepMorph(0.0f);
    EXPECT_LT(LargestGap(*tube, *start), 1e-5f);
    tube->stepMorph(0.5f);
    // Being over 0.5 away from both ends shows that the tight bounds before and after are not met
    // by a tube that never moves.
    EXPECT_GT(LargestGap(*tube, *start), 0.5f);
    EXPECT_GT(LargestGap(*tube, *target), 0.5f);
    tube->stepMorph(0.999f);
    EXPECT_LT(LargestGap(*tube, *target), 1e-4f);
}

TEST(KnotTube, NormalsPointOutwardsFromTheOppositeCorner) {
    auto tube = FirstFrameTube();
    tube->stepMorph(0.999f);
    for (int i = 0; i < KnotTube::kRings; i += 11) {
        for (int j = 0; j < KnotTube::kCorners; ++j) {
            const Vector3 normal = tube->normal(i, j);
            EXPECT_NEAR(Length(normal), 1.0f, 1e-5f);
            const Vector3 outward = SubtractVectors(tube->drawn(i, j), tube->pathPoint(i));
            // The normal has unit length, so this is the cosine of the angle between the two
            // directions; 0.99 allows about 8 degrees.
            EXPECT_GT(Dot(normal, outward) / Length(outward), 0.99f) << i << ", " << j;
        }
    }
}

TEST(KnotTube, MorphingAgainMidwayStartsFromThePreviousTarget) {
    auto tube = FirstFrameTube();
    tube->stepMorph(0.3f);
    // The new morph takes the whole (7, 3) shape as its base, not the in-between shape drawn at
    // 0.3.
    tube->morphToKnot(2, 5);
    auto previous = BuiltTube(7, 3);
    for (int i = 0; i < KnotTube::kRings; i += 13) {
        for (int j = 0; j < KnotTube::kCorners; ++j) {
            const Vector3 gap = SubtractVectors(tube->base(i, j), previous->drawn(i, j));
            ASSERT_LT(Length(gap), 1e-4f) << i << ", " << j;
            // The drawn shape jumps there too, before any step.
            ASSERT_LT(Length(SubtractVectors(tube->drawn(i, j), tube->base(i, j))), 1e-6f);
        }
    }
    tube->stepMorph(0.999f);
    // The temporary tube lives until the end of the full expression, so the reference stays valid
    // during the comparison.
    EXPECT_LT(LargestGap(*tube, *BuiltTube(2, 5)), 1e-4f);
}

} // namespace
