/*
 * Renders moments of the show by running the capture program as a child process, then measures the
 * pictures. The times become one command-line list, the program writes a PNG per time into a
 * scratch folder, and the pictures are read back into a map keyed by rounded milliseconds. The
 * measures work on such frames alone and share the band limits from the header.
 */
#include "tests/support/CapturedFrames.h"

#include "tests/support/ProgramRun.h"
#include "tests/support/ScratchDir.h"
#include "tools/capture/PngFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kBandPixels = kFrameWidth * (kBandEnd - kBandTop);

} // namespace

std::map<int, Frame> CaptureFrames(const std::vector<double>& times,
                                   const std::vector<std::string>& extra) {
    return CaptureFrames(times, kFrameWidth, kFrameHeight, 31, extra);
}

std::map<int, Frame> CaptureFrames(const std::vector<double>& times, int width, int height, int fps,
                                   const std::vector<std::string>& extra) {
    // Stays in scope until the last PNG has been read; the returned frames hold their pixels in
    // memory and need no file.
    const ScratchDir scratch("capture-frames");
    const std::string folder = scratch.path().string();
    std::string at;
    for (double t : times) {
        char text[32];
        // Three decimals keep milliseconds, and the comma comes before all but the first time: 1.5
        // and 20 give "1.500,20.000".
        std::snprintf(text, sizeof text, "%s%.3f", at.empty() ? "" : ",", t);
        at += text;
    }
    std::vector<std::string> args = {"--size", std::to_string(width) + "x" + std::to_string(height),
                                     "--fps",  std::to_string(fps),
                                     "--at",   at,
                                     "--out",  folder};
    args.insert(args.end(), extra.begin(), extra.end());
    EXPECT_EQ(runProgram(std::string(VELORIN_BIN_DIR) + "/velorin-capture", args, nullptr,
                         ProgramOutput::Discarded),
              0)
        << "velorin-capture --at " << at;
    std::map<int, Frame> frames;
    for (double t : times) {
        char name[64];
        // Must match the name the capture program writes: seven characters with leading zeros, so
        // 12.5 gives "/t012.500.png".
        std::snprintf(name, sizeof name, "/t%07.3f.png", t);
        const std::string path = folder + name;
        Frame frame;
        EXPECT_TRUE(readPngFile(path, frame.width, frame.height, frame.rgb)) << path;
        EXPECT_EQ(frame.width, width);
        EXPECT_EQ(frame.height, height);
        // Two times that round to the same millisecond share a key, and the later one replaces the
        // earlier.
        frames[FrameKey(t)] = frame;
    }
    return frames;
}

bool Black(const std::array<int, 3>& p) {
    // The limit is on the sum, so (2, 2, 2) is black and (7, 0, 0) is not.
    return p[0] + p[1] + p[2] <= 6;
}

bool Bright(const std::array<int, 3>& p) {
    return std::min({p[0], p[1], p[2]}) >= 200;
}

bool NearWhite(const std::array<int, 3>& p) {
    return std::min({p[0], p[1], p[2]}) >= 235;
}

int LitOutsideTheBand(const Frame& frame) {
    int lit = 0;
    for (int row = 0; row < frame.height; ++row) {
        if (row >= kBandTop && row < kBandEnd) {
            continue;
        }
        for (int x = 0; x < frame.width; ++x) {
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
            // A pixel counts once, by its most changed channel; a change of exactly 8 still counts
            // as equal.
            count += d > 8 ? 1 : 0;
        }
    }
    return static_cast<double>(count) / kBandPixels;
}

double BandBrightness(const Frame& frame) {
    double sum = 0.0;
    for (int row = kBandTop; row < kBandEnd; ++row) {
        for (int x = 0; x < kFrameWidth; ++x) {
            const auto p = frame.at(x, row);
            sum += p[0] + p[1] + p[2];
        }
    }
    return sum / (3.0 * kBandPixels);
}
