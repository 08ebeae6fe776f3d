/*
 * Checks the timing curves of the first two demo scenes against tables of a time in seconds and
 * the value expected then. No GL context is needed, since the functions under test take a time or
 * a distance and hand back plain numbers. Many sample times sit just before or just after a
 * switch, so a moved threshold fails the nearest row, and the streamed time tells which row that
 * was.
 */
#include "demo/scenes/Scene1.h"
#include "demo/scenes/Scene2.h"

#include <gtest/gtest.h>

namespace {

TEST(Scene1Values, CameraOffsetSteps) {
    const struct {
        float t, offset;
    } cases[] = {{0.0f, -6.0f},  {0.49f, -6.0f},   {0.5f, -4.0f},
                 {1.0f, -1.15f}, {12.29f, -1.15f}, {13.3f, 1.85f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(Scene1Values(c.t).cameraOffset, c.offset, 1e-5f) << "t " << c.t;
    }
}

// The rows from 0.05 to 2.55 s lie half a second apart and catch the glow thickened, with peaks of
// 9, 9, 9, 6, 5 and 4 layers. Between them, and from 2.6 s on, it rests at one layer.
TEST(Scene1Values, BeatGlowLayers) {
    const struct {
        float t, layers;
    } cases[] = {{0.02f, 1.0f}, {0.05f, 9.0f}, {0.3f, 1.0f},  {0.55f, 9.0f}, {1.05f, 9.0f},
                 {1.55f, 6.0f}, {2.05f, 5.0f}, {2.55f, 4.0f}, {2.6f, 1.0f},  {7.0f, 1.0f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(Scene1Values(c.t).earlyGlowLayers, c.layers, 1e-5f) << "t " << c.t;
    }
}

TEST(Scene1Values, TitlesFadeAndTheLateGlowStartsAtZero) {
    const Scene1FrameValues start = Scene1Values(0.0f);
    for (float level : start.titleLevels) {
        EXPECT_EQ(level, 0.0f);
    }
    const Scene1FrameValues later = Scene1Values(5.2f);
    // Levels are not clamped to 0..1: a faded title runs below zero and a rising one can pass 1.
    EXPECT_LT(later.titleLevels[0], 0.0f);
    EXPECT_LT(later.titleLevels[1], 0.0f);
    EXPECT_LT(later.titleLevels[2], 0.0f);
    EXPECT_GT(Scene1Values(9.2f).titleLevels[3], 1.0f);
    EXPECT_NEAR(Scene1Values(11.0f).lateGlowLayers, 0.0f, 1e-5f);
    // Just before the scene ends the glow is at its thickest: about 27 layers at most.
    EXPECT_LE(Scene1Values(14.29f).lateGlowLayers, 27.0f);
    EXPECT_GT(Scene1Values(14.29f).lateGlowLayers, 20.0f);
}

TEST(Scene1Values, RevealFrontAndSolid) {
    // The wire band is R - 0.14 <= d < R + 0.4; the solid d < R - 0.14.
    const float r = Scene1Values(6.0f).revealRadius;
    EXPECT_NEAR(r, 2.0f / 1.2f, 1e-5f);
    // The samples lie 0.01 to either side of each edge, because a distance exactly on an edge
    // could round either way.
    EXPECT_EQ(Scene1WireAlpha(r + 0.39f, r), 1.0f);
    EXPECT_EQ(Scene1WireAlpha(r + 0.41f, r), 0.0f);
    EXPECT_EQ(Scene1WireAlpha(r - 0.13f, r), 1.0f);
    EXPECT_EQ(Scene1WireAlpha(r - 0.15f, r), 0.0f);
    EXPECT_EQ(Scene1SolidAlpha(r - 0.15f, r), 1.0f);
    EXPECT_EQ(Scene1SolidAlpha(r - 0.13f, r), 0.0f);
    // The nearest corners (about 0.98) show the wire at about 4.7 s and the solid at 5.3 s.
    EXPECT_EQ(Scene1WireAlpha(0.98f, Scene1Values(4.6f).revealRadius), 0.0f);
    // A corner at d = 0.98 enters the wire band once R + 0.4 exceeds it, so R > 0.58, and turns
    // solid once R - 0.14 does, so R > 1.12.
    EXPECT_EQ(Scene1WireAlpha(0.98f, Scene1Values(4.8f).revealRadius), 1.0f);
    EXPECT_EQ(Scene1SolidAlpha(0.98f, Scene1Values(5.2f).revealRadius), 0.0f);
    EXPECT_EQ(Scene1SolidAlpha(0.98f, Scene1Values(5.5f).revealRadius), 1.0f);
}

TEST(Scene2Values, ArmLengthTable) {
    // The burst blends the divisor towards 140: at 28.75 s it is 5 + 0.5 x 135 = 72.5, at 35.75 s
    // it is 6 + 0.5 x 134 = 73.
    const struct {
        float t;
        bool rebuild;
        float divisor, burst;
    } cases[] = {{14.3f, true, 26.25f, 0.0f}, {16.2f, true, 5.0f, 0.0f},
                 {16.5f, false, 0.0f, 0.0f},  {20.0f, false, 0.0f, 0.0f},
                 {28.75f, true, 72.5f, 0.5f}, {29.2f, true, 140.0f, 1.0f},
                 {35.5f, true, 140.0f, 1.0f}, {35.75f, true, 73.0f, 0.5f},
                 {36.5f, true, 6.0f, 0.0f},   {40.0f, false, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        const Scene2ArmLength arms = Scene2ArmLengthAt(c.t);
        EXPECT_EQ(arms.rebuild, c.rebuild) << "t " << c.t;
        // The divisor is compared only when a rebuild is asked for; the 0.0 in the other rows is
        // just filler.
        if (c.rebuild) {
            EXPECT_NEAR(arms.divisor, c.divisor, 1e-3f) << "t " << c.t;
        }
        EXPECT_NEAR(arms.burst, c.burst, 1e-4f) << "t " << c.t;
    }
}

TEST(Scene2Values, EchoWindows) {
    // The first window opens between 20.9 and 20.95 s and has closed by 29.0 s; the echo is back
    // between 35.5 and 35.6 s.
    for (float t : {20.95f, 25.0f, 28.9f, 35.6f, 42.3f}) {
        EXPECT_TRUE(Scene2InEchoWindow(t)) << t;
    }
    for (float t : {14.3f, 20.9f, 29.0f, 32.0f, 35.5f}) {
        EXPECT_FALSE(Scene2InEchoWindow(t)) << t;
    }
}

} // namespace
