// The capture's progress: plain lines at every tenth where the output is not a terminal, a
// bar redrawn in place with carriage returns where it is, nothing during the quiet start.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/capture/ProgressBar.h"

namespace {

// The stream was last used for writing, and C requires a reposition before reading from it; rewind
// does that and also goes back to the first byte. The result is a copy, so it outlives the fclose
// in the caller.
std::string Written(std::FILE* file) {
    std::string text;
    std::rewind(file);
    char buffer[256];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, got);
    }
    return text;
}

std::size_t Count(const std::string& text, char c) {
    std::size_t n = 0;
    for (char each : text) {
        n += each == c ? 1 : 0;
    }
    return n;
}

TEST(ProgressBarTest, OffATerminalWritesTenPlainLines) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ProgressBar bar(1000, file, false, 0.0);
    // Every count is reported, but only 100, 200 and so on up to 1000 reach a new tenth, hence ten
    // lines. finish() must not add an eleventh after the 100% line.
    for (std::size_t done = 1; done <= 1000; ++done) {
        bar.step(done);
    }
    bar.finish();
    const std::string text = Written(file);
    std::fclose(file);
    EXPECT_EQ(Count(text, '\n'), 10u) << text;
    EXPECT_EQ(Count(text, '\r'), 0u);
    EXPECT_NE(text.find("rendering  10% 100/1000 frames"), std::string::npos) << text;
    EXPECT_NE(text.find("rendering 100% 1000/1000 frames, 0:00 left\n"), std::string::npos);
}

TEST(ProgressBarTest, OnATerminalRedrawsOneLineInPlace) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ProgressBar bar(50, file, true, 0.0);
    for (std::size_t done = 1; done <= 50; ++done) {
        bar.step(done);
    }
    bar.finish();
    const std::string text = Written(file);
    std::fclose(file);
    EXPECT_GE(Count(text, '\r'), 1u);
    // Redraws end in no newline; one is written at the end so that later output starts on a fresh
    // line.
    EXPECT_EQ(Count(text, '\n'), 1u) << "only the final line end";
    EXPECT_NE(text.find("100% 50/50 frames"), std::string::npos) << text;
}

TEST(ProgressBarTest, ShortRunsStayQuiet) {
    for (const bool terminal : {false, true}) {
        std::FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        // The loop ends long before the quiet time of 60 is over, so neither step() nor finish()
        // may write, with or without a terminal.
        ProgressBar bar(20, file, terminal, 60.0);
        for (std::size_t done = 1; done <= 20; ++done) {
            bar.step(done);
        }
        bar.finish();
        EXPECT_EQ(Written(file), "") << (terminal ? "terminal" : "log");
        std::fclose(file);
    }
}

// Written and replayed frames are counted apart: the frames asked for, and the replay beside.
TEST(ProgressBarTest, CountsWrittenFramesWithTheReplayApart) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    // Four replayed frames before each of five written ones.
    std::vector<bool> written;
    for (int i = 0; i < 25; ++i) {
        written.push_back(i % 5 == 4);
    }
    ProgressBar bar(written, file, false, 0.0);
    for (std::size_t done = 1; done <= written.size(); ++done) {
        bar.stepAt(done, 0.1 * static_cast<double>(done));
    }
    bar.finish();
    const std::string text = Written(file);
    std::fclose(file);
    EXPECT_NE(text.find("rendering  40% 2/5 frames (+8/20 replayed), 0:02 left\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("rendering 100% 5/5 frames (+20/20 replayed), 0:00 left\n"),
              std::string::npos)
        << text;
}

// The time left, from 20 % of the frames on, is within 25 % of the time the rest of the run
// takes, for runs whose written frames cost more than the replayed ones and whose first frames
// are slow.
struct TimedRun {
    const char* what;
    std::vector<bool> written;
    std::vector<double> seconds; // each frame's drawing time
};

TimedRun Interleaved() {
    // 100 replayed frames (4 ms) up to the first time asked for, then every other frame
    // written (40 ms with the read-back and the file).
    TimedRun run{"written every other frame after a replay", {}, {}};
    for (int i = 0; i < 700; ++i) {
        const bool written = i >= 100 && i % 2 == 1;
        run.written.push_back(written);
        run.seconds.push_back(written ? 0.040 : 0.004);
    }
    return run;
}

TimedRun SlowStart() {
    // The first frames of a scene set up what they draw (0.1 s each), the rest take 10 ms.
    TimedRun run{"slow first frames", {}, {}};
    for (int i = 0; i < 1000; ++i) {
        run.written.push_back(true);
        run.seconds.push_back(i < 10 ? 0.1 : 0.010);
    }
    return run;
}

TimedRun SpreadTimes() {
    // --at with times in three scenes: each scene replayed from its start (its first frames
    // six times slower), then the one frame written.
    TimedRun run{"three times, each scene replayed from its start", {}, {}};
    for (int target = 0; target < 3; ++target) {
        for (int i = 0; i < 400; ++i) {
            run.written.push_back(false);
            run.seconds.push_back(i < 3 ? 0.030 : 0.005);
        }
        run.written.push_back(true);
        run.seconds.push_back(0.050);
    }
    return run;
}

TEST(ProgressBarTest, TimeLeftIsWithinAQuarterFromTwentyPercentOn) {
    for (const TimedRun& run : {Interleaved(), SlowStart(), SpreadTimes()}) {
        SCOPED_TRACE(run.what);
        std::FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        ProgressBar bar(run.written, file, false, 0.0);
        const std::size_t total = run.written.size();
        std::vector<double> finished(total + 1, 0.0); // when frame n is finished
        const double startUp = 2.5;
        finished[0] = startUp;
        for (std::size_t n = 1; n <= total; ++n) {
            finished[n] = finished[n - 1] + run.seconds[n - 1];
        }
        double worst = 0.0;
        for (std::size_t done = 1; done <= total; ++done) {
            bar.stepAt(done, finished[done]);
            const double actual = finished[total] - finished[done];
            if (done * 5 < total || actual <= 0.0) {
                continue;
            }
            worst = std::max(worst, std::fabs(bar.secondsLeft() - actual) / actual);
        }
        EXPECT_LE(worst, 0.25);
        std::fclose(file);
    }
}

} // namespace
