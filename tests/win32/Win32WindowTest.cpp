// Classes, windows, the cursor counter, display modes, device and rendering contexts and
// failure injection on the null backend.
#include "tests/win32/Win32TestSupport.h"
#include "tests/win32/Win32TestWindows.h"

#include "platform/win32/Win32Internal.h"

#include <string>
#include <utility>

namespace {

using WindowTest = NullLayerTest;

// Logs into the same list as the fixture's own window class, but returns a fixed 7, so a caller
// can check that the result of SendMessageA came from this procedure.
LRESULT RecordingInternalProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    NullLayerTest::received().push_back(RecordedMessage{window, message, wParam, lParam});
    return 7;
}

// Follows a parent and child window from creation to destruction. Neither is created through
// createWindow, so the fixture does not track them and the test has to destroy them itself.
TEST_F(WindowTest, InternalWindowsTakeMessagesAndGoWithTheirParent) {
    int data = 0;
    HWND dialog = Win32CreateInternalWindow(RecordingInternalProc, nullptr, 0, &data);
    ASSERT_NE(dialog, nullptr);
    HWND list = Win32CreateInternalWindow(RecordingInternalProc, dialog, 1015, nullptr);
    ASSERT_NE(list, nullptr);
    // A null procedure is refused even though the parent is valid.
    EXPECT_EQ(Win32CreateInternalWindow(nullptr, dialog, 1, nullptr), nullptr);
    EXPECT_EQ(Win32FindChildWindow(dialog, 1015), list);
    EXPECT_EQ(Win32FindChildWindow(dialog, 1016), nullptr);
    EXPECT_EQ(Win32GetControlId(list), 1015);
    EXPECT_EQ(Win32GetParentWindow(list), dialog);
    EXPECT_EQ(Win32GetWindowUserData(dialog), &data);
    Win32SetWindowUserData(list, &data);
    EXPECT_EQ(Win32GetWindowUserData(list), &data);
    EXPECT_EQ(Win32GetSdlWindow(dialog), nullptr);

    // Sending calls the procedure at once and hands back its 7, while the posted WM_COMMAND below
    // stays queued until drain dispatches it. This fixes the order of the first two log entries.
    EXPECT_EQ(SendMessageA(list, CB_ADDSTRING, 0, 42), 7);
    ASSERT_TRUE(PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), 0));
    EXPECT_EQ(drain(), std::vector<UINT>{WM_COMMAND});
    // Destroying only the parent must invalidate both handles.
    ASSERT_TRUE(DestroyWindow(dialog));
    EXPECT_FALSE(Win32IsWindow(dialog));
    EXPECT_FALSE(Win32IsWindow(list));
    // Exactly four entries: the sent message, the posted one and two WM_DESTROY. Creation
    // therefore delivers nothing to the procedure, and the parent hears of its destruction before
    // the child does.
    ASSERT_EQ(received().size(), 4u);
    EXPECT_EQ(received()[0].lParam, 42);
    EXPECT_EQ(received()[1].window, dialog);
    EXPECT_EQ(received()[2].message, WM_DESTROY);
    EXPECT_EQ(received()[2].window, dialog);
    EXPECT_EQ(received()[3].message, WM_DESTROY);
    EXPECT_EQ(received()[3].window, list);
}

// Runs a table of registrations in which each rejected row spoils one field of an otherwise valid
// class. The accepted row comes last: were it earlier, "second class" would already be taken and
// the later rows using that name could be refused for the wrong reason.
TEST_F(WindowTest, RegisterClassChecksSizeProcedureAndName) {
    WNDCLASSEXA good{};
    good.cbSize = sizeof(good);
    good.lpfnWndProc = QuietWindowProc;
    good.lpszClassName = "second class";
    struct Case {
        const char* what;
        UINT cbSize;
        WNDPROC procedure;
        const char* name;
        bool accepted;
    };
    // The size check accepts 48 as well as the native size. 48 is twelve four-byte fields, the
    // size of the structure where pointers are 32 bits wide; 12 matches neither layout.
    const Case cases[] = {
        {"wrong size", 12, QuietWindowProc, "second class", false},
        {"no procedure", sizeof(WNDCLASSEXA), nullptr, "second class", false},
        {"no name", sizeof(WNDCLASSEXA), QuietWindowProc, nullptr, false},
        {"empty name", sizeof(WNDCLASSEXA), QuietWindowProc, "", false},
        {"name taken", sizeof(WNDCLASSEXA), QuietWindowProc, kTestClassName, false},
        {"32-bit layout size", 48, QuietWindowProc, "second class", true},
    };
    int classes = Win32ClassCount();
    for (const Case& c : cases) {
        WNDCLASSEXA attempt = good;
        attempt.cbSize = c.cbSize;
        attempt.lpfnWndProc = c.procedure;
        attempt.lpszClassName = c.name;
        EXPECT_EQ(RegisterClassExA(&attempt) != 0, c.accepted) << c.what;
    }
    // Five refusals and one success must raise the count by exactly one, so a refused attempt
    // leaves no entry behind.
    EXPECT_EQ(Win32ClassCount(), classes + 1);
    EXPECT_EQ(RegisterClassExA(nullptr), 0);
    EXPECT_TRUE(UnregisterClassA("second class", nullptr));
    // The first call removed the name, so a second one finds nothing to unregister.
    EXPECT_FALSE(UnregisterClassA("second class", nullptr));
}

