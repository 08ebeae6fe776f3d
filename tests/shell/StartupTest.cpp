// WinMain's start-up failures on the null backend: each shows its messages in order, ends
// with exit code 0 and still runs the whole shutdown (no window, class or shell object left).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NullBackendTest.h"
#include "common/Log.h"
#include "shell/MainWindow.h"
#include "shell/RendererHost.h"
#include "shell/ShellValues.h"
#include "shell/SoundHost.h"

namespace {

class StartupTest : public NullBackendTest {
protected:
    void SetUp() override {
        NullBackendTest::SetUp();
        Win32SetProgramDirectory(VELORIN_BIN_DIR);
        LastErrorText = nullptr;
        windows_ = Win32WindowCount();
        classes_ = Win32ClassCount();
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
};

TEST_F(StartupTest, WindowClassRegistrationFailure) {
    Win32SetFailure(Win32Failure::RegisterClass, true);
    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Could not register Main Window Class."});
}

TEST_F(StartupTest, WindowCreationFailure) {
    Win32SetFailure(Win32Failure::CreateWindow, true);
    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Could not create Main Window."});
}

TEST_F(StartupTest, RendererInitFailureShowsEmptyLastErrorThenTheModuleError) {
    // The null backend has no GL: the context cannot be created.
    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"", "Unknown renderer error has occured."}));
    for (const auto& box : boxes_) {
        EXPECT_EQ(box.second, "ERROR");
    }
    EXPECT_EQ(Win32Calls().changeDisplaySettingsWithMode, 0);
}

TEST_F(StartupTest, DamagedRendererModuleEndsTheProgram) {
    useDamagedModule("GLPort.dll");
    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(boxTexts(),
              std::vector<std::string>{"Could not load GLPort.dll library. File do not exist or is "
                                       "corrupted.\n Try choosing different renderer."});
}

} // namespace
