/*
 * Calls the value functions of two scenes directly with chosen times and inputs, so no drawing is
 * needed. Tables of samples pin the timing, and a sweep over time checks the limits the light bars
 * must keep.
 */
#include "demo/scenes/Scene3.h"
#include "demo/scenes/Scene6.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Scene3Values, TitleLevelSlidesInAndOut) {
    const struct {
        float t, level;
    } cases[] = {{42.4f, 0.0f}, {42.6f, 0.2579f}, {44.0f, 1.0f}, {48.0f, 1.0f},
                 {49.7f, 0.0f}, {52.0f, 1.0f},    {57.0f, 0.0f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(Scene3TitleLevel(c.t), c.level, 2e-3f) << "t " << c.t;
    }
}

TEST(Scene3Values, BeatIsTheFirstTenthOfEachBar) {
    const struct {
        float t;
        // The samples bracket the edges of a beat: one starts between 44.1 and 44.17 and ends
        // between 44.3 and 44.4.
        bool beat;
    } cases[] = {{42.4f, true}, {42.5f, true},  {42.6f, false}, {44.1f, false}, {44.17f, true},
                 {44.3f, true}, {44.4f, false}, {59.9f, false}, {60.05f, true}, {61.8f, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(Scene3OnBeat(c.t), c.beat) << "t " << c.t;
    }
}

TEST(Scene6Values, AspectRange) {
    EXPECT_FLOAT_EQ(Scene6Aspect(0), 0.7f);
    EXPECT_NEAR(Scene6Aspect(32767), 1.33f, 1e-6f);
    // Half of the input range gives the middle of the output range: 0.7 + 0.63 / 2 = 1.015.
    EXPECT_NEAR(Scene6Aspect(16384), 1.015f, 1e-4f);
}

TEST(Scene6Values, LightBarsSwayOnTheRight) {
    const Scene6Bar first = Scene6LightBar(0, 0.0f);
    EXPECT_FLOAT_EQ(first.x, 480.0f);
    EXPECT_FLOAT_EQ(first.width, 35.0f);
    const Scene6Bar last = Scene6LightBar(5, 0.0f);
    EXPECT_FLOAT_EQ(last.x, 580.0f);
    EXPECT_FLOAT_EQ(last.width, 17.0f);
    // Over the scene every bar stays in the right half and some widths turn negative.
    bool negative = false;
    for (float t = 106.7f; t < 113.7f; t += 0.05f) {
        for (int bar = 0; bar < 6; ++bar) {
            const Scene6Bar b = Scene6LightBar(bar, t);
            // A negative width extends to the left of x: x 500 with width -10 covers 490 to 500.
            const float left = b.width < 0.0f ? b.x + b.width : b.x;
            EXPECT_GE(left, 320.0f);
            EXPECT_LE(left + std::fabs(b.width), 640.0f);
            negative = negative || b.width < 0.0f;
        }
    }
    EXPECT_TRUE(negative);
}

} // namespace
