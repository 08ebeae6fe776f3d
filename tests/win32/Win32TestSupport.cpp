/*
 * Backs the null-layer tests with a window class that logs each message it is given. SetUp selects
 * the null backend, resets its state and registers the class; tests then create windows, and drain
 * pumps the queue into RecordingProc, which appends to one process-wide list. That list outlives
 * each fixture, so both SetUp and TearDown empty it.
 */
#include "tests/win32/Win32TestSupport.h"

const char* const kTestClassName = "recording class";

namespace {

LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    NullLayerTest::received().push_back(RecordedMessage{window, message, wParam, lParam});
    // The result depends on the message number, so a sender can tell it from a default zero.
    return static_cast<LRESULT>(message) + 1000;
}

} // namespace

std::vector<RecordedMessage>& NullLayerTest::received() {
    static std::vector<RecordedMessage> messages;
    return messages;
}

void NullLayerTest::SetUp() {
    Win32SelectBackend(Win32Backend::Null);
    Win32ClearFailures();
    Win32ResetCalls();
    Win32SetVirtualClock(true, 1000);
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.lpszClassName = kTestClassName;
    ASSERT_NE(RegisterClassExA(&windowClass), 0);
    drain();
    received().clear();
}

void NullLayerTest::TearDown() {
    // Windows go first, because a class with a live window cannot be unregistered.
    for (HWND window : windows_) {
        DestroyWindow(window);
    }
    drain();
    EXPECT_TRUE(UnregisterClassA(kTestClassName, nullptr));
    Win32SetVirtualClock(false);
    Win32ClearFailures();
    received().clear();
}

HWND NullLayerTest::createWindow() {
    HWND window = CreateWindowExA(WS_EX_APPWINDOW, kTestClassName, "test", WS_POPUP, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 640, 480, nullptr, nullptr, nullptr, nullptr);
    if (window != nullptr) {
        windows_.push_back(window);
    }
    return window;
}

std::vector<UINT> NullLayerTest::drain() {
    std::vector<UINT> order;
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        order.push_back(message.message);
        // WM_QUIT belongs to no window, so it is listed but not dispatched.
        if (message.message != WM_QUIT) {
            DispatchMessageA(&message);
        }
    }
    return order;
}
