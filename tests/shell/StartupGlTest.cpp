// WinMain's sound failures, which come after the renderer has started: on the offscreen
// backend (a real GL context, no display) with the real renderer module and stand-in sound
// modules that list a usable device, a sound start-up that fails and a music that cannot be
// loaded each show their messages and end the program with exit code 1. The setup dialog is
// answered by a scripted user with Enter (the offscreen display offers no full-screen mode).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/Win32DialogTesting.h"
#include "platform/win32/Win32Testing.h"

namespace {

constexpr const char* kNoFullScreenText =
    "Could not find Fullscreen Mode. Windowed mode will be used instead.";

class StartupGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        Win32SelectBackend(Win32Backend::Offscreen);
        Win32SetMessageBoxRecorder(
            [this](const std::string& text, const std::string&) { boxes_.push_back(text); });
        Win32SetDialogScript([](Win32DialogModel& dialog) { EXPECT_TRUE(dialog.pressEnter()); });
    }
    void TearDown() override {
        Win32SetDialogScript({});
        Win32SetMessageBoxRecorder({});
    }

    int runProgram(const std::string& moduleCase) {
        Win32SetProgramDirectory(std::string(VELORIN_TEST_MODULE_DIR) + "/" + moduleCase);
        return WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOW);
    }

    std::vector<std::string> boxes_;
};

TEST_F(StartupGlTest, SoundThatDoesNotStartEndsTheProgramAsAFailure) {
    EXPECT_EQ(runProgram("sound_init_fails"), 1);
    EXPECT_EQ(boxes_,
              (std::vector<std::string>{kNoFullScreenText, "test sound error",
                                        "Sound System initialization error. \nYou can "
                                        "run demo with NoSound option (not recommended)."}));
}

TEST_F(StartupGlTest, MusicThatCannotBeLoadedEndsTheProgramAsAFailure) {
    EXPECT_EQ(runProgram("music_fails"), 1);
    EXPECT_EQ(boxes_, (std::vector<std::string>{kNoFullScreenText, "test sound error"}));
}

} // namespace
