/*
 * Drives the main window and its window procedure against the null backend. A window collects
 * style, size and class settings first, Create then registers the class and makes the window, and
 * Destroy undoes both. Forced Win32 failures show that the failing call only records a code, which
 * Show later turns into a message box. The procedure is tested by calling it directly and once
 * through the message queue, where Escape ends the loop but leaves the window standing.
 */
#include "shell/MainWindow.h"

#include "NullBackendTest.h"
#include "shell/MainWindowProc.h"

namespace {

class MainWindowTest : public NullBackendTest {};

// Drains the queue and tells whether a WM_QUIT with the given code was in it.
bool quitPosted(int* exitCode) {
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        // Messages met before the quit are removed and dropped. Without a quit the caller's
        // exitCode keeps its value, so presetting -1 tells a real 0 from no answer.
        if (message.message == WM_QUIT) {
            *exitCode = static_cast<int>(message.wParam);
            return true;
        }
    }
    return false;
}

TEST_F(MainWindowTest, StartsFullScreenAt640x480WithPopupStyle) {
    MainWindow window;
    EXPECT_EQ(MainWindow::current(), &window);
    EXPECT_TRUE(window.IsFullScreen());
    EXPECT_EQ(window.GetStyle(), 0x86000000u);
    EXPECT_EQ(window.GetWidth(), 640);
    EXPECT_EQ(window.GetHeight(), 480);
    EXPECT_EQ(window.GetWindowClass().cbSize, sizeof(WNDCLASSEXA));
    EXPECT_EQ(window.GetHandle(), nullptr);
    EXPECT_EQ(window.getCode(), EngineError::NoErrorCode);
}

TEST_F(MainWindowTest, CurrentPointerClearedByDestructor) {
    { MainWindow window; }
    EXPECT_EQ(MainWindow::current(), nullptr);
}

TEST_F(MainWindowTest, FullScreenFlagFlipsStyleOnlyOnChange) {
    MainWindow window;
    window.SetFullScreen(true);
    EXPECT_EQ(window.GetStyle(), 0x86000000u);
    window.SetFullScreen(false);
    EXPECT_EQ(window.GetStyle(), 0x06CA0000u);
    EXPECT_FALSE(window.IsFullScreen());
    // Asking for the mode already set must leave the style alone; a setter that flipped the style
    // on every call would bring 0x86000000 back here.
    window.SetFullScreen(false);
    EXPECT_EQ(window.GetStyle(), 0x06CA0000u);
    window.SetFullScreen(true);
    EXPECT_EQ(window.GetStyle(), 0x86000000u);
}

TEST_F(MainWindowTest, WidthAndHeightAreRightAndBottom) {
    MainWindow window;
    window.SetWidth(1024);
    window.SetHeight(768);
    EXPECT_EQ(window.GetWidth(), 1024);
    EXPECT_EQ(window.GetHeight(), 768);
}

TEST_F(MainWindowTest, CreatesWindowedWindowAndDestroysIt) {
    MainWindow window;
    window.SetTitle("Velorin");
    window.SetUpWindowClass(MainWindowProc);
    window.SetFullScreen(false);
    EXPECT_EQ(window.GetWindowClass().style, 0x23u);
    EXPECT_STREQ(window.GetWindowClass().lpszClassName, "default name");
    // Counts are compared with their values before Create, so windows or classes that already
    // exist do not disturb the check.
    const int windowsBefore = Win32WindowCount();
    const int classesBefore = Win32ClassCount();
    ASSERT_TRUE(window.Create());
    EXPECT_NE(window.GetHandle(), nullptr);
    EXPECT_EQ(Win32WindowCount(), windowsBefore + 1);
    EXPECT_EQ(Win32ClassCount(), classesBefore + 1);
    EXPECT_TRUE(window.Destroy());
    EXPECT_EQ(window.GetHandle(), nullptr);
    EXPECT_EQ(Win32WindowCount(), windowsBefore);
    EXPECT_EQ(Win32ClassCount(), classesBefore);
    EXPECT_TRUE(boxes_.empty());
}

