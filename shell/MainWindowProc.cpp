/*
 * Picks out the messages the window answers itself and leaves the rest, other keys and system
 * commands included, to the default handling.
 */
#include "shell/MainWindowProc.h"

#include "common/Log.h"

namespace {

LRESULT requestQuit() {
    LogNote("Close message posted by Main Window Callback Proc");
    PostQuitMessage(0);
    return 0;
}

} // namespace

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        return requestQuit();
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) {
            LogNote("User hit Escape key");
            return requestQuit();
        }
        break;
    case WM_SYSCOMMAND:
        // Returning 0 here keeps the request from DefWindowProcA, which would otherwise carry it
        // out.
        if (wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER) {
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
