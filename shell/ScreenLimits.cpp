/*
 * Finds out how large a picture this machine can show and words the refusal of a size beyond that.
 * ReadScreenLimits takes the desktop's size from the system and the viewport limit from a
 * short-lived OpenGL context on a window that is never shown; what cannot be read stays 0.
 * SizeBeyondLimits only compares numbers and lets a limit of 0 pass, so a failed probe refuses
 * nothing.
 */
#include "shell/ScreenLimits.h"

#include <GL/gl.h>

#include "platform/win32/Win32.h"

namespace {

constexpr const char* kProbeClass = "velorin screen limits";
constexpr int kProbeSide = 16;

LRESULT ProbeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// GL_MAX_VIEWPORT_DIMS on a context of the window; false when none can be made.
bool ReadViewportLimit(HWND window, ScreenLimits& limits) {
    HDC dc = GetDC(window);
    if (dc == nullptr) {
        return false;
    }
    PIXELFORMATDESCRIPTOR format{};
    format.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    // ChoosePixelFormat returns 0 when nothing fits, and a context can only be created once the
    // format is set. A window's pixel format can be set just once, so this must not run on a
    // window meant for anything else.
    const int chosen = ChoosePixelFormat(dc, &format);
    HGLRC context = nullptr;
    if (chosen != 0 && SetPixelFormat(dc, chosen, &format)) {
        context = wglCreateContext(dc);
    }
    bool read = false;
    if (context != nullptr && wglMakeCurrent(dc, context)) {
        GLint dims[2] = {0, 0};
        glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
        limits.viewportWidth = dims[0];
        limits.viewportHeight = dims[1];
        read = true;
        // Leaves the thread without a current context, so the probe belongs before the renderer
        // makes its own current.
        wglMakeCurrent(nullptr, nullptr);
    }
    if (context != nullptr) {
        wglDeleteContext(context);
    }
    ReleaseDC(window, dc);
    return read;
}

std::string SizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

} // namespace

ScreenLimits ReadScreenLimits() {
    ScreenLimits limits;
    limits.desktopWidth = GetSystemMetrics(SM_CXSCREEN);
    limits.desktopHeight = GetSystemMetrics(SM_CYSCREEN);
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(WNDCLASSEXA);
    windowClass.lpfnWndProc = ProbeWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kProbeClass;
    // On failure the desktop's size is still returned and the viewport stays 0.
    if (RegisterClassExA(&windowClass) == 0) {
        return limits;
    }
    // Never shown: windows appear only with ShowWindow.
    HWND window = CreateWindowExA(0, kProbeClass, "", WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT,
                                  kProbeSide, kProbeSide, nullptr, nullptr, instance, nullptr);
    if (window != nullptr) {
        ReadViewportLimit(window, limits);
        DestroyWindow(window);
    }
    // A class can only be unregistered once its windows are destroyed; removing it lets a second
    // call register the name again.
    UnregisterClassA(kProbeClass, instance);
    return limits;
}

std::string SizeBeyondLimits(int width, int height, const ScreenLimits& limits, const char* what,
                             bool onDesktop) {
    const std::string size = "a " + SizeText(width, height) + " " + what;
    // The renderer's limit comes first, so a size beyond both limits gets that reason. Equality
    // fits: on a 1280x1024 desktop a 1280x1100 window passes on width and is refused because 1100
    // > 1024.
    if (limits.viewportWidth > 0 &&
        (width > limits.viewportWidth || height > limits.viewportHeight)) {
        return size + " is larger than the renderer can draw (" +
               SizeText(limits.viewportWidth, limits.viewportHeight) + " at most)";
    }
    if (onDesktop && limits.desktopWidth > 0 &&
        (width > limits.desktopWidth || height > limits.desktopHeight)) {
        return size + " does not fit the " + SizeText(limits.desktopWidth, limits.desktopHeight) +
               " desktop";
    }
    return std::string();
}
