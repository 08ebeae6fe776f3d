// The dialog layer on its own: templates, the messages a dialog procedure receives, the
// control messages, user actions on hidden and disabled controls, and clean failure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/Win32DialogTesting.h"
#include "platform/win32/Win32Testing.h"

namespace {

// Runs modal dialogs without a display, with a script in the place of the user. A test hands its
// script to run, which installs it and opens the dialog; the script's clicks and keys reach
// ProbeProc as messages. ProbeProc logs them in seen and ends the dialog with a value that tells
// the way out: 7 for OK, 3 for Cancel, 5 for a close it handles itself. The tests then compare
// that value, the log and the window count. The log and handleClose are globals shared with the
// procedure, so SetUp resets them before each test.
constexpr int kResource = 77;
constexpr int kList = 10;
constexpr int kCheck = 11;
constexpr int kHidden = 12;
constexpr int kDisabled = 13;
constexpr int kRadioA = 20;
constexpr int kRadioB = 21;
constexpr int kRadioC = 22; // starts a group of its own
constexpr DWORD kShown = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

// Handles in wParam and lParam are kept as plain numbers, which can still be compared once the
// dialog is destroyed.
struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// What the probe procedure saw, and whether it handles WM_CLOSE itself.
std::vector<Seen> seen;
bool handleClose = true;

// Every message is logged before it is handled, so the log also holds those answered with FALSE.
INT_PTR ProbeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    seen.push_back({message, wParam, lParam});
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wParam) == IDOK ? 7 : 3);
        }
        return TRUE;
    case WM_CLOSE:
        if (handleClose) {
            EndDialog(dialog, 5);
        }
        // FALSE hands the close back to the dialog layer, which then sends a Cancel command; the
        // dialog ends with 3 instead of 5.
        return handleClose ? TRUE : FALSE;
    default:
        return FALSE;
    }
}

// The order of the controls matters. The list is the first one that is both visible and a tab
// stop, so WM_INITDIALOG must name it. WS_GROUP on A opens a radio group that B joins, and
// WS_GROUP on C opens the next. The hidden box differs from the others by lacking WS_VISIBLE.
Win32DialogTemplate ProbeTemplate() {
    return Win32DialogTemplate{
        "Probe",
        "MS Sans Serif",
        8,
        100,
        80,
        DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION,
        {
            {IDC_STATIC, Win32ControlKind::Label, "Label:", 4, 4, 30, 8, WS_CHILD | WS_VISIBLE},
            {kList, Win32ControlKind::DropDownList, nullptr, 4, 14, 60, 40,
             kShown | CBS_DROPDOWNLIST},
            {kCheck, Win32ControlKind::CheckBox, "Check", 4, 30, 40, 10, kShown | BS_AUTOCHECKBOX},
            {kHidden, Win32ControlKind::CheckBox, "Hidden", 4, 42, 40, 10,
             WS_CHILD | BS_AUTOCHECKBOX},
            {kDisabled, Win32ControlKind::PushButton, "Off", 50, 42, 40, 10, kShown | WS_DISABLED},
            {IDOK, Win32ControlKind::DefaultPushButton, "OK", 4, 60, 40, 14,
             kShown | BS_DEFPUSHBUTTON},
            {IDCANCEL, Win32ControlKind::PushButton, "Cancel", 50, 60, 40, 14, kShown},
            {kRadioA, Win32ControlKind::RadioButton, "A", 70, 4, 20, 10,
             kShown | WS_GROUP | BS_AUTORADIOBUTTON},
            {kRadioB, Win32ControlKind::RadioButton, "B", 70, 14, 20, 10,
             kShown | BS_AUTORADIOBUTTON},
            {kRadioC, Win32ControlKind::RadioButton, "C", 70, 24, 20, 10,
             kShown | WS_GROUP | BS_AUTORADIOBUTTON},
        },
    };
}

class DialogModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Win32SelectBackend(Win32Backend::Null);
        seen.clear();
        handleClose = true;
        ASSERT_TRUE(Win32RegisterDialogTemplate(instance_, kResource, ProbeTemplate()));
        // Taken before any dialog opens, as the baseline that shows whether a test left windows
        // behind.
        windows_ = Win32WindowCount();
    }

    // The script is kept by the dialog layer and not by the fixture, so it is emptied here to keep
    // it from reaching the next test.
    void TearDown() override { Win32SetDialogScript({}); }

    // The parameter arrives in the procedure as the lParam of WM_INITDIALOG. The result is the
    // EndDialog value, or -1 if the dialog could not run or the script left it open.
    INT_PTR run(const Win32DialogScript& script, LPARAM parameter = 0) {
        Win32SetDialogScript(script);
        return DialogBoxParamA(instance_, MAKEINTRESOURCEA(kResource), nullptr, ProbeProc,
                               parameter);
    }

    std::vector<UINT> messages() const {
        std::vector<UINT> kinds;
        for (const Seen& message : seen) {
            kinds.push_back(message.message);
        }
        return kinds;
    }

    HINSTANCE instance_ = GetModuleHandleA(nullptr);
    int windows_ = 0;
};

TEST_F(DialogModelTest, MissingTemplateProcedureOrDisplayFailsWithMinusOne) {
    // With a script in place a missing display cannot be the cause, so each of the next four calls
    // fails for the one argument it gets wrong: an unregistered number, no module, a name instead
    // of a number, no procedure.
    Win32SetDialogScript([](Win32DialogModel& dialog) { dialog.pressEnter(); });
    EXPECT_EQ(DialogBoxParamA(instance_, MAKEINTRESOURCEA(kResource + 1), nullptr, ProbeProc, 0),
              -1);
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kResource), nullptr, ProbeProc, 0), -1);
    EXPECT_EQ(DialogBoxParamA(instance_, "Probe", nullptr, ProbeProc, 0), -1);
    EXPECT_EQ(DialogBoxParamA(instance_, MAKEINTRESOURCEA(kResource), nullptr, nullptr, 0), -1);
    Win32SetDialogScript({}); // the null backend has no display for the GTK view
    EXPECT_EQ(DialogBoxParamA(instance_, MAKEINTRESOURCEA(kResource), nullptr, ProbeProc, 0), -1);
    // None of the failures got as far as calling the procedure.
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(Win32RegisterDialogTemplate(instance_, 0, ProbeTemplate()));
}

TEST_F(DialogModelTest, ProcedureGetsInitCommandsCloseAndDestroy) {
    HWND dialogWindow = nullptr;
    HWND check = nullptr;
    HWND list = nullptr;
    const INT_PTR result = run(
        [&](Win32DialogModel& dialog) {
            // The handles are saved outside the script because the checks after the dialog's end
            // need them.
            dialogWindow = dialog.dialog();
            check = GetDlgItem(dialogWindow, kCheck);
            list = GetDlgItem(dialogWindow, kList);
            EXPECT_TRUE(dialog.click(kCheck));
            EXPECT_EQ(IsDlgButtonChecked(dialogWindow, kCheck), BST_CHECKED);
            // The answer is the index of the new entry, 0 in an empty list.
            EXPECT_EQ(SendDlgItemMessageA(dialogWindow, kList, CB_ADDSTRING, 0,
                                          reinterpret_cast<LPARAM>("one")),
                      0);
            EXPECT_TRUE(dialog.select(kList, 0));
            EXPECT_FALSE(dialog.select(kList, 1)) << "no such entry";
            // ProbeProc handles this close and ends the dialog with 5, so the Enter that follows
            // has nothing to act on.
            EXPECT_TRUE(dialog.requestClose());
            EXPECT_FALSE(dialog.pressEnter()) << "the dialog has ended";
        },
        1234);
    EXPECT_EQ(result, 5);
    // The two commands are the check box click and the one valid selection. Adding the string and
    // the refused selection send the procedure nothing.
    EXPECT_EQ(messages(),
              (std::vector<UINT>{WM_INITDIALOG, WM_COMMAND, WM_COMMAND, WM_CLOSE, WM_DESTROY}));
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].lParam, 1234);
    EXPECT_EQ(seen[0].wParam, reinterpret_cast<WPARAM>(list)) << "first shown tab stop";
    EXPECT_EQ(seen[1].wParam, MAKEWPARAM(kCheck, BN_CLICKED));
    EXPECT_EQ(HIWORD(seen[1].wParam), 0) << "a check box click is code 0";
    EXPECT_EQ(seen[1].lParam, reinterpret_cast<LPARAM>(check));
    EXPECT_EQ(seen[2].wParam, MAKEWPARAM(kList, CBN_SELCHANGE));
    EXPECT_EQ(GetDlgItem(dialogWindow, kCheck), nullptr) << "controls go with the dialog";
    // A handle to a destroyed dialog is refused with FALSE.
    EXPECT_EQ(EndDialog(dialogWindow, 1), FALSE);
    EXPECT_EQ(Win32WindowCount(), windows_);
}

