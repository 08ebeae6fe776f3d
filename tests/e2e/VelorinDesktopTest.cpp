// The program as a user meets it on today's desktops, each test on an Xvfb screen of its own:
// 1280 x 1024 (5:4, whose only mode is the desktop's) and 1280 x 720 (16:9). The setup dialog
// comes without an "ERROR" box and offers the desktop full screen; the show is the 4:3
// picture between black bars; with options, a machine without a sound device plays without
// sound after one line; a size the screen cannot show is refused at once.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ProgramOnDisplayTest.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kStartTimeout = std::chrono::seconds(60);
constexpr auto kExitTimeout = std::chrono::seconds(20);
constexpr auto kPoll = std::chrono::milliseconds(100);

// An ALSA configuration without any device: SDL's ALSA driver finds nothing to open.
constexpr const char* kAlsaWithoutDevices = "pcm.unlisted {\n"
                                            "    type null\n"
                                            "    hint { show off }\n"
                                            "}\n";

// The StartupWMClass of the desktop entry the build installs.
std::string startupWmClass() {
    std::ifstream entry(std::string(VELORIN_SOURCE_DIR) + "/packaging/velorin.desktop");
    const std::string key = "StartupWMClass=";
    for (std::string line; std::getline(entry, line);) {
        if (line.rfind(key, 0) == 0) {
            return line.substr(key.size());
        }
    }
    return std::string();
}

struct Bars {
    int lit = 0;    // pixels of the bars that are not black
    int inside = 0; // pixels of the show area that are not black
};

// The window's pixels counted in the bars around the centred show area and inside it.
Bars countBars(const std::vector<uint32_t>& pixels, int width, int height, int areaX, int areaY,
               int areaWidth, int areaHeight) {
    Bars bars;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool lit = pixels[static_cast<std::size_t>(y) * width + x] != 0;
            const bool inside =
                x >= areaX && x < areaX + areaWidth && y >= areaY && y < areaY + areaHeight;
            (inside ? bars.inside : bars.lit) += lit ? 1 : 0;
        }
    }
    return bars;
}

class DesktopTest : public ProgramOnDisplayTest {
protected:
    DesktopTest(const char* screen, int width, int height)
        : ProgramOnDisplayTest("velorin_desktop_", screen), screenWidth_(width),
          screenHeight_(height) {}

    // The first viewable "Velorin" window other than except; an "ERROR" box on the way fails
    // the test. 0 when none comes.
    unsigned long waitForWindow(unsigned long except = 0) {
        const auto deadline = Clock::now() + kStartTimeout;
        while (Clock::now() < deadline && program_.running()) {
            if (x_->findViewable("ERROR") != 0) {
                ADD_FAILURE() << "an ERROR box came; " << program_.output();
                return 0;
            }
            if (const unsigned long window = x_->findViewable("Velorin", except)) {
                return window;
            }
            std::this_thread::sleep_for(kPoll);
        }
        return 0;
    }

    // Waits until the show window of the screen's size presents a frame with a picture in its
    // area; then the bars around the area must be black. False when no such frame comes.
    bool expectShowBetweenBars(unsigned long window, int areaX, int areaY, int areaWidth,
                               int areaHeight) {
        const auto deadline = Clock::now() + kStartTimeout;
        while (Clock::now() < deadline && program_.running()) {
            int width = 0;
            int height = 0;
            const std::vector<uint32_t> pixels = x_->pixels(window, &width, &height);
            if (!pixels.empty() && width == screenWidth_ && height == screenHeight_) {
                const Bars bars =
                    countBars(pixels, width, height, areaX, areaY, areaWidth, areaHeight);
                if (bars.inside > areaWidth * areaHeight / 20) {
                    EXPECT_EQ(bars.lit, 0) << "the bars around the 4:3 area are black";
                    return true;
                }
            }
            std::this_thread::sleep_for(kPoll);
        }
        return false;
    }

    void endWithEscape(unsigned long window) {
        ASSERT_TRUE(XWindows::pressKey(window, "Escape"));
        EXPECT_EQ(program_.waitForExit(kExitTimeout), 0) << program_.output();
        EXPECT_TRUE(fs::is_empty(tempDir_));
    }

    const int screenWidth_;
    const int screenHeight_;
};

class Desktop1280x1024Test : public DesktopTest {
protected:
    Desktop1280x1024Test() : DesktopTest("1280x1024", 1280, 1024) {}
};

class Desktop1280x720Test : public DesktopTest {
protected:
    Desktop1280x720Test() : DesktopTest("1280x720", 1280, 720) {}
};

