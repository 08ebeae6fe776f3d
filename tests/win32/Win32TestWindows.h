// Pieces shared by the window tests: a quiet window class and the pixel format the
// renderer asks for.
#pragma once

#include "platform/win32/Win32.h"

// Like the main window: a close request does not destroy the window.
inline LRESULT QuietWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Registers a class of that name with QuietWindowProc and the main window's class style.
inline ATOM RegisterQuietClass(const char* name) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_OWNDC;
    windowClass.lpfnWndProc = QuietWindowProc;
    windowClass.lpszClassName = name;
    return RegisterClassExA(&windowClass);
}

// Double buffer, depth 16, stencil 1, no alpha, the colour depth left to the driver.
inline PIXELFORMATDESCRIPTOR RendererPixelFormat() {
    PIXELFORMATDESCRIPTOR descriptor{};
    descriptor.nSize = sizeof(descriptor);
    descriptor.nVersion = 1;
    descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    descriptor.iPixelType = PFD_TYPE_RGBA;
    descriptor.cDepthBits = 16;
    descriptor.cStencilBits = 1;
    descriptor.iLayerType = PFD_MAIN_PLANE;
    return descriptor;
}
