// Frames of scenes 1 and 2 rendered by the capture tool at 640 x 480 (the program's own
// start-up path on an offscreen context, virtual clock, seed 1), checked by their properties.
#include "tests/support/CapturedFrames.h"

#include <gtest/gtest.h>

namespace {

TEST(Scenes12Frames, Scene1BandsInsideAndMotion) {
    auto frames = CaptureFrames({0.3, 3.0, 6.0, 6.5, 12.5});
    ASSERT_EQ(frames.size(), 5u);
    for (int ms : {300, 6000, 12500}) {
        EXPECT_EQ(LitOutsideTheBand(frames[ms]), 0) << "at " << ms << " ms";
    }
    // The camera is inside the ellipsoid: the band is covered.
    EXPECT_GE(BandShare(frames[3000], [](const std::array<int, 3>& p) { return !Black(p); }), 0.95);
    EXPECT_GE(BandDifference(frames[6000], frames[6500]), 0.20);
}

TEST(Scenes12Frames, Scene1IsReproducible) {
    auto first = CaptureFrames({6.0});
    auto second = CaptureFrames({6.0});
    ASSERT_FALSE(first[6000].rgb.empty());
    EXPECT_EQ(first[6000].rgb, second[6000].rgb);
}

TEST(Scenes12Frames, Scene2FlashesAndMotion) {
    auto frames = CaptureFrames({14.4, 20.95, 25.0, 25.5});
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(LitOutsideTheBand(frames[14400]), 0);
    EXPECT_GE(BandShare(frames[14400], NearWhite), 0.99);
    EXPECT_EQ(LitOutsideTheBand(frames[20950]), 0);
    EXPECT_EQ(BandShare(frames[20950], Bright), 1.0);
    EXPECT_EQ(LitOutsideTheBand(frames[25500]), 0);
    EXPECT_GE(BandDifference(frames[25000], frames[25500]), 0.30);
}

} // namespace
