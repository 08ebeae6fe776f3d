// The capture's progress: plain lines at every tenth where the output is not a terminal, a
// bar redrawn in place with carriage returns where it is, nothing during the quiet start.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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

} // namespace
