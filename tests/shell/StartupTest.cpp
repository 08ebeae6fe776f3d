// WinMain's start-up failures on the null backend: each shows its messages in order, ends
// with exit code 1 (a failure, unlike the user's own end of the program) and still runs the
// whole shutdown (no window, class or shell object left).
// The setup dialog offers one display mode (640 x 480, 32 bits, 60 Hz) and a scripted user
// accepts it with Enter, so the program goes full screen. Sound runs on SDL's dummy driver,
// which always has a device, so the dialog adds no sound message of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "NullBackendTest.h"
#include "common/Log.h"
#include "platform/win32/Win32DialogTesting.h"
#include "shell/MainWindow.h"
#include "shell/RendererHost.h"
#include "shell/ShellValues.h"
#include "shell/SoundHost.h"

namespace {

constexpr const char* kAudioDriverVariable = "SDL_AUDIODRIVER";
constexpr int kStartupFailed = 1;

class StartupTest : public NullBackendTest {
protected:
    void SetUp() override {
        NullBackendTest::SetUp();
        if (const char* driver = std::getenv(kAudioDriverVariable)) {
            audioDriver_ = driver;
        }
        setenv(kAudioDriverVariable, "dummy", 1);
        Win32SetProgramDirectory(VELORIN_BIN_DIR);
        Win32SetNullDisplayModes({{640, 480, 32, 60}});
        Win32SetDialogScript(
            [this](Win32DialogModel& dialog) { dialogAccepted_ = dialog.pressEnter(); });
        LastErrorText = nullptr;
        windows_ = Win32WindowCount();
        classes_ = Win32ClassCount();
    }

    void TearDown() override {
        Win32SetDialogScript({});
        Win32SetNullDisplayModes({});
        if (audioDriver_) {
            setenv(kAudioDriverVariable, audioDriver_->c_str(), 1);
        } else {
            unsetenv(kAudioDriverVariable);
        }
        NullBackendTest::TearDown();
    }

    int runProgram() {
        const int exitCode =
            WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOW);
        EXPECT_EQ(Win32WindowCount(), windows_);
        EXPECT_EQ(Win32ClassCount(), classes_);
        EXPECT_EQ(MainWindow::current(), nullptr);
        EXPECT_EQ(RendererHost::current(), nullptr);
        EXPECT_EQ(SoundHost::current(), nullptr);
        EXPECT_EQ(Log::current(), nullptr);
        return exitCode;
    }

    int windows_ = 0;
    int classes_ = 0;
    bool dialogAccepted_ = false;

private:
    std::optional<std::string> audioDriver_;
};

TEST_F(StartupTest, WindowClassRegistrationFailure) {
    Win32SetFailure(Win32Failure::RegisterClass, true);
    EXPECT_EQ(runProgram(), kStartupFailed);
    EXPECT_TRUE(dialogAccepted_);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Could not register Main Window Class."});
}

TEST_F(StartupTest, WindowCreationFailure) {
    Win32SetFailure(Win32Failure::CreateWindow, true);
    EXPECT_EQ(runProgram(), kStartupFailed);
    EXPECT_TRUE(dialogAccepted_);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Could not create Main Window."});
}

TEST_F(StartupTest, RendererInitFailureShowsEmptyLastErrorThenTheModuleError) {
    // The null backend has no GL: the context cannot be created, after the switch to the
    // chosen mode, and the display is given back on the way out.
    EXPECT_EQ(runProgram(), kStartupFailed);
    EXPECT_TRUE(dialogAccepted_);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"", "Unknown renderer error has occured."}));
    for (const auto& box : boxes_) {
        EXPECT_EQ(box.second, "ERROR");
    }
    EXPECT_EQ(Win32Calls().changeDisplaySettingsWithMode, 1);
    EXPECT_EQ(Win32Calls().lastMode.dmPelsWidth, 640u);
    EXPECT_EQ(Win32Calls().lastMode.dmPelsHeight, 480u);
    EXPECT_GE(Win32Calls().changeDisplaySettingsRestore, 1);
}

TEST_F(StartupTest, DamagedRendererModuleEndsTheProgram) {
    useDamagedModule("GLPort.dll");
    EXPECT_EQ(runProgram(), kStartupFailed);
    EXPECT_FALSE(dialogAccepted_) << "the dialog ends while it fills, before the user answers";
    EXPECT_EQ(boxTexts(),
              std::vector<std::string>{"Could not load GLPort.dll library. File do not exist or is "
                                       "corrupted.\n Try choosing different renderer."});
}

} // namespace