// One forced Win32 failure. failsOnCreate tells whether Create or the later Destroy runs into it;
// code and message are what the window must report afterwards.
struct FailureCase {
    Win32Failure failure;
    bool failsOnCreate;
    uint32_t code;
    const char* message;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the message in place of
// the raw bytes of the case.
void PrintTo(const FailureCase& failureCase, std::ostream* out) {
    *out << failureCase.message;
}

// MainWindowTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MainWindowFailureTest : public MainWindowTest,
                              public ::testing::WithParamInterface<FailureCase> {};

TEST_P(MainWindowFailureTest, RecordsCodeAndShowsItsMessage) {
    const FailureCase& failureCase = GetParam();
    MainWindow window;
    window.SetUpWindowClass(MainWindowProc);
    // The failure is armed before Create in all cases. For the two Destroy cases Create must still
    // succeed, because the forced failure belongs to a call that only the teardown makes.
    Win32SetFailure(failureCase.failure, true);
    if (failureCase.failsOnCreate) {
        EXPECT_FALSE(window.Create());
    } else {
        ASSERT_TRUE(window.Create());
        EXPECT_FALSE(window.Destroy());
    }
    EXPECT_EQ(window.getCode(), failureCase.code);
    window.Show();
    // Exactly one box proves that the failing call itself stays silent and that only Show speaks.
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].first, failureCase.message);
    EXPECT_EQ(boxes_[0].second, "ERROR");
    // The window's destructor runs before the fixture's TearDown, so the failure is lifted here to
    // keep it away from that destructor.
    Win32ClearFailures();
}

INSTANTIATE_TEST_SUITE_P(Codes, MainWindowFailureTest,
                         ::testing::Values(FailureCase{Win32Failure::RegisterClass, true, 2,
                                                       "Could not register Main Window Class."},
                                           FailureCase{Win32Failure::CreateWindow, true, 3,
                                                       "Could not create Main Window."},
                                           FailureCase{Win32Failure::UnregisterClass, false, 4,
                                                       "Could not unregister Main Window Class."},
                                           FailureCase{Win32Failure::DestroyWindow, false, 5,
                                                       "Could not destroy Main Window."}));

TEST_F(MainWindowTest, UnknownCodeShowsUnknownText) {
    MainWindow window;
    window.Show();
    window.setCode(77);
    window.Show();
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[0].first, "Unknown Main Window error has occured.");
    EXPECT_EQ(boxes_[1].first, "Unknown Main Window error has occured.");
}

TEST_F(MainWindowTest, CloseAndEscapeQuitWithCodeZero) {
    for (auto [message, key] :
         {std::pair<UINT, WPARAM>{WM_CLOSE, 0}, std::pair<UINT, WPARAM>{WM_KEYDOWN, VK_ESCAPE}}) {
        EXPECT_EQ(MainWindowProc(nullptr, message, key, 0), 0);
        int exitCode = -1;
        // Taking the quit out of the queue each round keeps the Escape round from passing on the
        // quit that WM_CLOSE posted.
        EXPECT_TRUE(quitPosted(&exitCode)) << "message " << message;
        EXPECT_EQ(exitCode, 0);
    }
}

TEST_F(MainWindowTest, OtherKeysAndScreenSaverRequestsDoNotQuit) {
    MainWindowProc(nullptr, WM_KEYDOWN, VK_SPACE, 0);
    // Answering 0 without passing the request on is how a Windows program keeps the screen saver
    // and the monitor's power saving from starting.
    EXPECT_EQ(MainWindowProc(nullptr, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
    EXPECT_EQ(MainWindowProc(nullptr, WM_SYSCOMMAND, SC_MONITORPOWER, 0), 0);
    int exitCode = -1;
    EXPECT_FALSE(quitPosted(&exitCode));
}

TEST_F(MainWindowTest, EscapeThroughTheQueueEndsTheLoopAndKeepsTheWindow) {
    MainWindow window;
    window.SetUpWindowClass(MainWindowProc);
    ASSERT_TRUE(window.Create());
    Win32InjectKey(window.GetHandle(), VK_ESCAPE);
    MSG message{};
    bool quit = false;
    // Sixteen polls bound the loop, so a missing quit fails the test instead of hanging it. The
    // key has to be dispatched to the procedure first, and the quit it posts is picked up by a
    // later poll.
    for (int i = 0; i < 16 && !quit; ++i) {
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            continue;
        }
        if (message.message == WM_QUIT) {
            quit = true;
        } else {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    EXPECT_TRUE(quit);
    EXPECT_EQ(message.wParam, 0u);
    EXPECT_NE(window.GetHandle(), nullptr);
    EXPECT_TRUE(window.Destroy());
}

} // namespace
