// The OpenGL renderer of the module "GLPort.dll": switches to the chosen full-screen mode (or
// leaves the desktop alone when windowed), creates a double-buffered context on the program's
// window, sets the default viewport and projection, runs the program's graphics callback with
// the context current, and clears and swaps frames. Codes and their messages:
//   2 "Device Context could not be released."
//   3 "Release Rendering Context from Device Context faild."
//   4 "Rendering Context could not be destroyed."
//   5 "OpenGL initialization procedure faild."
//   any other (also failures inside Init before the callback) "Unknown renderer error has
//   occured."
#pragma once

#include "common/EngineError.h"
#include "common/RendererInterface.h"
#include "platform/win32/Win32.h"

class GLRenderer : public EngineError, public RendererInterface {
public:
    static constexpr uint32_t kReleaseDcFailed = 2;
    static constexpr uint32_t kReleaseContextFailed = 3;
    static constexpr uint32_t kDeleteContextFailed = 4;
    static constexpr uint32_t kCallbackFailed = 5;
    static constexpr DWORD kPixelFormatFlags =
        PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    static constexpr double kFieldOfView = 90.0;
    static constexpr float kNearPlane = 0.1f;
    static constexpr double kFarPlane = 100.0;

    // Full screen, zeroed display mode (dmSize 148) and pixel format (nSize 40).
    GLRenderer();
    // Runs Shutdown again (after the host's own call it only repeats the mode restore).
    ~GLRenderer() override;
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    uint32_t GetWidth() override;
    uint32_t GetHeight() override;
    void ShowError() override;
    void SetRefreshRate(uint32_t hz) override;
    void SetBitsPerPixel(uint8_t bits) override;
    void SetHeight(uint32_t height) override;
    void SetWidth(uint32_t width) override;
    void SetWindowed(bool windowed) override;
    // False on any failing system call (no code) or, with code 5, when the callback fails;
    // the context and the display mode then stay as they are until Shutdown.
    bool Init(HWND* window, GraphicsCallback callback) override;
    // Restores the desktop mode when full screen, releases the context (codes 3, 4) and the
    // device context (code 2), stopping at the first failure. Safe to call twice.
    bool Shutdown() override;
    // SwapBuffers' result.
    bool Present() override;
    const char* GetName() override; // "OpenGL"
    // Clears colour, depth and stencil and loads the identity on the current matrix.
    bool BeginFrame() override;
    bool EndFrame() override;

    const char* GetMessage() const override;

    const DEVMODEA& displayMode() const { return displayMode_; }
    const PIXELFORMATDESCRIPTOR& pixelFormat() const { return pixelFormat_; }
    bool isWindowed() const { return windowed_; }
    bool hasContext() const { return context_ != nullptr; }
    bool hasDeviceContext() const { return deviceContext_ != nullptr; }

private:
    void fillPixelFormat();

    HGLRC context_ = nullptr;
    HDC deviceContext_ = nullptr;
    PIXELFORMATDESCRIPTOR pixelFormat_{};
    DEVMODEA displayMode_{};
    bool windowed_ = false;
    HWND window_ = nullptr;
};
