// Frames of scenes 1 and 2 rendered by the capture tool at 640 x 480 (the program's own
// start-up path on an offscreen context, virtual clock, seed 1), checked by their properties.
#include "tests/support/CapturedFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kBandTop = 72; // rows 72 .. 407 (from the top) are the letter-box band
constexpr int kBandEnd = 408;
constexpr int kBandPixels = kWidth * (kBandEnd - kBandTop);

using Frame = CapturedFrame;

// Runs velorin-capture for the times and reads the frames back, keyed by time in ms.
std::map<int, Frame> Capture(const std::vector<double>& times) {
    CaptureRun run = captureFrames(kWidth, kHeight, times, {"--fps", "31"});
    EXPECT_EQ(run.exitCode, 0);
    for (double t : times) {
        const auto found = run.frames.find(frameKey(t));
        EXPECT_TRUE(found != run.frames.end()) << "no frame at " << t << " s";
        if (found != run.frames.end()) {
            EXPECT_EQ(found->second.width, kWidth);
            EXPECT_EQ(found->second.height, kHeight);
        }
    }
    return run.frames;
}

bool Black(const std::array<int, 3>& p) {
    return p[0] + p[1] + p[2] <= 6;
}

int LitOutsideTheBand(const Frame& frame) {
    int lit = 0;
    for (int row = 0; row < kHeight; ++row) {
        if (row >= kBandTop && row < kBandEnd) {
            continue;
        }
        for (int x = 0; x < kWidth; ++x) {
            lit += Black(frame.at(x, row)) ? 0 : 1;
        }
    }
    return lit;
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

bool Bright(const std::array<int, 3>& p) {
    return std::min({p[0], p[1], p[2]}) >= 200;
}
bool NearWhite(const std::array<int, 3>& p) {
    return std::min({p[0], p[1], p[2]}) >= 235;
}

TEST(Scenes12Frames, Scene1BandsInsideAndMotion) {
    auto frames = Capture({0.3, 3.0, 6.0, 6.5, 12.5});
    ASSERT_EQ(frames.size(), 5u);
    for (int ms : {300, 6000, 12500}) {
        EXPECT_EQ(LitOutsideTheBand(frames[ms]), 0) << "at " << ms << " ms";
    }
    // The camera is inside the ellipsoid: the band is covered.
    EXPECT_GE(BandShare(frames[3000], [](const auto& p) { return !Black(p); }), 0.95);
    EXPECT_GE(BandDifference(frames[6000], frames[6500]), 0.20);
}

TEST(Scenes12Frames, Scene1IsReproducible) {
    auto first = Capture({6.0});
    auto second = Capture({6.0});
    ASSERT_FALSE(first[6000].rgb.empty());
    EXPECT_EQ(first[6000].rgb, second[6000].rgb);
}

TEST(Scenes12Frames, Scene2FlashesAndMotion) {
    auto frames = Capture({14.4, 20.95, 25.0, 25.5});
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(LitOutsideTheBand(frames[14400]), 0);
    EXPECT_GE(BandShare(frames[14400], NearWhite), 0.99);
    EXPECT_EQ(LitOutsideTheBand(frames[20950]), 0);
    EXPECT_EQ(BandShare(frames[20950], Bright), 1.0);
    EXPECT_EQ(LitOutsideTheBand(frames[25500]), 0);
    EXPECT_GE(BandDifference(frames[25000], frames[25500]), 0.30);
}

} // namespace
