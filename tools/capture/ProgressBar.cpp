/*
 * Turns a growing count of finished frames into a progress display with an estimate of the time
 * left. The constructors all end in the one that takes written flags and a stream, which splits
 * the run into two tallies, output_ and replay_. step() reads the clock for stepAt(), which
 * charges the time passed to the tallies and then decides between drawBar(), a plain line and
 * silence. Both displays take their estimate from secondsLeft(), and finish() belongs after the
 * last step.
 */
#include "tools/capture/ProgressBar.h"

#include <unistd.h>

#include <algorithm>
#include <string>

namespace {

constexpr double kQuietSeconds = 3.0;
constexpr double kRedrawSeconds = 0.25;
constexpr int kBarWidth = 30;
constexpr int kTenths = 10;
constexpr std::size_t kFewestRecentFrames = 30;

// Rounds to the nearest second, so 89.6 reads 1:30. Minutes are not folded into hours: 3700
// seconds read 61:40.
std::string minutesAndSeconds(double seconds) {
    const long whole = static_cast<long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

} // namespace

// Keeps a running sum, so secondsPerFrame gets the time of the latest frames with one subtraction.
void ProgressBar::Kind::add(double seconds) {
    elapsed.push_back((elapsed.empty() ? 0.0 : elapsed.back()) + seconds);
}

double ProgressBar::Kind::secondsPerFrame() const {
    // The later half of the frames measured (at least the last few dozen): the first frames of
    // a scene can be slower than the rest, and that fades out of the rate.
    const std::size_t measured = elapsed.size();
    if (measured == 0) {
        return 0.0;
    }
    // With 100 frames measured this is 50, and the rate is (elapsed[99] - elapsed[49]) / 50. With
    // 40 the minimum of 30 applies and elapsed[9] is subtracted; with 10 all of them count and
    // nothing is subtracted.
    const std::size_t recent = std::min(measured, std::max(measured / 2, kFewestRecentFrames));
    const double before = recent < measured ? elapsed[measured - recent - 1] : 0.0;
    return (elapsed.back() - before) / static_cast<double>(recent);
}

ProgressBar::ProgressBar(std::size_t total) : ProgressBar(std::vector<bool>(total, true)) {}

ProgressBar::ProgressBar(const std::vector<bool>& written)
    : ProgressBar(written, stderr, isatty(STDERR_FILENO) == 1, kQuietSeconds) {}

ProgressBar::ProgressBar(std::size_t total, std::FILE* out, bool terminal, double quietSeconds)
    : ProgressBar(std::vector<bool>(total, true), out, terminal, quietSeconds) {}

ProgressBar::ProgressBar(const std::vector<bool>& written, std::FILE* out, bool terminal,
                         double quietSeconds)
    : written_(written), total_(written.size()), out_(out), terminal_(terminal),
      quietSeconds_(quietSeconds), start_(Clock::now()) {
    output_.total = static_cast<std::size_t>(std::count(written_.begin(), written_.end(), true));
    replay_.total = total_ - output_.total;
}

void ProgressBar::step(std::size_t done) {
    stepAt(done, std::chrono::duration<double>(Clock::now() - start_).count());
}

void ProgressBar::stepAt(std::size_t done, double seconds) {
    // A repeated count would divide by zero below, and one beyond the run would index past
    // written_. An empty run stops here too, before the divisions by total_.
    if (total_ == 0 || done > total_ || done <= lastDone_) {
        return;
    }
    // The first step only sets the starting mark. After step 1 at 2.0 s and step 3 at 2.4 s,
    // frames 1 and 2 (counted from 0) are charged 0.2 s each.
    if (stepped_) {
        // The time since the last step is shared out evenly over the frames finished since.
        const double each = (seconds - lastStepSeconds_) / static_cast<double>(done - lastDone_);
        for (std::size_t i = lastDone_; i < done; ++i) {
            (written_[i] ? output_ : replay_).add(each);
        }
    }
    // The rate is measured from the first finished frame on: start-up is not a frame.
    for (std::size_t i = lastDone_; i < done; ++i) {
        ++(written_[i] ? output_ : replay_).done;
    }
    stepped_ = true;
    lastStepSeconds_ = seconds;
    lastDone_ = done;

    const bool quiet = seconds < quietSeconds_;
    if (terminal_) {
        const bool soon = seconds - lastDrawSeconds_ < kRedrawSeconds;
        // The last frame passes the redraw limit, so a bar once shown ends at 100%. A run that
        // finishes within the quiet time draws no bar at all.
        if ((quiet && !drawn_) || (done < total_ && soon)) {
            return;
        }
        lastDrawSeconds_ = seconds;
        drawBar(done);
        return;
    }
    const int tenths = static_cast<int>(done * kTenths / total_);
    // 7 of 20 frames give 70 / 20 = 3 tenths. A step that jumps over several tenths writes one
    // line, and since the quiet time does not move tenthsWritten_, the first step after it reports
    // the tenth reached by then.
    if (quiet || tenths <= tenthsWritten_) {
        return;
    }
    tenthsWritten_ = tenths;
    std::fprintf(out_, "rendering %3d%% %s, %s left\n", tenths * kTenths, countsText().c_str(),
                 minutesAndSeconds(secondsLeft()).c_str());
    std::fflush(out_);
}

double ProgressBar::secondsLeft() const {
    // A kind not measured yet is taken to cost what the other one does.
    const double outputRate =
        !output_.elapsed.empty() ? output_.secondsPerFrame() : replay_.secondsPerFrame();
    const double replayRate =
        !replay_.elapsed.empty() ? replay_.secondsPerFrame() : output_.secondsPerFrame();
    // With 10 written frames left at 0.3 s and 20 replayed ones at 0.1 s, this gives 3 + 2 = 5
    // seconds.
    return outputRate * static_cast<double>(output_.total - output_.done) +
           replayRate * static_cast<double>(replay_.total - replay_.done);
}

std::string ProgressBar::countsText() const {
    std::string text =
        std::to_string(output_.done) + "/" + std::to_string(output_.total) + " frames";
    if (replay_.total > 0) {
        text += " (+" + std::to_string(replay_.done) + "/" + std::to_string(replay_.total) +
                " replayed)";
    }
    return text;
}

void ProgressBar::drawBar(std::size_t done) {
    drawn_ = true;
    const double fraction = static_cast<double>(done) / static_cast<double>(total_);
    // The cast cuts down, so at 99.9% 29 of the 30 marks are filled.
    const int filled = static_cast<int>(fraction * kBarWidth);
    char bar[kBarWidth + 1];
    for (int i = 0; i < kBarWidth; ++i) {
        bar[i] = i < filled ? '#' : '-';
    }
    bar[kBarWidth] = '\0';
    // The carriage return lets the next drawing overwrite this one; the line stays open until
    // finish() ends it.
    std::fprintf(out_, "\rrendering [%s] %3d%% %s, %s left ", bar,
                 static_cast<int>(fraction * 100.0), countsText().c_str(),
                 minutesAndSeconds(secondsLeft()).c_str());
    std::fflush(out_);
}

void ProgressBar::finish() {
    if (drawn_) {
        std::fputc('\n', out_);
        std::fflush(out_);
    }
}