TEST_F(WindowTest, ClassWithLiveWindowCannotBeUnregistered) {
    HWND window = createWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(UnregisterClassA(kTestClassName, nullptr));
    // The fixture still holds this handle, so TearDown calls DestroyWindow on it again and ignores
    // the result. What matters there is that the window is gone, or unregistering the class would
    // fail.
    EXPECT_TRUE(DestroyWindow(window));
}

TEST_F(WindowTest, CreateWindowNeedsARegisteredClass) {
    // The count is taken before the refused creation, so the later check for one more window also
    // proves that the refusal left none behind.
    int windows = Win32WindowCount();
    EXPECT_EQ(CreateWindowExA(0, "no such class", "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr),
              nullptr);
    HWND window = createWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Win32WindowCount(), windows + 1);
    RECT rect{};
    ASSERT_TRUE(GetClientRect(window, &rect));
    EXPECT_EQ(rect.right - rect.left, 640);
    EXPECT_EQ(rect.bottom - rect.top, 480);
    // ShowWindow returns the earlier visibility, not success: false on the first call because the
    // window was hidden, true on the second.
    EXPECT_FALSE(ShowWindow(window, SW_SHOW)) << "was hidden";
    EXPECT_TRUE(ShowWindow(window, SW_SHOW)) << "was visible";
    EXPECT_TRUE(SetForegroundWindow(window));
    EXPECT_FALSE(SetForegroundWindow(nullptr));
}

TEST_F(WindowTest, ShowCursorKeepsTheCounter) {
    // ShowCursor returns the counter after the change, so taking one off the first result gives
    // the value from before the test.
    int start = ShowCursor(TRUE) - 1;
    // The counter stands at start + 1 here. The four steps take it to start, start - 1, start and
    // start + 1, which shows that it goes below its starting value instead of stopping there.
    const std::pair<BOOL, int> steps[] = {{FALSE, 0}, {FALSE, -1}, {TRUE, 0}, {TRUE, 1}};
    for (const auto& step : steps) {
        EXPECT_EQ(ShowCursor(step.first), start + step.second);
    }
    ShowCursor(FALSE);
    EXPECT_EQ(ShowCursor(FALSE), start - 1) << "back where it started, less one";
    // The two hiding calls above leave the counter at start - 1; this one brings it back to start
    // for whatever runs next.
    ShowCursor(TRUE);
}

// Depths are rounded up to the stored size: 15 becomes 16 and 24 becomes 32. The two 1024x768
// entries then become identical, so five modes go in and four come out, with the first of the pair
// keeping its place. A frequency of 0 is passed on unchanged.
TEST_F(WindowTest, NullDisplayModesAreReportedAsStoredAndInOrder) {
    Win32SetNullDisplayModes({{640, 480, 16, 60},
                              {1024, 768, 24, 0},
                              {800, 600, 32, 85},
                              {1024, 768, 32, 0},
                              {320, 200, 15, 70}});
    struct Expected {
        DWORD width, height, bits, frequency;
    };
    const Expected expected[] = {
        {640, 480, 16, 60}, {1024, 768, 32, 0}, {800, 600, 32, 85}, {320, 200, 16, 70}};
    DWORD index = 0;
    DEVMODEA mode{};
    mode.dmSize = sizeof(mode);
    for (const Expected& e : expected) {
        ASSERT_TRUE(EnumDisplaySettingsA(nullptr, index++, &mode));
        EXPECT_EQ(mode.dmSize, 148);
        EXPECT_EQ(mode.dmPelsWidth, e.width);
        EXPECT_EQ(mode.dmPelsHeight, e.height);
        EXPECT_EQ(mode.dmBitsPerPel, e.bits);
        EXPECT_EQ(mode.dmDisplayFrequency, e.frequency);
        EXPECT_EQ(mode.dmFields,
                  DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY);
    }
    // The index is 4 here, one past the last of the four modes that remain.
    EXPECT_FALSE(EnumDisplaySettingsA(nullptr, index, &mode)) << "the repeat is dropped";
    EXPECT_FALSE(EnumDisplaySettingsA(nullptr, 0, nullptr));
    // With an empty list there is no desktop mode either, so asking for the current settings fails
    // along with index 0.
    Win32SetNullDisplayModes({});
    EXPECT_FALSE(EnumDisplaySettingsA(nullptr, 0, &mode));
    EXPECT_FALSE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode));
}

