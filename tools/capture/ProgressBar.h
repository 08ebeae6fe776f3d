// A progress line on standard error with an estimate of the time left, redrawn at most four
// times a second; shown only for runs longer than a few seconds.
#pragma once

#include <chrono>
#include <cstddef>

class ProgressBar {
public:
    explicit ProgressBar(std::size_t total);
    // Call after each finished step.
    void step(std::size_t done);
    // Ends the line if one was drawn.
    void finish();

private:
    using Clock = std::chrono::steady_clock;
    std::size_t total_;
    Clock::time_point start_;
    Clock::time_point lastDraw_;
    bool drawn_ = false;
};
