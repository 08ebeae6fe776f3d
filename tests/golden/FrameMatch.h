// How closely a rendered frame matches its golden picture, and the tolerance the golden-frame
// test holds every frame to: each channel within 2 of the golden value on at least 99.9 % of
// the pixels.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kGoldenTolerance = 2;
constexpr double kGoldenShare = 0.999;

struct FrameMatch {
    double shareWithin = 0.0;  // pixels whose channels all lie within the tolerance, 0 .. 1
    int largestDifference = 0; // over all channels of all pixels
};

// Compares two RGB frames of the same size (3 bytes a pixel). Frames of different sizes, or
// empty ones, match nowhere: share 0 and difference 255.
FrameMatch matchFrames(const std::vector<uint8_t>& rgb, const std::vector<uint8_t>& golden,
                       int tolerance);

// True when the match keeps the golden-frame rule.
bool keepsGoldenRule(const FrameMatch& match);
