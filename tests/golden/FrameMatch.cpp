/*
 * Reduces two RGB frames to the share of pixels within a tolerance and the worst channel
 * difference, of which keepsGoldenRule judges only the share.
 */
#include "tests/golden/FrameMatch.h"

#include <algorithm>
#include <cstdlib>

FrameMatch matchFrames(const std::vector<uint8_t>& rgb, const std::vector<uint8_t>& golden,
                       int tolerance) {
    FrameMatch match;
    // This also keeps the golden index in range and the division below away from zero.
    if (rgb.empty() || rgb.size() != golden.size() || rgb.size() % 3 != 0) {
        match.largestDifference = 255;
        return match;
    }
    const std::size_t pixels = rgb.size() / 3;
    std::size_t within = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        int largest = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            largest = std::max(largest, std::abs(static_cast<int>(rgb[i * 3 + c]) -
                                                 static_cast<int>(golden[i * 3 + c])));
        }
        // The worst channel decides: differences 0, 1 and 3 at tolerance 2 put the pixel out.
        within += largest <= tolerance ? 1 : 0;
        match.largestDifference = std::max(match.largestDifference, largest);
    }
    match.shareWithin = static_cast<double>(within) / static_cast<double>(pixels);
    return match;
}

bool keepsGoldenRule(const FrameMatch& match) {
    return match.shareWithin >= kGoldenShare;
}
