// The capture's progress on standard error, shown only for runs longer than a few seconds.
// On a terminal one bar is redrawn in place at most four times a second; anywhere else (a
// log, a pipe) a plain line is written at every tenth of the run, so a log holds ten lines.
// It counts the frames the user asked for (the frames written) and, apart from them, the
// frames only replayed on the way. The time left is the frames of each kind still to come
// times the recent time per frame of that kind (a written frame is also read back and stored,
// a replayed one only drawn): the later half of the frames measured, from the first finished
// frame on (start-up is not a frame), so slow first frames fade out of it. The show's scenes
// differ up to tenfold in cost, which no rate of the past foretells.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

class ProgressBar {
public:
    // Writes to standard error, as a bar when it is a terminal; every frame is written.
    explicit ProgressBar(std::size_t total);
    // The frames of the run in order: true for a frame written, false for one replayed.
    explicit ProgressBar(const std::vector<bool>& written);
    // Writes to out, as a bar when terminal is set, after quietSeconds have passed.
    ProgressBar(std::size_t total, std::FILE* out, bool terminal, double quietSeconds);
    ProgressBar(const std::vector<bool>& written, std::FILE* out, bool terminal,
                double quietSeconds);
    // Call after each finished step: done frames of the run are finished.
    void step(std::size_t done);
    // The same, seconds after the bar was made (the clock step() reads).
    void stepAt(std::size_t done, double seconds);
    // Ends the bar's line if one was drawn.
    void finish();
    // The estimate of the seconds the frames still to come take (0 before any was measured).
    double secondsLeft() const;

private:
    using Clock = std::chrono::steady_clock;
    struct Kind {
        std::size_t total = 0;
        std::size_t done = 0;
        std::vector<double> elapsed; // seconds of the frames measured, summed up frame by frame
        void add(double seconds);
        double secondsPerFrame() const; // 0 until one was measured
    };
    void drawBar(std::size_t done);
    std::string countsText() const;

    std::vector<bool> written_;
    std::size_t total_;
    std::FILE* out_;
    bool terminal_;
    double quietSeconds_;
    Clock::time_point start_;
    double lastDrawSeconds_ = 0.0;
    double lastStepSeconds_ = 0.0;
    std::size_t lastDone_ = 0;
    bool stepped_ = false;
    Kind output_;
    Kind replay_;
    int tenthsWritten_ = 0;
    bool drawn_ = false;
};
