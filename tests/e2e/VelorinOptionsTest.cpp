// Runs build/bin/velorin with start-up options on an X display of its own: --window and
// --fullscreen open the show without the setup dialog, at the asked size or covering the
// 1024 x 768 screen, and Escape ends it with exit code 0. A start that fails (a program folder
// without its packs) shows its "ERROR" boxes as GTK dialogs, which Return and Escape close.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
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
// The private display's screen.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

class VelorinOptionsTest : public ProgramOnDisplayTest {
protected:
    VelorinOptionsTest() : ProgramOnDisplayTest("velorin_options_") {}

    // The first "Velorin" window once its pixels have changed from what it first showed (the
    // show presents frames); 0 when none comes. A message box on the way fails the test.
    unsigned long waitForFrames() {
        const auto deadline = Clock::now() + kStartTimeout;
        std::vector<uint32_t> first;
        while (Clock::now() < deadline && program_.running()) {
            EXPECT_EQ(x_->findViewable("ERROR"), 0u) << program_.output();
            const unsigned long window = x_->findViewable("Velorin");
            if (window != 0) {
                const std::vector<uint32_t> now = x_->pixels(window, &width_, &height_);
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

    unsigned long waitForBox() {
        const auto deadline = Clock::now() + kStartTimeout;
        while (Clock::now() < deadline && program_.running()) {
            if (const unsigned long box = x_->findViewable("ERROR")) {
                return box;
            }
            std::this_thread::sleep_for(kPoll);
        }
        return 0;
    }

    int width_ = 0;
    int height_ = 0;
};

TEST_F(VelorinOptionsTest, WindowOptionOpensTheShowAtThatSizeWithoutTheDialog) {
    start({}, VELORIN_BIN_DIR, "./velorin", {"--window", "800x600", "--no-sound"});
    const unsigned long window = waitForFrames();
    ASSERT_NE(window, 0u) << program_.output();
    EXPECT_EQ(width_, 800);
    EXPECT_EQ(height_, 600);
    ASSERT_TRUE(XWindows::pressKey(window, "Escape"));
    EXPECT_EQ(program_.waitForExit(kExitTimeout), 0) << program_.output();
    EXPECT_TRUE(fs::is_empty(tempDir_));
}

TEST_F(VelorinOptionsTest, FullscreenOptionCoversTheDesktop) {
    start({}, VELORIN_BIN_DIR, "./velorin", {"--fullscreen", "--no-sound", "--no-vsync"});
    const unsigned long window = waitForFrames();
    ASSERT_NE(window, 0u) << program_.output();
    EXPECT_EQ(width_, kScreenWidth);
    EXPECT_EQ(height_, kScreenHeight);
    int x = -1;
    int y = -1;
    ASSERT_TRUE(x_->position(window, &x, &y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    ASSERT_TRUE(XWindows::pressKey(window, "Escape"));
    EXPECT_EQ(program_.waitForExit(kExitTimeout), 0) << program_.output();
}

TEST_F(VelorinOptionsTest, StartFailureBoxesAreGtkDialogsClosedByReturnAndEscape) {
    // The program and its modules without the packs beside them.
    const fs::path folder = tempDir_ / "program";
    fs::create_directories(folder);
    for (const char* name : {"velorin", "GLPort.dll", "AudioPort.dll", "libcorvane_win32.so"}) {
        fs::copy_file(fs::path(VELORIN_BIN_DIR) / name, folder / name);
    }
    ASSERT_TRUE(program_.start(folder.string(), "./velorin",
                               {{"TMPDIR", tempDir_.string()},
                                {"LIBGL_ALWAYS_SOFTWARE", "1"},
                                {"SDL_AUDIODRIVER", "dummy"}},
                               outputFile().string(), {"--window", "--no-sound"}));
    int boxes = 0;
    for (const char* key : {"Return", "Escape"}) {
        const unsigned long box = waitForBox();
        if (box == 0) {
            break;
        }
        ++boxes;
        EXPECT_EQ(x_->classOf(box), "Velorin") << "not a GTK dialog";
        ASSERT_TRUE(XWindows::pressKey(box, key));
        const auto deadline = Clock::now() + kExitTimeout;
        while (Clock::now() < deadline && x_->findViewable("ERROR") == box) {
            std::this_thread::sleep_for(kPoll);
        }
        EXPECT_NE(x_->findViewable("ERROR"), box) << key << " left the box open";
    }
    EXPECT_GE(boxes, 1);
    EXPECT_NE(program_.waitForExit(kExitTimeout), -1) << program_.output();
}

} // namespace
