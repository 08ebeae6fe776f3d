// The generator's self-check of the music against what the show reads from it: bin 1 of the
// sound layer's spectrum (FftAnalyser.h) of the last 1024 mono samples, sampled every 10 ms.
#pragma once

#include <cstddef>
#include <vector>

struct BeatReport {
    int crossings = 0;         // times the value rose above the threshold
    double longestAbove = 0.0; // longest stretch above it, seconds
    float peak = 0.0f;         // largest value seen
    float lowestPeak = 1e9f;   // smallest of the per-crossing peaks
};

// Bin-1 values at times from, from + step, ... below to (seconds), for mono samples at rate.
std::vector<float> binOneTrace(const std::vector<float>& mono, int rate, double from, double to,
                               double step);

BeatReport summarise(const std::vector<float>& trace, double step, float threshold);
