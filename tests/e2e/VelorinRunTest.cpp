// Runs build/bin/velorin on an X display of its own (a private Xvfb server; cwd build/bin, a
// fresh TMPDIR), answers what comes before the show as a user would (Return on the message
// box saying no full-screen mode is offered, Return on the setup dialog), waits until the
// main window shows presented frames, ends it with Escape or a close request, and checks the
// exit code and that no log or temporary file was left behind. The program is killed
// whenever a test ends before it does.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ProgramOnDisplayTest.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kStartTimeout = std::chrono::seconds(60);
constexpr auto kExitTimeout = std::chrono::seconds(20);
constexpr auto kPoll = std::chrono::milliseconds(100);
// Without a full-screen mode the show runs in a window of this size.
constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 480;

class VelorinRunTest : public ProgramOnDisplayTest {
protected:
    VelorinRunTest() : ProgramOnDisplayTest("velorin_e2e_") {}

    void SetUp() override {
        ProgramOnDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(fs::exists(fs::path(VELORIN_BIN_DIR) / "data2.zpk"));
        for (const char* name : kLogFiles) {
            fs::remove(fs::path(VELORIN_BIN_DIR) / name);
        }
    }

    // The main window: message boxes ("ERROR") are answered with Return, then the first
    // "Velorin" window, the setup dialog; the main window is the next "Velorin" window.
    unsigned long waitForMainWindow() {
        const auto deadline = Clock::now() + kStartTimeout;
        unsigned long dialog = 0;
        bool accepted = false;
        while (Clock::now() < deadline && program_.running()) {
            if (const unsigned long box = x_->findViewable("ERROR")) {
                if (box != lastBox_) {
                    ++boxesAnswered_;
                    lastBox_ = box;
                }
                XWindows::pressKey(box, "Return");
            } else if (dialog == 0) {
                dialog = x_->findViewable("Velorin");
            } else if (!accepted) {
                accepted = XWindows::pressKey(dialog, "Return");
                dialogAccepted_ = accepted;
            } else if (const unsigned long window = x_->findViewable("Velorin", dialog)) {
                return window;
            }
            std::this_thread::sleep_for(kPoll);
        }
        return 0;
    }

    // The main window once it is viewable and its pixels have changed from what it first
    // showed; its size is kept in width_ and height_.
    unsigned long waitForFrames() {
        const unsigned long window = waitForMainWindow();
        const auto deadline = Clock::now() + kStartTimeout;
        std::vector<uint32_t> first;
        while (window != 0 && Clock::now() < deadline && program_.running()) {
            std::vector<uint32_t> now = x_->pixels(window, &width_, &height_);
            ++reads_;
            if (now.empty()) {
                ++emptyReads_;
            }
            if (first.empty()) {
                first = now;
            } else if (!now.empty() && now != first) {
                return window;
            }
            std::this_thread::sleep_for(kPoll);
        }
        return 0;
    }

    void expectNothingLeftBehind() {
        for (const char* name : kLogFiles) {
            EXPECT_FALSE(fs::exists(fs::path(VELORIN_BIN_DIR) / name)) << name;
        }
        EXPECT_TRUE(fs::is_empty(tempDir_)) << "temporary files left in " << tempDir_;
    }

    static constexpr const char* kLogFiles[] = {"CVDebug.log", "GLPortDLL.log", "AudioPortDLL.log"};
    // What the waits saw and the program wrote, for failure messages.
    std::string seen() {
        return "message boxes answered " + std::to_string(boxesAnswered_) + ", dialog " +
               (dialogAccepted_ ? "accepted" : "not accepted") + ", window reads " +
               std::to_string(reads_) + ", unreadable " + std::to_string(emptyReads_) +
               ", program " + (program_.running() ? "running" : "ended") + "; output:\n" +
               program_.output();
    }

    unsigned long lastBox_ = 0;
    int boxesAnswered_ = 0;
    bool dialogAccepted_ = false;
    int reads_ = 0;
    int emptyReads_ = 0;
    int width_ = 0;
    int height_ = 0;
};

TEST_F(VelorinRunTest, EscapeEndsTheShowWithExitCodeZero) {
    start();
    const unsigned long window = waitForFrames();
    ASSERT_NE(window, 0u) << "no frames presented; " << seen();
    EXPECT_EQ(width_, kWindowWidth);
    EXPECT_EQ(height_, kWindowHeight);
    ASSERT_TRUE(XWindows::pressKey(window, "Escape"));
    EXPECT_EQ(program_.waitForExit(kExitTimeout), 0) << seen();
    expectNothingLeftBehind();
}

TEST_F(VelorinRunTest, CloseRequestEndsTheShowWithExitCodeZero) {
    start();
    const unsigned long window = waitForFrames();
    ASSERT_NE(window, 0u) << "no frames presented; " << seen();
    ASSERT_TRUE(x_->requestClose(window));
    EXPECT_EQ(program_.waitForExit(kExitTimeout), 0) << seen();
    expectNothingLeftBehind();
}

} // namespace