TEST_F(WindowTest, ScreenMetricsAreTheDesktopModeAndZeroWithoutOne) {
    // The first mode in the list acts as the desktop, so the metrics come from 1280x1024 and the
    // 800x600 entry has no effect on them.
    Win32SetNullDisplayModes({{1280, 1024, 32, 60}, {800, 600, 32, 60}});
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(2), 0);
    Win32SetNullDisplayModes({});
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 0);
}

// The first entry, 1024x768, is the desktop mode that a restore must return to. The test switches
// to 800x600, has two requests refused, then restores.
TEST_F(WindowTest, FullScreenOnlyAtAListedSizeAndRestoreIsRecorded) {
    Win32SetNullDisplayModes({{1024, 768, 32, 60}, {800, 600, 32, 60}});
    HWND window = createWindow();
    ASSERT_NE(window, nullptr);
    DEVMODEA mode{};
    mode.dmSize = sizeof(mode);
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL | DM_DISPLAYFREQUENCY;
    mode.dmPelsWidth = 800;
    mode.dmPelsHeight = 600;
    mode.dmBitsPerPel = 32;
    mode.dmDisplayFrequency = 60;
    EXPECT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    DEVMODEA current{};
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &current));
    EXPECT_EQ(current.dmPelsWidth, 800u);

    // This size is not in the list at all. The next request has a listed size but asks for 85 Hz
    // where the list has 60, so a size match alone is not enough when the frequency field is
    // flagged.
    mode.dmPelsWidth = 1280;
    mode.dmPelsHeight = 1024;
    EXPECT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_FAILED);
    mode.dmPelsWidth = 1024;
    mode.dmPelsHeight = 768;
    mode.dmDisplayFrequency = 85;
    EXPECT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_FAILED);

    EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &current));
    EXPECT_EQ(current.dmPelsWidth, 1024u);
    // Refused requests are counted too: one success and two failures make three. The last recorded
    // mode is likewise the refused 85 Hz one, not the last that took effect.
    EXPECT_EQ(Win32Calls().changeDisplaySettingsWithMode, 3);
    EXPECT_EQ(Win32Calls().changeDisplaySettingsRestore, 1);
    EXPECT_EQ(Win32Calls().lastMode.dmDisplayFrequency, 85u);
}

TEST_F(WindowTest, DeviceAndRenderingContextsOnTheNullBackend) {
    HWND window = createWindow();
    HDC dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDC(window), dc) << "the window keeps its own device context";
    EXPECT_EQ(GetDC(nullptr), nullptr);

    PIXELFORMATDESCRIPTOR descriptor = RendererPixelFormat();
    int format = ChoosePixelFormat(dc, &descriptor);
    EXPECT_NE(format, 0);
    EXPECT_EQ(Win32Calls().lastPixelFormat.cStencilBits, 1);
    // The three flags combine as 0x04 for drawing to a window, 0x20 for OpenGL and 0x01 for double
    // buffering, giving 0x25.
    EXPECT_EQ(Win32Calls().lastPixelFormat.dwFlags, 0x25u);
    EXPECT_TRUE(SetPixelFormat(dc, format, &descriptor));
    // Only the number just handed out is tried successfully; its neighbour is refused.
    EXPECT_FALSE(SetPixelFormat(dc, format + 1, &descriptor));

    EXPECT_EQ(wglCreateContext(dc), nullptr) << "no GL on the null backend";
    // The permission matters only while the context is being created. It is switched off again
    // straight away, and the context can still be made current, swapped and deleted.
    Win32AllowNullContexts(true);
    HGLRC context = wglCreateContext(dc);
    Win32AllowNullContexts(false);
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(wglMakeCurrent(dc, context));
    EXPECT_TRUE(SwapBuffers(dc));
    EXPECT_EQ(Win32Calls().swapBuffers, 1);
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_TRUE(wglDeleteContext(context));
    // Once deleted, the handle is dead: it can be neither deleted again nor made current.
    EXPECT_FALSE(wglDeleteContext(context));
    EXPECT_FALSE(wglMakeCurrent(dc, context));
    EXPECT_EQ(ReleaseDC(nullptr, dc), 0) << "not that window's context";
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    EXPECT_EQ(wglGetProcAddress("glLockArraysEXT"), nullptr);
}

