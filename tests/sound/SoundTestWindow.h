// A main window on the Win32 layer's null backend, for the end-of-music close request.
#pragma once

#include "platform/win32/Win32Testing.h"

class SoundTestWindow {
public:
    // Selects the null backend and creates the window (handle() is null on failure).
    SoundTestWindow();
    // Empties the queue and removes the window and its class.
    ~SoundTestWindow();
    SoundTestWindow(const SoundTestWindow&) = delete;
    SoundTestWindow& operator=(const SoundTestWindow&) = delete;

    HWND handle() const { return window_; }
    HWND* pointer() { return &window_; }
    // Takes the next message of the window; false when none waits.
    bool take(MSG* message);

private:
    HWND window_ = nullptr;
};
