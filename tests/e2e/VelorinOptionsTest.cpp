// Runs build/bin/velorin with start-up options on an X display of its own: --window and
// --fullscreen open the show without the setup dialog, at the asked size or covering the
// 1024 x 768 screen, and Escape ends it with exit code 0. A start that fails (a program folder
// without its packs) shows its "ERROR" boxes as GTK dialogs, which Return and Escape close.
// Damaged or odd packs end the start with exit code 1 after a box naming the pack and the entry
// (its text also on standard error), and nothing is left in TMPDIR. SIGHUP, two SIGTERMs 10 ms
// apart, and SIGTERM while a message box is open end the program within 2 s, leaving nothing.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ProgramOnDisplayTest.h"
#include "tests/support/ProgramFolder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kStartTimeout = std::chrono::seconds(60);
constexpr auto kExitTimeout = std::chrono::seconds(20);
constexpr auto kPoll = std::chrono::milliseconds(100);
// How long the program may take to end after a termination signal.
constexpr auto kPromptExit = std::chrono::seconds(2);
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

    // Answers every "ERROR" box with Return until the program ends; returns how many it met.
    int answerBoxesUntilExit() {
        int boxes = 0;
        unsigned long last = 0;
        const auto deadline = Clock::now() + kStartTimeout;
        while (Clock::now() < deadline && program_.running()) {
            const unsigned long box = x_->findViewable("ERROR");
            if (box != 0 && box != last) {
                ++boxes;
                last = box;
                XWindows::pressKey(box, "Return");
            }
            std::this_thread::sleep_for(kPoll);
        }
        return boxes;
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

struct DamagedStart {
    const char* name;
    const char* pack;
    PackFault fault;
    int entry;
    const char* text; // in the box, and on standard error
};

// Damaged data and odd files end the start with exit code 1 after the box that says what is
// wrong; a FIFO is refused without waiting for a writer.
TEST_F(VelorinOptionsTest, DamagedOrOddPacksEndTheStartWithExitCodeOne) {
    const DamagedStart cases[] = {
        {"data.zpk a FIFO", "data.zpk", PackFault::Fifo, -1,
         "velorin: data.zpk: the pack is not a regular file (a FIFO or socket)"},
        {"the 3D Studio scene cut", "data.zpk", PackFault::CutEntry, 32,
         "velorin: data.zpk: entry 32 (3D Studio scene) is damaged: its main chunk is cut short"},
        {"the hall model garbage", "data2.zpk", PackFault::GarbageEntry, 2,
         "velorin: data2.zpk: entry 2 (LightWave object) is damaged: "},
        {"data2.zpk missing", "data2.zpk", PackFault::Missing, -1,
         "velorin: data2.zpk: the pack cannot be read: No such file or directory"},
    };
    const ScratchDir programs("velorin_damaged");
    int round = 0;
    for (const DamagedStart& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = programs.path() / ("program" + std::to_string(++round));
        ASSERT_TRUE(makeProgramFolder(folder.string(), c.pack, c.fault, c.entry));
        program_.kill();
        start({}, folder.string(), "./velorin", {"--window", "--no-sound"});
        EXPECT_GE(answerBoxesUntilExit(), 1) << program_.output();
        EXPECT_EQ(program_.waitForExit(kExitTimeout), 1) << program_.output();
        EXPECT_NE(program_.output().find(c.text), std::string::npos) << program_.output();
        EXPECT_EQ(program_.output().find("Segmentation"), std::string::npos);
        EXPECT_TRUE(fs::is_empty(tempDir_)) << "left in TMPDIR";
    }
}

// A temporary folder that does not exist is named, with the system's reason, not taken for
// damaged data.
TEST_F(VelorinOptionsTest, MissingTemporaryFolderIsNamedWithTheReason) {
    const fs::path gone = tempDir_ / "gone";
    start({{"TMPDIR", gone.string()}}, VELORIN_BIN_DIR, "./velorin", {"--window", "--no-sound"});
    EXPECT_GE(answerBoxesUntilExit(), 1) << program_.output();
    EXPECT_EQ(program_.waitForExit(kExitTimeout), 1) << program_.output();
    EXPECT_NE(program_.output().find("velorin: cannot write a temporary file in " + gone.string() +
                                     ": No such file or directory"),
              std::string::npos)
        << program_.output();
    EXPECT_EQ(program_.output().find("orrupt"), std::string::npos) << program_.output();
    EXPECT_TRUE(fs::is_empty(tempDir_));
}

// SIGHUP ends the show like SIGTERM; a second SIGTERM 10 ms after the first does not cut the
// shutdown short. Both within 2 s, with nothing left in TMPDIR.
TEST_F(VelorinOptionsTest, SighupAndASecondSigtermEndTheShowWithinTwoSeconds) {
    struct Case {
        const char* name;
        std::vector<int> signals;
    } cases[] = {{"SIGHUP", {SIGHUP}}, {"two SIGTERMs", {SIGTERM, SIGTERM}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program_.kill();
        start({}, VELORIN_BIN_DIR, "./velorin", {"--window", "--no-sound"});
        ASSERT_NE(waitForFrames(), 0u) << program_.output();
        for (std::size_t i = 0; i < c.signals.size(); ++i) {
            if (i > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            program_.signal(c.signals[i]);
        }
        EXPECT_EQ(program_.waitForExit(kPromptExit), 0) << program_.output();
        EXPECT_TRUE(fs::is_empty(tempDir_)) << "left in TMPDIR";
    }
}

// A message box that is open when SIGTERM comes closes as its OK button would, and the program
// ends (the setup dialog after it ends as Cancel does): exit code 0 within 2 s.
TEST_F(VelorinOptionsTest, SigtermClosesAnOpenMessageBoxAndEndsTheProgram) {
    // Started without options from a folder without the sound module, the program says so
    // before the dialog.
    const ScratchDir programs("velorin_no_sound_module");
    const fs::path folder = programs.path() / "program";
    ASSERT_TRUE(makeProgramFolder(folder.string(), "data.zpk", PackFault::None));
    fs::remove(folder / "AudioPort.dll");
    start({}, folder.string(), "./velorin");
    const unsigned long box = waitForBox();
    ASSERT_NE(box, 0u) << program_.output();
    EXPECT_EQ(x_->classOf(box), "Velorin") << "the GTK message box";
    ASSERT_TRUE(program_.signal(SIGTERM));
    EXPECT_EQ(program_.waitForExit(kPromptExit), 0) << program_.output();
    EXPECT_TRUE(fs::is_empty(tempDir_)) << "left in TMPDIR";
}

} // namespace
