// Runs build/bin/velorin on an X display of its own (a private Xvfb server; cwd build/bin, a
// fresh TMPDIR), answers what comes before the show as a user would (Return on the message
// boxes, such as the one saying no full-screen mode is offered, Return on the setup dialog),
// waits until the main window shows presented frames, ends it with Escape, a close request or
// a termination signal, and checks the exit code and that no log or temporary file was left
// behind. Sound runs on SDL's dummy driver, or on its real ALSA driver with an ALSA
// configuration of the test's own. The program is killed whenever a test ends before it does.

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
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
// How long a show playing on a real sound device may take to end after Escape.
constexpr auto kQuickExitTimeout = std::chrono::seconds(5);
constexpr auto kPoll = std::chrono::milliseconds(100);
// Xvfb lists none of the show's full-screen modes: the dialog offers the desktop instead, and
// the show covers the private display's screen, here a 640 x 480 one, so that the show draws
// no more than in a window of the design's first size (the timings below hold on a busy
// machine).
constexpr const char* kScreen = "640x480";
constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 480;
// No box comes before the dialog...
constexpr int kBoxesWithSound = 0;
// ... but, when the sound module finds no device, the module's own message.
constexpr int kBoxesWithoutDevice = 1;

struct TerminationSignal {
    int number;
    const char* name;
};
// A device no one lists, whose hint ALSA computes with a configuration function, as ALSA's own
// configuration computes most of its values: evaluating one loads a library, which SDL's
// device-watching thread does while SDL audio stops.
constexpr const char* kAlsaComputedHint =
    "pcm.unlisted {\n"
    "    type null\n"
    "    hint { show { @func getenv vars [ VELORIN_UNSET_VARIABLE ] default \"off\" } }\n"
    "}\n";

constexpr TerminationSignal kTerminationSignals[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}};

class VelorinRunTest : public ProgramOnDisplayTest {
protected:
    VelorinRunTest() : ProgramOnDisplayTest("velorin_e2e_", kScreen) {}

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

    void TearDown() override {
        for (const fs::path& file : alsaConfigs_) {
            fs::remove(file);
        }
        ProgramOnDisplayTest::TearDown();
    }

    // Starts the program again for another round of the same test (arguments as for start).
    void restart(const ProgramProcess::Environment& environment = {},
                 const std::string& directory = VELORIN_BIN_DIR,
                 const std::string& program = "./velorin") {
        program_.kill();
        lastBox_ = Box{0, 0, 0};
        boxesAnswered_ = 0;
        dialogAccepted_ = false;
        start(environment, directory, program);
    }

    // An ALSA configuration file beside the temporary directory (which must stay empty) with
    // that text, and the environment that makes SDL use its ALSA driver with it alone.
    ProgramProcess::Environment alsaWith(const std::string& name, const std::string& text) {
        const fs::path file = tempDir_.string() + "." + name + ".conf";
        std::ofstream(file) << text;
        alsaConfigs_.push_back(file);
        return {{"SDL_AUDIODRIVER", "alsa"}, {"ALSA_CONFIG_PATH", file.string()}};
    }

    // Answers message boxes ("ERROR") with Return until the first "Velorin" window, the setup
    // dialog, is viewable; returns it, or 0.
    unsigned long waitForDialog() {
        const auto deadline = Clock::now() + kStartTimeout;
        while (Clock::now() < deadline && program_.running()) {
            if (!answerBox()) {
                if (const unsigned long dialog = x_->findViewable("Velorin")) {
                    return dialog;
                }
            }
            std::this_thread::sleep_for(kPoll);
        }
        return 0;
    }

    // The main window: the dialog accepted with Return (boxes answered on the way), then the
    // next "Velorin" window.
    unsigned long waitForMainWindow() {
        const unsigned long dialog = waitForDialog();
        if (dialog == 0) {
            return 0;
        }
        dialogAccepted_ = XWindows::pressKey(dialog, "Return");
        const auto deadline = Clock::now() + kStartTimeout;
        while (dialogAccepted_ && Clock::now() < deadline && program_.running()) {
            if (!answerBox()) {
                if (const unsigned long window = x_->findViewable("Velorin", dialog)) {
                    return window;
                }
            }
            std::this_thread::sleep_for(kPoll);
        }
        return 0;
    }

