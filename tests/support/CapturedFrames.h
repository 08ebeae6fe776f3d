// Frames of the show rendered by the capture tool (velorin-capture --size 640x480 --fps 31
// --at ...: the program's own start-up path on an offscreen context, virtual clock) and read
// back, with the measures the frame tests check them by. The letter-box band of the
// function-style scenes is rows 72 to 407 from the top.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;
constexpr int kBandTop = 72;
constexpr int kBandEnd = 408;

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // rows top to bottom

    std::array<int, 3> at(int x, int row) const {
        const uint8_t* p = &rgb[(static_cast<std::size_t>(row) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

// Runs velorin-capture for the music times (ascending) and reads the frames back, keyed by
// the time in milliseconds. Failures are reported as test failures.
std::map<int, Frame> CaptureFrames(const std::vector<double>& times);

// Every channel sum of at most 6.
bool Black(const std::array<int, 3>& p);
// Pixels outside the band that are not black.
int LitOutsideTheBand(const Frame& frame);
// The share of the band's pixels for which predicate holds.
template <typename Predicate> double BandShare(const Frame& frame, Predicate predicate) {
    int count = 0;
    for (int row = kBandTop; row < kBandEnd; ++row) {
        for (int x = 0; x < kFrameWidth; ++x) {
            count += predicate(frame.at(x, row)) ? 1 : 0;
        }
    }
    return static_cast<double>(count) / (kFrameWidth * (kBandEnd - kBandTop));
}
// The share of the band's pixels in which the two frames differ by more than 8 in a channel.
double BandDifference(const Frame& a, const Frame& b);
