#include "tools/capture/ProgressBar.h"

#include <cstdio>

namespace {

constexpr double kQuietSeconds = 3.0;
constexpr int kBarWidth = 30;

} // namespace

ProgressBar::ProgressBar(std::size_t total)
    : total_(total), start_(Clock::now()), lastDraw_(start_) {}

void ProgressBar::step(std::size_t done) {
    const Clock::time_point now = Clock::now();
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    if (total_ == 0 || (elapsed < kQuietSeconds && !drawn_) ||
        (done < total_ && std::chrono::duration<double>(now - lastDraw_).count() < 0.25)) {
        return;
    }
    lastDraw_ = now;
    drawn_ = true;
    const double fraction = static_cast<double>(done) / static_cast<double>(total_);
    const int filled = static_cast<int>(fraction * kBarWidth);
    char bar[kBarWidth + 1];
    for (int i = 0; i < kBarWidth; ++i) {
        bar[i] = i < filled ? '#' : '-';
    }
    bar[kBarWidth] = '\0';
    const double left = fraction > 0.0 ? elapsed * (1.0 - fraction) / fraction : 0.0;
    const long seconds = static_cast<long>(left + 0.5);
    std::fprintf(stderr, "\rrendering [%s] %3d%% %zu/%zu frames, %ld:%02ld left ", bar,
                 static_cast<int>(fraction * 100.0), done, total_, seconds / 60, seconds % 60);
    std::fflush(stderr);
}

void ProgressBar::finish() {
    if (drawn_) {
        std::fputc('\n', stderr);
    }
}
