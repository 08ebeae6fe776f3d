// Frames of scenes 1 and 2 rendered by the capture tool at 640 x 480 (the program's own
// start-up path on an offscreen context, virtual clock, seed 1), checked by their properties.
#include "tests/support/ShowFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kBandTop = kShowBandTop;
constexpr int kBandEnd = kShowBandEnd;
constexpr int kBandPixels = kWidth * (kBandEnd - kBandTop);

using Frame = ShowFrame;

// The three channels together may reach 6: (2, 2, 2) still counts as black, (0, 0, 7) does not.
bool Black(const std::array<int, 3>& p) {
    return p[0] + p[1] + p[2] <= 6;
}

template <typename Predicate> double BandShare(const Frame& frame, Predicate predicate) {
    int count = 0;
    for (int row = kBandTop; row < kBandEnd; ++row) {
        for (int x = 0; x < kWidth; ++x) {
            count += predicate(frame.at(x, row)) ? 1 : 0;
        }
    }
    return static_cast<double>(count) / kBandPixels;
}

// A pixel counts as changed when its largest channel difference exceeds 8, so one channel is
// enough: 100 against 109 counts, 100 against 108 does not.
double BandDifference(const Frame& a, const Frame& b) {
    int count = 0;
    for (int row = kBandTop; row < kBandEnd; ++row) {
        for (int x = 0; x < kWidth; ++x) {
            const auto p = a.at(x, row);
            const auto q = b.at(x, row);
            int d = 0;
            for (int c = 0; c < 3; ++c) {
                d = std::max(d, std::abs(p[c] - q[c]));
            }
            count += d > 8 ? 1 : 0;
        }
    }
    return static_cast<double>(count) / kBandPixels;
}

// The darkest channel decides, so a strong colour such as (255, 255, 0) is not bright.
bool Bright(const std::array<int, 3>& p) {
    return std::min({p[0], p[1], p[2]}) >= 200;
}
bool NearWhite(const std::array<int, 3>& p) {
    return std::min({p[0], p[1], p[2]}) >= 235;
}

TEST(Scenes12Frames, Scene1BandsInsideAndMotion) {
    auto frames = captureShowFrames({0.3, 3.0, 6.0, 6.5, 12.5});
    // Frames are keyed by milliseconds. Their number is checked first because subscripting a map
    // with an absent key would quietly insert an empty frame.
    ASSERT_EQ(frames.size(), 5u);
    for (int ms : {300, 6000, 12500}) {
        EXPECT_EQ(litOutsideTheBand(frames[ms]), 0) << "at " << ms << " ms";
    }
    // The camera is inside the ellipsoid: the band is covered.
    EXPECT_GE(BandShare(frames[3000], [](const auto& p) { return !Black(p); }), 0.95);
    // Half a second has to change at least a fifth of the band's pixels.
    EXPECT_GE(BandDifference(frames[6000], frames[6500]), 0.20);
}

TEST(Scenes12Frames, Scene1IsReproducible) {
    auto first = captureShowFrames({6.0});
    auto second = captureShowFrames({6.0});
    // Two empty captures would compare equal, so the first must hold pixels before two separate
    // runs are compared byte for byte.
    ASSERT_FALSE(first[6000].rgb.empty());
    EXPECT_EQ(first[6000].rgb, second[6000].rgb);
}

TEST(Scenes12Frames, Scene2FlashesAndMotion) {
    auto frames = captureShowFrames({14.4, 20.95, 25.0, 25.5});
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(litOutsideTheBand(frames[14400]), 0);
    EXPECT_GE(BandShare(frames[14400], NearWhite), 0.99);
    EXPECT_EQ(litOutsideTheBand(frames[20950]), 0);
    // Comparing with exactly 1.0 works because the share reaches it only when the count equals
    // kBandPixels; a single darker pixel fails the test. The flash at 14.4 s may miss its stricter
    // limit in one percent of the band.
    EXPECT_EQ(BandShare(frames[20950], Bright), 1.0);
    EXPECT_EQ(litOutsideTheBand(frames[25500]), 0);
    EXPECT_GE(BandDifference(frames[25000], frames[25500]), 0.30);
}

} // namespace
