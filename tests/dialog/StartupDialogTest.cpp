// WinMain with the setup dialog on the null backend: the dialog comes first; Cancel, Escape
// and the close box end the program before any main window with exit code 0, a dialog that
// cannot be shown with exit code 1; OK goes on to create the main window with the
// choices made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/Win32DialogTesting.h"
#include "platform/win32/Win32Testing.h"
#include "shell/DialogResource.h"
#include "shell/MainWindow.h"

namespace {

class StartupDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Win32SelectBackend(Win32Backend::Null);
        Win32ClearFailures();
        Win32ResetCalls();
        Win32SetMessageBoxRecorder(
            [this](const std::string& text, const std::string&) { boxes_.push_back(text); });
        programDirectory_ = Win32ProgramDirectory();
        Win32SetProgramDirectory(std::string(VELORIN_DIALOG_MODULE_DIR) + "/full");
        Win32SetNullDisplayModes({{800, 600, 32, 60}});
        // A class registration that fails shows whether the main window was attempted.
        Win32SetFailure(Win32Failure::RegisterClass, true);
    }

    void TearDown() override {
        Win32SetDialogScript({});
        Win32SetMessageBoxRecorder({});
        Win32ClearFailures();
        Win32SetNullDisplayModes({});
        Win32SetProgramDirectory(programDirectory_);
    }

    int runProgram() {
        const int exitCode =
            WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOW);
        EXPECT_EQ(MainWindow::current(), nullptr);
        return exitCode;
    }

    std::vector<std::string> boxes_;
    std::string programDirectory_;
};

TEST_F(StartupDialogTest, CancelAndTheCloseBoxEndTheProgramBeforeTheMainWindowWithExitCodeZero) {
    struct Answer {
        const char* name;
        bool (*answer)(Win32DialogModel&);
    };
    for (const Answer& answer :
         {Answer{"Cancel", [](Win32DialogModel& dialog) { return dialog.click(IDCANCEL); }},
          Answer{"Escape", [](Win32DialogModel& dialog) { return dialog.pressEscape(); }},
          Answer{"close box", [](Win32DialogModel& dialog) { return dialog.requestClose(); }}}) {
        bool shown = false;
        Win32SetDialogScript([&shown, &answer](Win32DialogModel& dialog) {
            shown = true;
            EXPECT_STREQ(dialog.source().caption, "Velorin");
            EXPECT_TRUE(answer.answer(dialog)) << answer.name;
        });
        EXPECT_EQ(runProgram(), 0) << answer.name;
        EXPECT_TRUE(shown) << answer.name;
        EXPECT_TRUE(boxes_.empty()) << answer.name << ": no main window was attempted";
    }
}

TEST_F(StartupDialogTest, DialogThatCannotBeShownEndsTheProgramAsAFailure) {
    // No scripted user and no display: the dialog fails without running its procedure, after
    // the layer's "no display" line on standard error.
    EXPECT_EQ(runProgram(), 1);
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(StartupDialogTest, OkGoesOnToTheMainWindowWithTheChosenMode) {
    LONG width = 0;
    Win32SetDialogScript([&width](Win32DialogModel& dialog) {
        EXPECT_TRUE(dialog.click(kWindowedCheck));
        EXPECT_TRUE(dialog.pressEnter());
        width = MainWindow::current()->GetWidth();
    });
    EXPECT_EQ(runProgram(), 1) << "the main window's class could not be registered";
    EXPECT_EQ(width, 800);
    EXPECT_EQ(boxes_, std::vector<std::string>{"Could not register Main Window Class."});
}

} // namespace
