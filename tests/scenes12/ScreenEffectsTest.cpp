/*
 * Checks the arithmetic behind the screen effects without a GL context: the letterbox rectangle,
 * the number of glow layers with their alphas and insets, and the rate limit of the capture clock.
 * Apart from the clock, which remembers its last capture, the results depend on the arguments
 * alone.
 */
#include "effects/ScreenEffects.h"

#include <gtest/gtest.h>

namespace {

// The band starts at 0.15 of the height and covers 0.7 of it, with fractions cut off: 768 gives
// 115.2 and 537.6, hence 115 and 537.
TEST(ScreenEffects, LetterboxViewportForCommonSizes) {
    const struct {
        float width, height;
        ViewportRect expected;
    } cases[] = {{640, 480, {0, 72, 640, 336}},
                 {800, 600, {0, 90, 800, 420}},
                 {1024, 768, {0, 115, 1024, 537}}};
    for (const auto& c : cases) {
        const ViewportRect r = LetterboxViewport(c.width, c.height);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y) << c.width << "x" << c.height;
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height) << c.width << "x" << c.height;
    }
}

// Fractions round up, so 2.5 needs three layers and 0.01 still needs one; zero and negative values
// give none.
TEST(ScreenEffects, GlowLayerCounts) {
    const struct {
        float layers;
        int count;
    } cases[] = {{1.0f, 1}, {2.5f, 3}, {9.0f, 9}, {0.0f, 0}, {-3.0f, 0}, {0.01f, 1}, {26.4f, 27}};
    for (const auto& c : cases) {
        EXPECT_EQ(GlowLayerCount(c.layers), c.count) << "layers " << c.layers;
    }
}

TEST(ScreenEffects, GlowScheduleAlphasAndInsets) {
    const GlowLayer single = GlowLayerAt(0, 0.015f, 1.0f);
    EXPECT_EQ(single.inset, 0.0f);
    EXPECT_FLOAT_EQ(single.alpha, 0.2f);
    // Alpha drops by 0.9 / layers each time: 0.9 / 2.5 = 0.36.
    const float expectedAlpha[3] = {0.2f, -0.16f, -0.52f};
    for (int i = 0; i < 3; ++i) {
        const GlowLayer layer = GlowLayerAt(i, 0.015f, 2.5f);
        EXPECT_NEAR(layer.alpha, expectedAlpha[i], 1e-6f) << "layer " << i;
        EXPECT_NEAR(layer.inset, 0.015f * i, 1e-7f) << "layer " << i;
    }
    // Nine layers on a beat: the alpha falls by 0.1 per layer.
    EXPECT_NEAR(GlowLayerAt(8, 0.015f, 9.0f).alpha, 0.2f - 0.8f, 1e-5f);
}

TEST(ScreenEffects, CaptureClockLimitsTheRate) {
    CaptureClock clock;
    EXPECT_TRUE(clock.due(14300, 60.0f));  // the first call captures
    // Refused calls do not restart the period: 14317 is measured from 14300, and 17 ms exceeds
    // 16.67.
    EXPECT_FALSE(clock.due(14310, 60.0f)); // 10 ms later: within 1/60 s
    EXPECT_FALSE(clock.due(14316, 60.0f)); // 16 ms: still not more than 1/60 s
    EXPECT_TRUE(clock.due(14317, 60.0f));  // 17 ms
    EXPECT_FALSE(clock.due(14317, 60.0f)); // same tick again
    EXPECT_TRUE(clock.due(15000, 60.0f));
    EXPECT_TRUE(clock.due(15600, 2.0f));  // a lower rate: 0.6 s > 0.5 s
    EXPECT_FALSE(clock.due(16000, 2.0f)); // 0.4 s
}

} // namespace
