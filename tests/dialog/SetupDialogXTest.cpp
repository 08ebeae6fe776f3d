// The setup dialog of build/bin/velorin on an X display of its own (a private Xvfb server,
// so windows of tests running at the same time cannot be mistaken for the program's): a
// screenshot (ImageMagick's import)
// shows every visible control's text and nothing where the hidden controls sit; Enter starts
// the show (the main window appears); Escape and the close box end the program with exit
// code 0 and no main window. Message boxes that come before the dialog are answered with
// Enter, as a user would.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ProgramOnDisplayTest.h"
#include "shell/DialogResource.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kDialogTimeout = std::chrono::seconds(30);
constexpr auto kExitTimeout = std::chrono::seconds(20);
constexpr auto kPoll = std::chrono::milliseconds(100);
// A pixel whose brightness differs this much from the dialog's background is ink.
constexpr int kInkDifference = 48;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    int brightness(int x, int y) const {
        const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
        return (rgb[at] * 3 + rgb[at + 1] * 6 + rgb[at + 2]) / 10;
    }
};

// A binary PPM (P6, maxval 255) as import writes it.
bool ReadPpm(const fs::path& path, Picture* picture) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> picture->width >> picture->height >> maxValue;
    in.get();
    if (!in || magic != "P6" || maxValue != 255 || picture->width <= 0 || picture->height <= 0) {
        return false;
    }
    picture->rgb.resize(static_cast<std::size_t>(picture->width) * picture->height * 3);
    in.read(reinterpret_cast<char*>(picture->rgb.data()),
            static_cast<std::streamsize>(picture->rgb.size()));
    return static_cast<std::size_t>(in.gcount()) == picture->rgb.size();
}

class SetupDialogXTest : public ProgramOnDisplayTest {
protected:
    SetupDialogXTest() : ProgramOnDisplayTest("velorin_dialog_") {}

    bool running() { return program_.running(); }

    static bool press(unsigned long window, const char* key) {
        return XWindows::pressKey(window, key);
    }

    // The dialog's window once it is shown; message boxes before it are answered with Enter.
    unsigned long waitForDialog() {
        const auto deadline = Clock::now() + kDialogTimeout;
        while (Clock::now() < deadline && running()) {
            if (const unsigned long box = x_->findViewable("ERROR")) {
                ++boxesAnswered_;
                press(box, "Return");
            } else if (const unsigned long dialog = x_->findViewable("Velorin")) {
                return dialog;
            }
            std::this_thread::sleep_for(kPoll);
        }
        return 0;
    }

    // The exit code once the program ends by itself, or -1 after the timeout. Any window
    // titled "Velorin" other than the dialog seen meanwhile counts as a main window.
    int waitForExit(unsigned long dialog) {
        const auto deadline = Clock::now() + kExitTimeout;
        while (Clock::now() < deadline && running()) {
            if (x_->findViewable("Velorin", dialog) != 0) {
                ++mainWindowsSeen_;
            }
            std::this_thread::sleep_for(kPoll);
        }
        return program_.waitForExit(std::chrono::milliseconds(0));
    }

    // A screenshot of the window once its drawing has settled (two equal shots in a row).
    Picture screenshot(unsigned long window, const fs::path& png) {
        Picture last;
        for (int attempt = 0; attempt < 20; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const fs::path ppm = tempDir_ / "dialog.ppm";
            const std::string command = "timeout -s KILL 10 import -window " +
                                        std::to_string(window) + " -depth 8 " + ppm.string();
            Picture now;
            if (std::system(command.c_str()) != 0 || !ReadPpm(ppm, &now)) {
                continue;
            }
            if (now.width == last.width && now.height == last.height && now.rgb == last.rgb) {
                // The picture to look at; the test itself checks the one read above.
                const std::string save = "timeout -s KILL 10 import -window " +
                                         std::to_string(window) + " " + png.string();
                if (std::system(save.c_str()) != 0) {
                    std::fprintf(stderr, "note: could not save %s\n", png.string().c_str());
                }
                return now;
            }
            last = now;
        }
        return Picture{};
    }

    int boxesAnswered_ = 0;
    int mainWindowsSeen_ = 0;
};

// The most common colour's brightness: the dialog's background.
int Background(const Picture& picture) {
    std::map<int, int> counts;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            ++counts[picture.brightness(x, y)];
        }
    }
    int best = 0;
    int bestCount = -1;
    for (const auto& entry : counts) {
        if (entry.second > bestCount) {
            best = entry.first;
            bestCount = entry.second;
        }
    }
    return best;
}

