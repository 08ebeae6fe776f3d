// The main window's procedure. Escape and a close request end the message loop through
// PostQuitMessage(0) without destroying the window (WinMain does that at shutdown); the
// screen-saver and monitor power-off requests are refused; everything else goes to
// DefWindowProcA.
#pragma once

#include "platform/win32/Win32.h"

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