TEST_F(DialogModelTest, EnterEscapeAndUnhandledCloseReachTheButtons) {
    struct Case {
        const char* name;
        bool handlesClose;
        std::function<bool(Win32DialogModel&)> act;
        INT_PTR result;
        WPARAM command;
    };
    // Enter gives OK's 7 and Escape gives Cancel's 3. The unhandled close must also give 3, by way
    // of the Cancel command.
    const Case cases[] = {
        {"Enter", true, [](Win32DialogModel& d) { return d.pressEnter(); }, 7,
         MAKEWPARAM(IDOK, BN_CLICKED)},
        {"Escape", true, [](Win32DialogModel& d) { return d.pressEscape(); }, 3,
         MAKEWPARAM(IDCANCEL, BN_CLICKED)},
        {"close, not handled", false, [](Win32DialogModel& d) { return d.requestClose(); }, 3,
         MAKEWPARAM(IDCANCEL, BN_CLICKED)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        // Set before run, since the procedure reads it while the dialog is open.
        handleClose = c.handlesClose;
        EXPECT_EQ(run([&c](Win32DialogModel& dialog) { EXPECT_TRUE(c.act(dialog)); }), c.result);
        // The log is searched and not compared whole, because the close case holds a WM_CLOSE that
        // the key cases lack.
        bool commanded = false;
        for (const Seen& message : seen) {
            commanded = commanded || (message.message == WM_COMMAND && message.wParam == c.command);
        }
        EXPECT_TRUE(commanded);
    }
}

TEST_F(DialogModelTest, ControlMessagesKeepListsChecksAndEnabledStates) {
    EXPECT_EQ(
        run([](Win32DialogModel& dialog) {
            HWND d = dialog.dialog();
            HWND list = GetDlgItem(d, kList);
            EXPECT_EQ(SendMessageA(list, CB_GETCURSEL, 0, 0), CB_ERR);
            for (const char* text : {"a", "b", "c"}) {
                SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
            }
            // A null text is refused and adds no entry, so the count below stays 3.
            EXPECT_EQ(SendMessageA(list, CB_ADDSTRING, 0, 0), CB_ERR);
            EXPECT_EQ(SendMessageA(list, CB_GETCOUNT, 0, 0), 3);
            EXPECT_EQ(SendMessageA(list, CB_SETCURSEL, 2, 0), 2);
            EXPECT_EQ(SendMessageA(list, CB_GETCURSEL, 0, 0), 2);
            // With three entries the valid indexes are 0 to 2. Index 3 returns CB_ERR and also
            // drops the selection of entry 2, while the entries themselves remain.
            EXPECT_EQ(SendMessageA(list, CB_SETCURSEL, 3, 0), CB_ERR);
            EXPECT_EQ(SendMessageA(list, CB_GETCURSEL, 0, 0), CB_ERR) << "cleared";
            EXPECT_EQ(dialog.control(kList)->items, (std::vector<std::string>{"a", "b", "c"}));

            // A hidden control exists and keeps its state, but no user reaches it.
            ASSERT_NE(GetDlgItem(d, kHidden), nullptr);
            EXPECT_FALSE(dialog.control(kHidden)->visible);
            EXPECT_TRUE(CheckDlgButton(d, kHidden, BST_CHECKED));
            EXPECT_EQ(IsDlgButtonChecked(d, kHidden), BST_CHECKED);
            EXPECT_FALSE(dialog.click(kHidden));
            EXPECT_EQ(IsDlgButtonChecked(d, kHidden), BST_CHECKED);

            // Disabled controls refuse the user until enabled; EnableWindow answers
            // whether the control was disabled.
            EXPECT_FALSE(dialog.click(kDisabled));
            EXPECT_EQ(EnableWindow(GetDlgItem(d, kDisabled), TRUE), TRUE);
            // The call before has already enabled the button, so the same call now answers FALSE.
            EXPECT_EQ(EnableWindow(GetDlgItem(d, kDisabled), TRUE), FALSE);
            EXPECT_TRUE(dialog.click(kDisabled));
            EXPECT_EQ(EnableWindow(list, FALSE), FALSE);
            EXPECT_FALSE(dialog.select(kList, 0));
            EXPECT_EQ(EnableWindow(d, FALSE), FALSE) << "not a control";
            EXPECT_FALSE(CheckDlgButton(d, 999, BST_CHECKED));
            // A message to a control that does not exist answers 0, not CB_ERR.
            EXPECT_EQ(SendDlgItemMessageA(d, 999, CB_GETCOUNT, 0, 0), 0);
            EXPECT_TRUE(dialog.click(kCheck));
            EXPECT_TRUE(dialog.click(kCheck));
            EXPECT_EQ(IsDlgButtonChecked(d, kCheck), BST_UNCHECKED) << "toggled twice";
            // Ending through OK gives the 7 expected below. If the ASSERT above fails, it leaves
            // only this script, the dialog stays open and run returns -1.
            EXPECT_TRUE(dialog.click(IDOK));
        }),
        7);
}

TEST_F(DialogModelTest, RadioButtonClickUnchecksTheRestOfItsGroupOnly) {
    EXPECT_EQ(run([](Win32DialogModel& dialog) {
                  HWND d = dialog.dialog();
                  // C is checked by the program first, so that the clicks on A and B could wrongly
                  // clear it. Its own WS_GROUP is what keeps it out of their group.
                  CheckDlgButton(d, kRadioC, BST_CHECKED);
                  EXPECT_TRUE(dialog.click(kRadioA));
                  EXPECT_TRUE(dialog.click(kRadioA)) << "clicking again keeps it checked";
                  EXPECT_EQ(IsDlgButtonChecked(d, kRadioA), BST_CHECKED);
                  EXPECT_TRUE(dialog.click(kRadioB));
                  EXPECT_EQ(IsDlgButtonChecked(d, kRadioA), BST_UNCHECKED);
                  EXPECT_EQ(IsDlgButtonChecked(d, kRadioB), BST_CHECKED);
                  EXPECT_EQ(IsDlgButtonChecked(d, kRadioC), BST_CHECKED) << "another group";
                  dialog.pressEnter();
              }),
              7);
}

TEST_F(DialogModelTest, ScriptThatLeavesTheDialogOpenFailsAndStillDestroysIt) {
    // An empty script never calls EndDialog. The result is -1, but WM_DESTROY is still sent and
    // the window count returns to the baseline.
    EXPECT_EQ(run([](Win32DialogModel&) {}), -1);
    EXPECT_EQ(messages(), (std::vector<UINT>{WM_INITDIALOG, WM_DESTROY}));
    EXPECT_EQ(Win32WindowCount(), windows_);
}

TEST(DialogUnits, ConvertThroughTheFontsBaseUnits) {
    struct Case {
        RECT units;
        Win32DialogBaseUnits base;
        RECT pixels;
    };
    // Horizontal units are fourths of the base width and vertical units eighths of the base
    // height, so 186 * 6 / 4 = 279 and 244 * 13 / 8 = 396.5, which gives 397. In the second row 15
    // * 6 / 4 = 22.5 gives 23 and 29 * 13 / 8 = 47.125 gives 47. The negative row divides evenly,
    // so it checks signs but not rounding.
    const Case cases[] = {
        {{0, 0, 186, 244}, {6, 13}, {0, 0, 279, 397}}, // 396.5 rounds up
        {{15, 29, 118, 41}, {6, 13}, {23, 47, 177, 67}},
        {{7, 7, 179, 82}, {8, 16}, {14, 14, 358, 164}},
        {{-4, -8, 4, 8}, {7, 15}, {-7, -15, 7, 15}},
    };
    for (const Case& c : cases) {
        const RECT got = Win32DialogUnitsToPixels(c.units, c.base);
        EXPECT_EQ(got.left, c.pixels.left);
        EXPECT_EQ(got.top, c.pixels.top);
        EXPECT_EQ(got.right, c.pixels.right);
        EXPECT_EQ(got.bottom, c.pixels.bottom);
    }
}

} // namespace