// Ink pixels inside a rectangle given in dialog units.
int InkIn(const Picture& picture, int background, double unitX, double unitY, int left, int top,
          int width, int height) {
    const int x0 = static_cast<int>(left * unitX);
    const int y0 = static_cast<int>(top * unitY);
    const int x1 = std::min(picture.width, static_cast<int>((left + width) * unitX));
    const int y1 = std::min(picture.height, static_cast<int>((top + height) * unitY));
    int ink = 0;
    for (int y = std::max(0, y0); y < y1; ++y) {
        for (int x = std::max(0, x0); x < x1; ++x) {
            ink += std::abs(picture.brightness(x, y) - background) > kInkDifference ? 1 : 0;
        }
    }
    return ink;
}

TEST_F(SetupDialogXTest, ScreenshotShowsTheVisibleControlsAndNoneOfTheHiddenOnes) {
    start();
    const unsigned long dialog = waitForDialog();
    ASSERT_NE(dialog, 0u) << "no dialog window";
    const fs::path png = fs::path(VELORIN_BIN_DIR).parent_path() / "tests" / "setup_dialog.png";
    const Picture picture = screenshot(dialog, png);
    ASSERT_GT(picture.width, 0) << "no settled screenshot";
    const Win32DialogTemplate& source = SetupDialogTemplate();
    // The client area is the dialog's size in dialog units; one unit is this many pixels.
    const double unitX = static_cast<double>(picture.width) / source.width;
    const double unitY = static_cast<double>(picture.height) / source.height;
    EXPECT_GT(unitX, 1.0);
    EXPECT_LT(unitX, 3.5);
    EXPECT_NEAR(unitY / unitX, 1.1, 0.45) << "dialog units are about as high as wide";
    const int background = Background(picture);
    for (const Win32DialogControl& control : source.controls) {
        const bool hidden = (control.style & WS_VISIBLE) == 0;
        const bool hasText = control.text != nullptr && control.text[0] != '\0';
        if (!hidden && !hasText) {
            continue;
        }
        // Text starts at the control's top left; a shown group box's title sits on its top
        // edge (its inside holds other controls), a hidden one must leave its whole box empty.
        const int height =
            control.kind == Win32ControlKind::GroupBox && !hidden ? 8 : control.height;
        const int ink =
            InkIn(picture, background, unitX, unitY, control.x, control.y, control.width, height);
        if (hidden) {
            EXPECT_EQ(ink, 0) << "hidden control drawn: " << control.text;
        } else {
            EXPECT_GT(ink, 10) << "no text for: " << control.text;
        }
    }
    // Nothing but the frame lines and controls: the margin left of the group boxes is empty.
    EXPECT_EQ(InkIn(picture, background, unitX, unitY, 0, 0, 5, source.height), 0);
    ASSERT_TRUE(press(dialog, "Escape"));
    EXPECT_EQ(waitForExit(dialog), 0);
}

TEST_F(SetupDialogXTest, EnterStartsTheShow) {
    start();
    const unsigned long dialog = waitForDialog();
    ASSERT_NE(dialog, 0u) << "no dialog window";
    ASSERT_TRUE(press(dialog, "Return"));
    unsigned long mainWindow = 0;
    const auto deadline = Clock::now() + kDialogTimeout;
    while (Clock::now() < deadline && running() && mainWindow == 0) {
        const unsigned long window = x_->findViewable("Velorin");
        if (window != 0 && window != dialog) {
            mainWindow = window;
        }
        std::this_thread::sleep_for(kPoll);
    }
    ASSERT_NE(mainWindow, 0u) << "no main window after Enter";
    EXPECT_TRUE(running());
}

TEST_F(SetupDialogXTest, EscapeAndTheCloseBoxEndTheProgramWithoutMainWindow) {
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Escape");
        mainWindowsSeen_ = 0;
        start();
        const unsigned long dialog = waitForDialog();
        ASSERT_NE(dialog, 0u) << "no dialog window";
        ASSERT_TRUE(closeBox ? x_->requestClose(dialog) : press(dialog, "Escape"));
        EXPECT_EQ(waitForExit(dialog), 0);
        EXPECT_EQ(mainWindowsSeen_, 0);
        EXPECT_TRUE(fs::is_empty(tempDir_));
    }
}

} // namespace