    // The main window once it is viewable and the show is playing in it (its pixels have
    // changed twice); its size is kept in width_ and height_.
    unsigned long waitForFrames() {
        const unsigned long window = waitForMainWindow();
        const auto deadline = Clock::now() + kStartTimeout;
        // The picture changes once when the loading screen appears, which then stays while the
        // scenes load; the second change is the show's.
        std::vector<uint32_t> last;
        int changes = 0;
        while (window != 0 && Clock::now() < deadline && program_.running()) {
            std::vector<uint32_t> now = x_->pixels(window, &width_, &height_);
            ++reads_;
            if (now.empty()) {
                ++emptyReads_;
                std::this_thread::sleep_for(kPoll);
                continue;
            }
            if (!last.empty() && now != last && ++changes == 2) {
                return window;
            }
            last = now;
            std::this_thread::sleep_for(kPoll);
        }
        return 0;
    }

    // Answers message boxes until the program ends, at most until the timeout.
    void answerBoxesUntilExit() {
        const auto deadline = Clock::now() + kStartTimeout;
        while (Clock::now() < deadline && program_.running()) {
            answerBox();
            std::this_thread::sleep_for(kPoll);
        }
    }

    void expectNothingLeftBehind() {
        for (const char* name : kLogFiles) {
            EXPECT_FALSE(fs::exists(fs::path(VELORIN_BIN_DIR) / name)) << name;
        }
        std::string left;
        for (const fs::directory_entry& entry : fs::directory_iterator(tempDir_)) {
            left += " " + entry.path().filename().string();
        }
        EXPECT_TRUE(left.empty()) << "temporary files left in " << tempDir_ << ":" << left;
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

    int boxesAnswered_ = 0;
    int width_ = 0;
    int height_ = 0;

private:
    // Return on a viewable message box, counting each box once. False when none is up. A box
    // is told from the one before by its window and its size: each box is a new X client,
    // which may get the window number of the last one, but the texts differ in length.
    bool answerBox() {
        const unsigned long box = x_->findViewable("ERROR");
        if (box == 0) {
            return false;
        }
        Box seenBox{box, 0, 0};
        x_->size(box, &seenBox.width, &seenBox.height);
        if (seenBox.window != lastBox_.window || seenBox.width != lastBox_.width ||
            seenBox.height != lastBox_.height) {
            ++boxesAnswered_;
            lastBox_ = seenBox;
        }
        XWindows::pressKey(box, "Return");
        return true;
    }

    struct Box {
        unsigned long window;
        int width;
        int height;
    };

    std::vector<fs::path> alsaConfigs_;
    Box lastBox_{0, 0, 0};
    bool dialogAccepted_ = false;
    int reads_ = 0;
    int emptyReads_ = 0;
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

TEST_F(VelorinRunTest, TerminationSignalEndsTheProgramWithExitCodeZeroAtEveryStage) {
    // The setup dialog ends as on Cancel; the main window appears with the loading screen and
    // the scenes load after it; the show ends as on a close request.
    struct Stage {
        const char* name;
        std::function<unsigned long()> reach;
    };
    const Stage stages[] = {{"setup dialog", [this] { return waitForDialog(); }},
                            {"loading", [this] { return waitForMainWindow(); }},
                            {"show", [this] { return waitForFrames(); }}};
    for (const Stage& stage : stages) {
        for (const TerminationSignal& signal : kTerminationSignals) {
            const std::string what = std::string(signal.name) + " in the " + stage.name;
            restart();
            ASSERT_NE(stage.reach(), 0u) << what << ": not reached; " << seen();
            ASSERT_TRUE(program_.signal(signal.number)) << what;
            EXPECT_EQ(program_.waitForExit(kExitTimeout), 0) << what << "; " << seen();
            expectNothingLeftBehind();
        }
    }
}

TEST_F(VelorinRunTest, StartedFromAnotherFolderTheProgramFindsItsPacksAndModules) {
    start({}, tempDir_.string(), (fs::path(VELORIN_BIN_DIR) / "velorin").string());
    const unsigned long window = waitForFrames();
    ASSERT_NE(window, 0u) << "no frames presented; " << seen();
    EXPECT_EQ(boxesAnswered_, kBoxesWithSound) << "no box";
    ASSERT_TRUE(XWindows::pressKey(window, "Escape"));
    EXPECT_EQ(program_.waitForExit(kExitTimeout), 0) << seen();
    expectNothingLeftBehind();
}

TEST_F(VelorinRunTest, StartupFailuresEndWithExitCodeOneAfterTheirMessage) {
    // No display: the dialog cannot be shown, and the layer says so.
    start({{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
    EXPECT_EQ(program_.waitForExit(kExitTimeout), 1) << seen();
    EXPECT_NE(program_.output().find("no display to show the dialog on"), std::string::npos)
        << seen();

    // No packs beside the program (a copy of it, with its modules and the layer library it
    // finds beside itself): the loading screen's
    // picture is missing, which the renderer's start-up reports in its boxes.
    const fs::path folder = tempDir_.string() + ".no-packs";
    fs::create_directories(folder);
    fs::copy_file(fs::path(VELORIN_BIN_DIR) / "velorin", folder / "velorin");
    for (const char* module : {"GLPort.dll", "AudioPort.dll", "libcorvane_win32.so"}) {
        fs::create_symlink(fs::path(VELORIN_BIN_DIR) / module, folder / module);
    }
    restart({}, folder.string(), (folder / "velorin").string());
    const unsigned long dialog = waitForDialog();
    ASSERT_NE(dialog, 0u) << seen();
    const int boxesBefore = boxesAnswered_;
    ASSERT_TRUE(XWindows::pressKey(dialog, "Return"));
    answerBoxesUntilExit();
    EXPECT_EQ(program_.waitForExit(kExitTimeout), 1) << seen();
    EXPECT_GE(boxesAnswered_ - boxesBefore, 1) << "the failure was shown; " << seen();
    fs::remove_all(folder);
    expectNothingLeftBehind();
}

TEST_F(VelorinRunTest, AlsaWithoutAnyDeviceFallsBackToNoSoundAndEndsOnEscape) {
    // The dialog reports that no sound device is available and forces "No Sound"; OK then
    // switches to the built-in no-sound system, which unloads the sound module.
    start(alsaWith("alsa-no-device", kAlsaComputedHint));
    const unsigned long window = waitForFrames();
    ASSERT_NE(window, 0u) << "no frames presented; " << seen();
    EXPECT_EQ(boxesAnswered_, kBoxesWithoutDevice) << seen();
    ASSERT_TRUE(XWindows::pressKey(window, "Escape"));
    EXPECT_EQ(program_.waitForExit(kExitTimeout), 0) << seen();
    expectNothingLeftBehind();
}

TEST_F(VelorinRunTest, AlsaNullDevicePlaysTheShowAndEscapeEndsItWithinSeconds) {
    // The dialog's choice covers the screen, where Xvfb, which has no display refresh, holds
    // each frame waiting for the display's refresh for about a second (Mesa's vblank_mode=0
    // turns the wait off): the time to end is the sound's, not the frame's.
    ProgramProcess::Environment environment =
        alsaWith("alsa-null", std::string("pcm.!default { type null }\n") + kAlsaComputedHint);
    environment.emplace_back("vblank_mode", "0");
    start(environment);
    const unsigned long window = waitForFrames();
    ASSERT_NE(window, 0u) << "no frames presented; " << seen();
    EXPECT_EQ(boxesAnswered_, kBoxesWithSound) << "the device was found; " << seen();
    ASSERT_TRUE(XWindows::pressKey(window, "Escape"));
    EXPECT_EQ(program_.waitForExit(kQuickExitTimeout), 0) << seen();
    expectNothingLeftBehind();
}

} // namespace
