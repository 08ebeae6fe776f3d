/*
 * Measures how bin 1 of the spectrum of a piece of music moves over time, and how often and how
 * long it exceeds a threshold. binOneTrace slides a window over the mono samples and keeps one
 * magnitude per step; summarise then splits that trace into runs above the threshold. Both need
 * the same step, since run lengths are turned back into seconds with it.
 */
#include "tools/assetgen/BeatCheck.h"

#include "platform/bass/FftAnalyser.h"

#include <algorithm>
#include <cmath>

std::vector<float> binOneTrace(const std::vector<float>& mono, int rate, double from, double to,
                               double step) {
    FftAnalyser spectrum;
    std::vector<float> window(kSpectrumFftSize);
    std::vector<float> magnitudes(kSpectrumBins);
    std::vector<float> trace;
    for (int i = 0;; ++i) {
        const double t = from + i * step;
        if (t >= to) {
            break;
        }
        const long end = std::lround(t * rate);
        for (int n = 0; n < kSpectrumFftSize; ++n) {
            // At 44100 Hz and t = 0.01, end is 441 and the window starts at -583; positions
            // outside the music count as silence.
            const long index = end - kSpectrumFftSize + n;
            window[n] = (index >= 0 && index < static_cast<long>(mono.size())) ? mono[index] : 0.0f;
        }
        spectrum.compute(window.data(), magnitudes.data());
        trace.push_back(magnitudes[1]);
    }
    return trace;
}

BeatReport summarise(const std::vector<float>& trace, double step, float threshold) {
    BeatReport report;
    int run = 0;
    float runPeak = 0.0f;
    // One step past the end closes a run that lasts to the last value.
    for (size_t i = 0; i <= trace.size(); ++i) {
        const bool above = i < trace.size() && trace[i] > threshold;
        if (above) {
            if (run == 0) {
                ++report.crossings;
                runPeak = 0.0f;
            }
            ++run;
            runPeak = std::max(runPeak, trace[i]);
        } else if (run > 0) {
            report.longestAbove = std::max(report.longestAbove, run * step);
            report.lowestPeak = std::min(report.lowestPeak, runPeak);
            run = 0;
        }
        if (i < trace.size()) {
            report.peak = std::max(report.peak, trace[i]);
        }
    }
    return report;
}
