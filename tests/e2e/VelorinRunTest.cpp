// Runs build/bin/velorin on the X display (cwd build/bin, a fresh TMPDIR), waits until its
// window shows presented frames, ends it with Escape or a close request, and checks the exit
// code and that no log or temporary file was left behind.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "XWindows.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kStartTimeout = std::chrono::seconds(60);
constexpr auto kExitTimeout = std::chrono::seconds(20);
constexpr auto kPoll = std::chrono::milliseconds(100);

class VelorinRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        }
        ASSERT_TRUE(x_.ok()) << "cannot open the X display";
        ASSERT_TRUE(fs::exists(fs::path(VELORIN_BIN_DIR) / "velorin"));
        ASSERT_TRUE(fs::exists(fs::path(VELORIN_BIN_DIR) / "data2.zpk"));
        const char* testName = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        tempDir_ = fs::path(::testing::TempDir()) / (std::string("velorin_e2e_") + testName);
        fs::remove_all(tempDir_);
        fs::create_directories(tempDir_);
        for (const char* name : kLogFiles) {
            fs::remove(fs::path(VELORIN_BIN_DIR) / name);
        }
    }

    void TearDown() override {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    void start() {
        pid_ = fork();
        ASSERT_GE(pid_, 0);
        if (pid_ == 0) {
            if (chdir(VELORIN_BIN_DIR) != 0) {
                _exit(127);
            }
            setenv("TMPDIR", tempDir_.c_str(), 1);
            setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            execl("./velorin", "velorin", static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    bool running() { return waitpid(pid_, &status_, WNOHANG) == 0; }

    // The window once it is viewable and its pixels have changed from what it first showed.
    unsigned long waitForFrames() {
        const auto deadline = Clock::now() + kStartTimeout;
        unsigned long window = 0;
        std::vector<uint32_t> first;
        while (Clock::now() < deadline && running()) {
            if (window == 0) {
                window = x_.findViewable("Velorin");
            }
            if (window != 0) {
                int width = 0;
                int height = 0;
                std::vector<uint32_t> now = x_.pixels(window, &width, &height);
                ++reads_;
                if (now.empty()) {
                    ++emptyReads_;
                }
                if (first.empty()) {
                    first = now;
                } else if (!now.empty() && now != first) {
                    return window;
                }
            }
            std::this_thread::sleep_for(kPoll);
        }
        return 0;
    }

    // The exit code, or -1 when the program did not end by itself in time.
    int waitForExit() {
        const auto deadline = Clock::now() + kExitTimeout;
        while (Clock::now() < deadline) {
            const pid_t done = waitpid(pid_, &status_, WNOHANG);
            if (done == pid_) {
                pid_ = 0;
                return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
            }
            std::this_thread::sleep_for(kPoll);
        }
        return -1;
    }

    void expectNothingLeftBehind() {
        for (const char* name : kLogFiles) {
            EXPECT_FALSE(fs::exists(fs::path(VELORIN_BIN_DIR) / name)) << name;
        }
        EXPECT_TRUE(fs::is_empty(tempDir_)) << "temporary files left in " << tempDir_;
    }

    static constexpr const char* kLogFiles[] = {"CVDebug.log", "GLPortDLL.log", "AudioPortDLL.log"};
    // What waitForFrames saw, for failure messages.
    std::string seen() const {
        return "window reads " + std::to_string(reads_) + ", unreadable " +
               std::to_string(emptyReads_);
    }

    XWindows x_;
    int reads_ = 0;
    int emptyReads_ = 0;
    fs::path tempDir_;
    pid_t pid_ = 0;
    int status_ = 0;
};

TEST_F(VelorinRunTest, EscapeEndsTheShowWithExitCodeZero) {
    start();
    const unsigned long window = waitForFrames();
    ASSERT_NE(window, 0u) << "no frames presented; " << seen();
    const std::string command =
        "xdotool windowfocus --sync " + std::to_string(window) + " key Escape";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(waitForExit(), 0);
    expectNothingLeftBehind();
}

TEST_F(VelorinRunTest, CloseRequestEndsTheShowWithExitCodeZero) {
    start();
    const unsigned long window = waitForFrames();
    ASSERT_NE(window, 0u) << "no frames presented; " << seen();
    ASSERT_TRUE(x_.requestClose(window));
    EXPECT_EQ(waitForExit(), 0);
    expectNothingLeftBehind();
}

} // namespace