// Runs each call twice, first with its failure switched on and then off, so the second run proves
// both that the switch was the cause and that the failed attempt did no lasting damage. The window
// and context are made beforehand, while no failure is set.
TEST_F(WindowTest, InjectedFailuresMakeEachCallFail) {
    Win32SetNullDisplayModes({{640, 480, 32, 60}});
    Win32AllowNullContexts(true);
    HWND window = createWindow();
    HDC dc = GetDC(window);
    PIXELFORMATDESCRIPTOR descriptor{};
    descriptor.nSize = sizeof(descriptor);
    descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    HGLRC context = wglCreateContext(dc);
    ASSERT_NE(context, nullptr);
    DEVMODEA mode{};
    // Only width and height are flagged, so the depth and frequency left at zero do not stop the
    // mode from matching the 32-bit, 60 Hz entry.
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.dmPelsWidth = 640;
    mode.dmPelsHeight = 480;
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = QuietWindowProc;
    windowClass.lpszClassName = "failing class";

    struct Case {
        Win32Failure failure;
        std::function<bool()> succeeds;
    };
    // The row order matters. The successful registration leaves "failing class" in place for the
    // unregister row, whose failed run must keep it there for the successful one. Releasing the
    // device context comes last because earlier rows use it.
    const Case cases[] = {
        {Win32Failure::RegisterClass, [&] { return RegisterClassExA(&windowClass) != 0; }},
        {Win32Failure::UnregisterClass,
         [&] { return UnregisterClassA("failing class", nullptr) != FALSE; }},
        {Win32Failure::CreateWindow,
         [&] {
             HWND made = CreateWindowExA(0, kTestClassName, "", WS_POPUP, 0, 0, 8, 8, nullptr,
                                         nullptr, nullptr, nullptr);
             // The short circuit keeps DestroyWindow from being called when creation fails; on
             // success the extra window is removed at once, so it cannot keep the class in use.
             return made != nullptr && DestroyWindow(made);
         }},
        {Win32Failure::ChangeDisplaySettings,
         [&] { return ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL; }},
        {Win32Failure::GetDC, [&] { return GetDC(window) == dc; }},
        {Win32Failure::ChoosePixelFormat, [&] { return ChoosePixelFormat(dc, &descriptor) != 0; }},
        {Win32Failure::SetPixelFormat, [&] { return SetPixelFormat(dc, 1, &descriptor) != FALSE; }},
        {Win32Failure::MakeCurrent,
         [&] { return wglMakeCurrent(dc, context) && wglMakeCurrent(nullptr, nullptr); }},
        {Win32Failure::CreateContext,
         [&] {
             HGLRC made = wglCreateContext(dc);
             return made != nullptr && wglDeleteContext(made);
         }},
        {Win32Failure::ReleaseDC, [&] { return ReleaseDC(window, dc) == 1; }},
    };
    for (const Case& c : cases) {
        Win32SetFailure(c.failure, true);
        EXPECT_FALSE(c.succeeds()) << static_cast<int>(c.failure);
        Win32SetFailure(c.failure, false);
        EXPECT_TRUE(c.succeeds()) << static_cast<int>(c.failure);
    }
    // Deletion is tested outside the table because its handle can be deleted only once: the forced
    // failure must leave the context alive for the real deletion that follows.
    Win32SetFailure(Win32Failure::DeleteContext, true);
    EXPECT_FALSE(wglDeleteContext(context));
    Win32ClearFailures();
    EXPECT_TRUE(wglDeleteContext(context));
    Win32SetFailure(Win32Failure::DestroyWindow, true);
    EXPECT_FALSE(DestroyWindow(window));
    // The window survived the forced failure. Failures must be cleared before TearDown, which has
    // to destroy it and then unregister its class.
    Win32ClearFailures();
    Win32AllowNullContexts(false);
    // The table's successful mode change is still in force, so the desktop mode is restored here.
    ChangeDisplaySettingsA(nullptr, 0);
}

TEST_F(WindowTest, MessageBoxGoesToTheRecorder) {
    std::vector<std::pair<std::string, std::string>> shown;
    // The recorder holds a reference to the local list, so it has to be removed before the test
    // returns.
    Win32SetMessageBoxRecorder([&](const std::string& text, const std::string& caption) {
        shown.emplace_back(text, caption);
    });
    EXPECT_EQ(MessageBoxA(nullptr, "Could not create Main Window.", "ERROR", MB_ICONERROR), IDOK);
    EXPECT_EQ(MessageBoxA(nullptr, nullptr, "ERROR", MB_OK), IDOK);
    // An empty recorder switches message boxes back to standard error, which the last part of the
    // test captures as caption, colon, text and newline.
    Win32SetMessageBoxRecorder({});
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].first, "Could not create Main Window.");
    EXPECT_EQ(shown[0].second, "ERROR");
    EXPECT_EQ(shown[1].first, "") << "a null text is shown empty";
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "no display here", "ERROR", MB_ICONERROR), IDOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: no display here\n");
}

} // namespace
