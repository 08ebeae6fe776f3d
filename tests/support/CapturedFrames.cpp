#include "tests/support/CapturedFrames.h"

#include "tests/support/ProgramRun.h"
#include "tools/capture/PngFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

std::map<int, Frame> CaptureFrames(const std::vector<double>& times) {
    char folder[] = "/tmp/velorin-frames-XXXXXX";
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
        EXPECT_EQ(frame.width, kFrameWidth);
        EXPECT_EQ(frame.height, kFrameHeight);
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
    for (int row = 0; row < kFrameHeight; ++row) {
        if (row >= kBandTop && row < kBandEnd) {
            continue;
        }
        for (int x = 0; x < kFrameWidth; ++x) {
            lit += Black(frame.at(x, row)) ? 0 : 1;
        }
    }
    return lit;
}

double BandDifference(const Frame& a, const Frame& b) {
    int count = 0;
    for (int row = kBandTop; row < kBandEnd; ++row) {
        for (int x = 0; x < kFrameWidth; ++x) {
            const auto p = a.at(x, row);
            const auto q = b.at(x, row);
            int d = 0;
            for (int c = 0; c < 3; ++c) {
                d = std::max(d, std::abs(p[c] - q[c]));
            }
            count += d > 8 ? 1 : 0;
        }
    }
    return static_cast<double>(count) / (kFrameWidth * (kBandEnd - kBandTop));
}
