// The capture's progress on standard error, shown only for runs longer than a few seconds.
// On a terminal one bar is redrawn in place at most four times a second; anywhere else (a
// log, a pipe) a plain line is written at every tenth of the run, so a log holds ten lines.
// The time left is the measured time per frame of the frames drawn so far times the frames
// still to draw.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>

class ProgressBar {
public:
    // Writes to standard error, as a bar when it is a terminal.
    explicit ProgressBar(std::size_t total);
    // Writes to out, as a bar when terminal is set, after quietSeconds have passed.
    ProgressBar(std::size_t total, std::FILE* out, bool terminal, double quietSeconds);
    // Call after each finished step.
    void step(std::size_t done);
    // Ends the bar's line if one was drawn.
    void finish();

private:
    using Clock = std::chrono::steady_clock;
    void drawBar(std::size_t done, double secondsLeft);

    std::size_t total_;
    std::FILE* out_;
    bool terminal_;
    double quietSeconds_;
    Clock::time_point start_;
    Clock::time_point lastDraw_;
    Clock::time_point firstStep_;
    std::size_t firstDone_ = 0;
    bool stepped_ = false;
    int tenthsWritten_ = 0;
    bool drawn_ = false;
};
