// Frames of the show rendered by the capture tool (build/bin/velorin-capture) at 640 x 480
// for frame tests, and the measures those tests take of them: the letter-box band of a
// function-style scene is rows 72 .. 407 from the top.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;
constexpr int kBandTop = 72;  // first row of the band
constexpr int kBandEnd = 408; // first row below it

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // rows top to bottom

    std::array<int, 3> at(int x, int row) const {
        const uint8_t* p = &rgb[(static_cast<std::size_t>(row) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

// Runs velorin-capture at 640 x 480, --fps 31, for the times (and the extra arguments, for
// instance a replay mode) and reads the frames back, keyed by time in milliseconds. Failures
// are reported as test failures; a frame that could not be read is empty.
std::map<int, Frame> CaptureFrames(const std::vector<double>& times,
                                   const std::vector<std::string>& extra = {});
// The key of a music time in the frame maps: milliseconds, rounded.
inline int FrameKey(double seconds) {
    return static_cast<int>(seconds * 1000.0 + 0.5);
}

// The same at another size and rate (the band measures below are for 640 x 480 frames).
std::map<int, Frame> CaptureFrames(const std::vector<double>& times, int width, int height, int fps,
                                   const std::vector<std::string>& extra);

bool Black(const std::array<int, 3>& p);
// Every channel at least 200 / at least 235.
bool Bright(const std::array<int, 3>& p);
bool NearWhite(const std::array<int, 3>& p);

// Pixels that are not black above and below the band.
int LitOutsideTheBand(const Frame& frame);
// Share of the band's pixels that satisfy the predicate (a function or a lambda).
template <typename Predicate> double BandShare(const Frame& frame, Predicate predicate) {
    int count = 0;
    for (int row = kBandTop; row < kBandEnd; ++row) {
        for (int x = 0; x < kFrameWidth; ++x) {
            count += predicate(frame.at(x, row)) ? 1 : 0;
        }
    }
    return static_cast<double>(count) / (kFrameWidth * (kBandEnd - kBandTop));
}
// Share of the band's pixels whose channels differ by more than 8 between the frames.
double BandDifference(const Frame& a, const Frame& b);
// Mean of all channels over the band (0 .. 255).
double BandBrightness(const Frame& frame);
