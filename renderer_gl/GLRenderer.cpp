/*
 * Drives OpenGL through the Win32 calls for display mode, device context and rendering context.
 * The setters only fill in the display mode, so they belong before Init, which applies it and then
 * obtains the device context, pixel format and rendering context, each step needing the one
 * before. A frame then runs from BeginFrame through the drawing to Present. Shutdown gives the
 * resources back, and the destructor calls it too. Some failures also leave a code that GetMessage
 * turns into text.
 */
#include "renderer_gl/GLRenderer.h"

#include <GL/gl.h>
#include <GL/glu.h>

GLRenderer::GLRenderer() {
    pixelFormat_.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    displayMode_.dmSize = sizeof(DEVMODEA);
}

GLRenderer::~GLRenderer() {
    Shutdown();
}

uint32_t GLRenderer::GetWidth() {
    return displayMode_.dmPelsWidth;
}

uint32_t GLRenderer::GetHeight() {
    return displayMode_.dmPelsHeight;
}

void GLRenderer::ShowError() {
    Show();
}

void GLRenderer::SetRefreshRate(uint32_t hz) {
    displayMode_.dmDisplayFrequency = hz;
    // The dmFields bits tell ChangeDisplaySettingsA which members are meant; a value without its
    // bit is not taken as requested. The other setters follow the same rule.
    displayMode_.dmFields |= DM_DISPLAYFREQUENCY;
}

void GLRenderer::SetBitsPerPixel(uint8_t bits) {
    displayMode_.dmBitsPerPel = bits & 0xFFu;
    displayMode_.dmFields |= DM_BITSPERPEL;
}

void GLRenderer::SetHeight(uint32_t height) {
    displayMode_.dmPelsHeight = height;
    displayMode_.dmFields |= DM_PELSHEIGHT;
}

void GLRenderer::SetWidth(uint32_t width) {
    displayMode_.dmPelsWidth = width;
    displayMode_.dmFields |= DM_PELSWIDTH;
}

void GLRenderer::SetWindowed(bool windowed) {
    // Init reads this to decide whether to switch the display mode and Shutdown to decide whether
    // to restore it, so it should keep its value between the two.
    windowed_ = windowed;
}

void GLRenderer::fillPixelFormat() {
    pixelFormat_ = PIXELFORMATDESCRIPTOR{};
    pixelFormat_.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    pixelFormat_.nVersion = 1;
    pixelFormat_.dwFlags = kPixelFormatFlags;
    pixelFormat_.iPixelType = PFD_TYPE_RGBA;
    // 0 in windowed mode, where the depth was never set: the driver chooses.
    pixelFormat_.cColorBits = static_cast<BYTE>(displayMode_.dmBitsPerPel & 0xFFu);
    pixelFormat_.cDepthBits = 16;
    pixelFormat_.cStencilBits = 1;
    pixelFormat_.iLayerType = PFD_MAIN_PLANE;
}

// On failure, whatever was already obtained stays in the members until Shutdown releases it.
bool GLRenderer::Init(HWND* window, GraphicsCallback callback) {
    fillPixelFormat();
    window_ = window != nullptr ? *window : nullptr;

    if (!windowed_ &&
        ChangeDisplaySettingsA(&displayMode_, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL) {
        return false;
    }
    deviceContext_ = GetDC(window_);
    if (deviceContext_ == nullptr) {
        return false;
    }
    const int format = ChoosePixelFormat(deviceContext_, &pixelFormat_);
    if (format == 0 || !SetPixelFormat(deviceContext_, format, &pixelFormat_)) {
        return false;
    }
    context_ = wglCreateContext(deviceContext_);
    if (context_ == nullptr) {
        return false;
    }
    // The GL calls from here on, and those in the callback, need a current context.
    if (!wglMakeCurrent(deviceContext_, context_)) {
        return false;
    }

    const GLsizei width = static_cast<GLsizei>(displayMode_.dmPelsWidth);
    const GLsizei height = static_cast<GLsizei>(displayMode_.dmPelsHeight);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    // gluPerspective multiplies onto the current matrix, so that must be the identity first. A
    // mode of 800 by 600 gives an aspect of about 1.333.
    glLoadIdentity();
    // A zero height would divide by zero: the aspect then stays 1.
    const double aspect = height != 0 ? static_cast<double>(displayMode_.dmPelsWidth) /
                                            static_cast<double>(displayMode_.dmPelsHeight)
                                      : 1.0;
    gluPerspective(kFieldOfView, aspect, static_cast<double>(kNearPlane), kFarPlane);
    // The modelview matrix stays selected, so that glLoadIdentity in BeginFrame resets it and not
    // the projection.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    // The callback is optional; it runs with the context current and the projection already set.
    if (callback != nullptr && !callback()) {
        code = kCallbackFailed;
        return false;
    }

    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    return true;
}

// Can be called again: released handles are set to null and skipped next time. A failing step
// returns at once and keeps its handle, so a later call tries it again.
bool GLRenderer::Shutdown() {
    if (!windowed_) {
        ChangeDisplaySettingsA(nullptr, 0);
    }
    if (context_ != nullptr) {
        // The context is detached from the thread before it is deleted, and deleted before its
        // device context is released.
        if (!wglMakeCurrent(nullptr, nullptr)) {
            code = kReleaseContextFailed;
            return false;
        }
        if (!wglDeleteContext(context_)) {
            code = kDeleteContextFailed;
            return false;
        }
        context_ = nullptr;
    }
    if (deviceContext_ != nullptr) {
        if (!ReleaseDC(window_, deviceContext_)) {
            code = kReleaseDcFailed;
            return false;
        }
        deviceContext_ = nullptr;
    }
    return true;
}

bool GLRenderer::Present() {
    return SwapBuffers(deviceContext_) != FALSE;
}

const char* GLRenderer::GetName() {
    return "OpenGL";
}

bool GLRenderer::BeginFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glLoadIdentity();
    return true;
}

// Nothing is shown here; the buffers are swapped in Present.
bool GLRenderer::EndFrame() {
    return true;
}

const char* GLRenderer::GetMessage() const {
    switch (code) {
    case kReleaseDcFailed:
        return "Device Context could not be released.";
    case kReleaseContextFailed:
        return "Release Rendering Context from Device Context faild.";
    case kDeleteContextFailed:
        return "Rendering Context could not be destroyed.";
    case kCallbackFailed:
        return "OpenGL initialization procedure faild.";
    default:
        return "Unknown renderer error has occured.";
    }
}
