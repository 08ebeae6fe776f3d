// Frames of scenes 1 and 2 rendered by the capture tool at 640 x 480 (the program's own
// start-up path on an offscreen context, virtual clock, seed 1), checked by their properties.
#include "tests/support/ProgramRun.h"
#include "tools/capture/PngFile.h"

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

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // rows top to bottom

    std::array<int, 3> at(int x, int row) const {
        const uint8_t* p = &rgb[(static_cast<std::size_t>(row) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

// Runs velorin-capture for the times and reads the frames back, keyed by time in ms.
std::map<int, Frame> Capture(const std::vector<double>& times) {
    char folder[] = "/tmp/scenes12-capture-XXXXXX";
    EXPECT_NE(mkdtemp(folder), nullptr);
    std::string at;
    for (double t : times) {
        char text[32];
        std::snprintf(text, sizeof text, "%s%.3f", at.empty() ? "" : ",", t);
        at += text;
    }
    EXPECT_EQ(runProgram(std::string(VELORIN_BIN_DIR) + "/velorin-capture",
                         {"--size", "640x480", "--fps", "31", "--at", at, "--out", folder}, nullptr,
                         ProgramOutput::Discarded),
              0)
        << "velorin-capture --at " << at;
    std::map<int, Frame> frames;
    for (double t : times) {
        char name[64];
        std::snprintf(name, sizeof name, "/t%07.3f.png", t);
        const std::string path = std::string(folder) + name;
        Frame frame;
        EXPECT_TRUE(readPngFile(path, frame.width, frame.height, frame.rgb)) << path;
        EXPECT_EQ(frame.width, kWidth);
        EXPECT_EQ(frame.height, kHeight);
        std::remove(path.c_str());
        frames[static_cast<int>(t * 1000.0 + 0.5)] = frame;
    }
    rmdir(folder);
    return frames;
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
