// Frames of scenes 3 and 6 rendered by the capture tool at 640 x 480 (the program's own
// start-up path on an offscreen context, virtual clock, the music's real spectrum), checked by
// their properties. Scene 6's sphere fan takes its radii from the particle phases scene 3's
// first frame leaves, so its frames are played forward through scene 3.
#include "tests/support/CapturedFrames.h"

#include <gtest/gtest.h>

namespace {

bool NotBlack(const std::array<int, 3>& p) {
    return !Black(p);
}

TEST(Scenes36Frames, Scene3BandsMotionAndLoudBeatFlash) {
    // 60.05 s: just after a loud hit of the beat grid; 60.25 s between two hits.
    auto frames = CaptureFrames({45.0, 50.0, 50.5, 60.0, 60.05, 60.25});
    ASSERT_EQ(frames.size(), 6u);
    for (int ms : {45000, 50000, 60000, 60050, 60250}) {
        EXPECT_EQ(LitOutsideTheBand(frames[ms]), 0) << "at " << ms << " ms";
        EXPECT_GE(BandShare(frames[ms], NotBlack), 0.2) << "at " << ms << " ms";
    }
    EXPECT_GE(BandDifference(frames[50000], frames[50500]), 0.20);
    EXPECT_GE(BandShare(frames[60050], NearWhite), 0.99);
    EXPECT_GT(BandBrightness(frames[60050]), BandBrightness(frames[60250]) + 100.0);
}

TEST(Scenes36Frames, Scene6FlashFadesAndTheFansTurn) {
    // Scene replay: scenes 1 to 5 each get their first frame (scene 3's sets the phases).
    auto frames = CaptureFrames({106.75, 108.0, 110.0, 110.5}, {"--replay", "scene"});
    ASSERT_EQ(frames.size(), 4u);
    for (int ms : {106750, 108000, 110000}) {
        EXPECT_EQ(LitOutsideTheBand(frames[ms]), 0) << "at " << ms << " ms";
    }
    EXPECT_GE(BandShare(frames[106750], NearWhite), 0.99);
    EXPECT_LE(BandShare(frames[108000], NearWhite), 0.6);
    EXPECT_GE(BandShare(frames[108000], NotBlack), 0.8);
    EXPECT_GE(BandDifference(frames[110000], frames[110500]), 0.30);
}

} // namespace
