// The GTK view of the dialog layer in this process, on an X display: mouse clicks at the
// template's positions reach the right widgets, a check box click arrives as WM_COMMAND with
// code 0 and changes the model's check state, a control the procedure disables stops
// answering, and a click on OK ends the dialog with the procedure's EndDialog value.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "PrivateDisplay.h"
#include "XWindows.h"
#include "platform/win32/Win32Dialog.h"
#include "platform/win32/Win32Testing.h"

namespace {

constexpr int kResource = 501;
constexpr int kCheck = 30;
constexpr int kOther = 31;
constexpr short kWidth = 120;
constexpr short kHeight = 80;
constexpr DWORD kShown = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

struct Commands {
    std::vector<WPARAM> seen;
    UINT checkAtOk = BST_UNCHECKED;
};
Commands commands;

INT_PTR ClickProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        commands.seen.push_back(wParam);
        if (LOWORD(wParam) == kCheck) {
            // The other button goes dead as soon as the check box is clicked.
            EnableWindow(GetDlgItem(dialog, kOther), FALSE);
        } else if (LOWORD(wParam) == IDOK) {
            commands.checkAtOk = IsDlgButtonChecked(dialog, kCheck);
            EndDialog(dialog, 42);
        } else if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

Win32DialogTemplate ClickTemplate() {
    return Win32DialogTemplate{
        "Click Probe",
        "MS Sans Serif",
        8,
        kWidth,
        kHeight,
        DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION,
        {
            {kCheck, Win32ControlKind::CheckBox, "Check", 8, 8, 60, 10, kShown | BS_AUTOCHECKBOX},
            {kOther, Win32ControlKind::PushButton, "Other", 8, 30, 50, 14, kShown},
            {IDOK, Win32ControlKind::DefaultPushButton, "OK", 8, 58, 50, 14,
             kShown | BS_DEFPUSHBUTTON},
            {IDCANCEL, Win32ControlKind::PushButton, "Cancel", 62, 58, 50, 14, kShown},
        },
    };
}

// Clicks at a point given in dialog units of the window (its pixel size over the
// template's size in dialog units).
bool ClickAt(XWindows& x, unsigned long window, double unitsX, double unitsY) {
    int width = 0;
    int height = 0;
    if (x.pixels(window, &width, &height).empty()) {
        return false;
    }
    const int px = static_cast<int>(unitsX * width / kWidth);
    const int py = static_cast<int>(unitsY * height / kHeight);
    const std::string command = "timeout -s KILL 10 xdotool mousemove --window " +
                                std::to_string(window) + " " + std::to_string(px) + " " +
                                std::to_string(py) + " sleep 0.2 click 1 sleep 0.3";
    return std::system(command.c_str()) == 0;
}

TEST(DialogGtkXTest, MouseClicksReachTheControlsAtTheirTemplatePositions) {
    PrivateDisplay display;
    if (!display.ok()) {
        GTEST_SKIP() << "needs Xvfb";
    }
    Win32SelectBackend(Win32Backend::Sdl);
    HINSTANCE instance = GetModuleHandleA(nullptr);
    ASSERT_TRUE(Win32RegisterDialogTemplate(instance, kResource, ClickTemplate()));
    commands = Commands{};
    bool clicked = false;
    std::atomic<bool> ended{false};
    std::thread user([&clicked, &ended] {
        XWindows x;
        unsigned long window = 0;
        for (int i = 0; i < 100 && window == 0 && !ended; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            window = x.findViewable("Click Probe");
        }
        if (window != 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            clicked = ClickAt(x, window, 12, 13) && // the check box's indicator
                      ClickAt(x, window, 33, 37) && // "Other", disabled by then
                      ClickAt(x, window, 33, 65);   // "OK"
            if (x.findViewable("Click Probe") != 0) {
                XWindows::pressKey(window, "Escape");
            }
        }
        // A dialog nobody can end would keep the test waiting for ever: give up instead.
        for (int i = 0; i < 100 && !ended; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!ended) {
            std::fprintf(stderr, "the dialog did not end (window %s)\n",
                         window != 0 ? "found" : "never shown");
            std::_Exit(1);
        }
    });
    const INT_PTR result =
        DialogBoxParamA(instance, MAKEINTRESOURCEA(kResource), nullptr, ClickProc, 0);
    ended = true;
    user.join();
    EXPECT_TRUE(clicked);
    EXPECT_EQ(result, 42);
    EXPECT_EQ(commands.seen,
              (std::vector<WPARAM>{MAKEWPARAM(kCheck, BN_CLICKED), MAKEWPARAM(IDOK, BN_CLICKED)}));
    EXPECT_EQ(commands.checkAtOk, BST_CHECKED);
}

} // namespace
