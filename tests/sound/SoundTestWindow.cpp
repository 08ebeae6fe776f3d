/*
 * Keeps one popup window on the null Win32 backend so that tests can read what is posted to it.
 * The destructor destroys the window before unregistering its class, because a class with a live
 * window cannot be unregistered.
 */
#include "tests/sound/SoundTestWindow.h"

namespace {

constexpr char kClassName[] = "sound test window";

} // namespace

SoundTestWindow::SoundTestWindow() {
    Win32SelectBackend(Win32Backend::Null);
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = kClassName;
    if (RegisterClassExA(&windowClass) != 0) {
        window_ = CreateWindowExA(0, kClassName, "sound", WS_POPUP, 0, 0, 640, 480, nullptr,
                                  nullptr, nullptr, nullptr);
    }
}

SoundTestWindow::~SoundTestWindow() {
    MSG message{};
    // A null handle matches messages for any window of this thread, whereas take asks for window_
    // only.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    if (window_ != nullptr) {
        DestroyWindow(window_);
    }
    UnregisterClassA(kClassName, nullptr);
}

bool SoundTestWindow::take(MSG* message) {
    return PeekMessageA(message, window_, 0, 0, PM_REMOVE) != FALSE;
}