TEST_F(Desktop1280x1024Test, DialogComesWithoutABoxAndItsFirstChoiceIsTheDesktopFullScreen) {
    start();
    const unsigned long dialog = waitForWindow();
    ASSERT_NE(dialog, 0u) << program_.output();
    // The dialog and the show carry the program's icon and the desktop entry's window class.
    const std::string entryClass = startupWmClass();
    EXPECT_FALSE(entryClass.empty());
    EXPECT_EQ(x_->classOf(dialog), entryClass);
    EXPECT_GT(x_->iconWidth(dialog), 0);
    // OK takes the first resolution entry, the desktop: the show covers the screen without a
    // mode change, its 1280 x 960 area between bars of 32 rows.
    ASSERT_TRUE(XWindows::pressKey(dialog, "Return"));
    const unsigned long show = waitForWindow(dialog);
    ASSERT_NE(show, 0u) << program_.output();
    int x = -1;
    int y = -1;
    ASSERT_TRUE(x_->position(show, &x, &y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(x_->classOf(show), entryClass);
    EXPECT_GT(x_->iconWidth(show), 0);
    EXPECT_TRUE(expectShowBetweenBars(show, 0, 32, 1280, 960)) << program_.output();
    endWithEscape(show);
    EXPECT_EQ(program_.output().find("ERROR"), std::string::npos) << program_.output();
}

TEST_F(Desktop1280x720Test, FullscreenIsTheFourByThreeShowBetweenBlackBars) {
    start({}, VELORIN_BIN_DIR, "./velorin", {"--fullscreen", "--no-sound"});
    const unsigned long show = waitForWindow();
    ASSERT_NE(show, 0u) << program_.output();
    EXPECT_TRUE(expectShowBetweenBars(show, 160, 0, 960, 720)) << program_.output();
    endWithEscape(show);
}

TEST_F(Desktop1280x720Test, WithoutASoundDeviceTheOptionsPlayWithoutSoundAfterOneLine) {
    const fs::path config = tempDir_.string() + ".alsa.conf";
    std::ofstream(config) << kAlsaWithoutDevices;
    start({{"SDL_AUDIODRIVER", "alsa"}, {"ALSA_CONFIG_PATH", config.string()}}, VELORIN_BIN_DIR,
          "./velorin", {"--window", "800x600"});
    const unsigned long show = waitForWindow();
    ASSERT_NE(show, 0u) << program_.output();
    // The window's picture changes from the loading screen: the show plays.
    const auto deadline = Clock::now() + kStartTimeout;
    std::vector<uint32_t> first;
    bool played = false;
    int width = 0;
    int height = 0;
    while (!played && Clock::now() < deadline && program_.running()) {
        const std::vector<uint32_t> now = x_->pixels(show, &width, &height);
        if (first.empty()) {
            first = now;
        }
        played = !now.empty() && now != first;
        std::this_thread::sleep_for(kPoll);
    }
    EXPECT_TRUE(played) << program_.output();
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    endWithEscape(show);
    fs::remove(config);
    EXPECT_EQ(program_.output(), "velorin: no sound device; playing without sound\n");
}

TEST_F(Desktop1280x720Test, SizesTheScreenCannotShowAreRefusedAtOnce) {
    struct Case {
        std::vector<std::string> arguments;
        const char* reason;
    };
    const Case cases[] = {
        {{"--window", "16384x16384"}, "velorin: a 16384x16384 window does not fit the 1280x720"},
        {{"--window=1281x600", "--no-sound"}, "does not fit the 1280x720 desktop"},
        {{"--window", "70000x600"}, "velorin: --window wants a size like 800x600"},
    };
    for (const Case& c : cases) {
        const auto started = Clock::now();
        start({}, VELORIN_BIN_DIR, "./velorin", c.arguments);
        EXPECT_EQ(program_.waitForExit(kExitTimeout), 2) << program_.output();
        EXPECT_LT(Clock::now() - started, std::chrono::seconds(5)) << c.arguments[0];
        const std::string output = program_.output();
        EXPECT_NE(output.find(c.reason), std::string::npos) << output;
        EXPECT_EQ(x_->findViewable("Velorin"), 0u) << "nothing was shown";
    }
    EXPECT_TRUE(fs::is_empty(tempDir_));
}

// Without any display the window cannot be made, and the message says why, on one line that
// starts with the program's name.
TEST(VelorinWithoutDisplay, CannotCreateTheWindowAndSaysWhy) {
    const ScratchDir scratch("velorin_no_display");
    const fs::path temp = scratch.path();
    std::string tmpdir = "TMPDIR=" + temp.string();
    std::string path =
        std::string("PATH=") + (std::getenv("PATH") != nullptr ? std::getenv("PATH") : "");
    std::string gl = "LIBGL_ALWAYS_SOFTWARE=1";
    std::string audio = "SDL_AUDIODRIVER=dummy";
    char* environment[] = {tmpdir.data(), path.data(), gl.data(), audio.data(), nullptr};
    std::string output;
    EXPECT_EQ(runProgramCollecting(std::string(VELORIN_BIN_DIR) + "/velorin",
                                   {"--window", "800x600", "--no-sound"}, environment, output),
              1);
    EXPECT_EQ(output, "velorin: Could not create Main Window. no X11 or Wayland display: DISPLAY "
                      "and WAYLAND_DISPLAY are unset\n");
    EXPECT_TRUE(fs::is_empty(temp));
}

} // namespace
