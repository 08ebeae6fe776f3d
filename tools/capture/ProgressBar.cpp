/*
 * Decides at each finished step whether progress is due, and writes it. step estimates the time
 * left, then takes one of two paths: a terminal gets a bar limited by time since the last drawing,
 * other output gets a line limited by the tenths already written. drawBar records that a bar
 * exists, which finish needs to know whether a line is still open.
 */
#include "tools/capture/ProgressBar.h"

#include <unistd.h>

namespace {

constexpr double kQuietSeconds = 3.0;
constexpr double kRedrawSeconds = 0.25;
constexpr int kBarWidth = 30;
constexpr int kTenths = 10;

} // namespace

ProgressBar::ProgressBar(std::size_t total)
    : ProgressBar(total, stderr, isatty(STDERR_FILENO) == 1, kQuietSeconds) {}

ProgressBar::ProgressBar(std::size_t total, std::FILE* out, bool terminal, double quietSeconds)
    : total_(total), out_(out), terminal_(terminal), quietSeconds_(quietSeconds),
      start_(Clock::now()), lastDraw_(start_), firstStep_(start_) {}

void ProgressBar::step(std::size_t done) {
    const Clock::time_point now = Clock::now();
    // A zero total would divide by zero below, and done above total_ would make the unsigned
    // total_ - done wrap round.
    if (total_ == 0 || done > total_) {
        return;
    }
    if (!stepped_) {
        // The rate is measured from the first finished frame on: start-up is not a frame.
        stepped_ = true;
        firstStep_ = now;
        firstDone_ = done;
    }
    // If the first step came at done = 1 and done is 11 five seconds later, 10 frames took 0.5 s
    // each; with 100 still to draw, 50 s are left. The first step itself has no measurement and
    // shows 0:00.
    const std::size_t measured = done - firstDone_;
    const double perFrame = measured > 0 ? std::chrono::duration<double>(now - firstStep_).count() /
                                               static_cast<double>(measured)
                                         : 0.0;
    const double secondsLeft = perFrame * static_cast<double>(total_ - done);
    const bool quiet = std::chrono::duration<double>(now - start_).count() < quietSeconds_;
    if (terminal_) {
        const bool soon = std::chrono::duration<double>(now - lastDraw_).count() < kRedrawSeconds;
        // The quiet time only holds back the first drawing, and the last frame skips the redraw
        // limit so that a visible bar ends at 100%.
        if ((quiet && !drawn_) || (done < total_ && soon)) {
            return;
        }
        lastDraw_ = now;
        drawBar(done, secondsLeft);
        return;
    }
    // Integer division rounds down: 57 of 200 gives tenth 2. Tenths passed during the quiet time
    // are not written later.
    const int tenths = static_cast<int>(done * kTenths / total_);
    if (quiet || tenths <= tenthsWritten_) {
        return;
    }
    tenthsWritten_ = tenths;
    const long seconds = static_cast<long>(secondsLeft + 0.5);
    std::fprintf(out_, "rendering %3d%% %zu/%zu frames, %ld:%02ld left\n", tenths * kTenths, done,
                 total_, seconds / 60, seconds % 60);
    std::fflush(out_);
}

void ProgressBar::drawBar(std::size_t done, double secondsLeft) {
    drawn_ = true;
    const double fraction = static_cast<double>(done) / static_cast<double>(total_);
    const int filled = static_cast<int>(fraction * kBarWidth);
    char bar[kBarWidth + 1];
    for (int i = 0; i < kBarWidth; ++i) {
        bar[i] = i < filled ? '#' : '-';
    }
    bar[kBarWidth] = '\0';
    const long seconds = static_cast<long>(secondsLeft + 0.5);
    std::fprintf(out_, "\rrendering [%s] %3d%% %zu/%zu frames, %ld:%02ld left ", bar,
                 static_cast<int>(fraction * 100.0), done, total_, seconds / 60, seconds % 60);
    std::fflush(out_);
}

void ProgressBar::finish() {
    if (drawn_) {
        std::fputc('\n', out_);
        std::fflush(out_);
    }
}
