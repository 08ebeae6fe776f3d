// The OpenGL renderer of the module "GLPort.dll": switches to the chosen full-screen mode (or
// leaves the desktop alone when windowed), creates a double-buffered context on the program's
// window, sets the default viewport and projection, runs the program's graphics callback with
// the context current, and clears and swaps frames.
//
// The show is drawn for a 4 : 3 screen. On a window of any other aspect it is drawn in the
// window's bottom-left corner at the size of the window's centred 4 : 3 show area
// (CentredShowArea), so every viewport, copy and read of the show works in that area as on a
// whole 4 : 3 screen, rasterised exactly as there; EndFrame (or Present, if no EndFrame came
// first) moves the area into the middle of the window's back buffer, black around it. A 4 : 3
// window, or a stretched one (SetStretched), is drawn as it is, as is any window when the
// driver has no frame buffer objects to stage the move in. Codes and their messages:
//   2 "Device Context could not be released."
//   3 "Release Rendering Context from Device Context faild."
//   4 "Rendering Context could not be destroyed."
//   5 "OpenGL initialization procedure faild."
//   any other (also failures inside Init before the callback) "Unknown renderer error has
//   occured."
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include "common/EngineError.h"
#include "common/ShowArea.h"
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

    // The setters' size; after Init the show area's.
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
    // SwapBuffers' result (after copying the show area into the window when EndFrame did not).
    bool Present() override;
    const char* GetName() override; // "OpenGL"
    // Clears colour, depth and stencil and loads the identity on the current matrix.
    bool BeginFrame() override;
    // Moves the show area into the middle of the window, black around it (once per frame).
    bool EndFrame() override;
    void SetStretched(bool stretched) override;

    const char* GetMessage() const override;

    const DEVMODEA& displayMode() const { return displayMode_; }
    const PIXELFORMATDESCRIPTOR& pixelFormat() const { return pixelFormat_; }
    bool isWindowed() const { return windowed_; }
    bool hasContext() const { return context_ != nullptr; }
    bool hasDeviceContext() const { return deviceContext_ != nullptr; }
    // Where the show is drawn in the window (the whole window until Init has laid it out).
    const ShowArea& showArea() const { return area_; }
    // True when the show area is drawn in the corner and moved into the middle.
    bool movesShowArea() const { return stagingFrameBuffer_ != 0; }

private:
    // The frame buffer object entry points the offscreen show area needs.
    struct FrameBufferCalls {
        PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
        PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
        PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
        PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
        PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
        PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
        PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
        PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
        PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
        PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;
    };

    void fillPixelFormat();
    // Lays out the show area of the window size and, when it is not the whole window, makes
    // the staging buffer the area is moved through; without one the show fills the window.
    void layOutShowArea();
    bool makeStagingBuffer();
    void releaseStagingBuffer();
    // Copies the area from the back buffer's corner to the staging buffer, clears the back
    // buffer black and copies the area back into its middle; bindings, read buffer, masks and
    // clear colour stay as they were. Once until the next BeginFrame or Present, and only when
    // the frame was drawn into the window (not into a frame buffer object of the caller's).
    void centreShowArea();

    HGLRC context_ = nullptr;
    HDC deviceContext_ = nullptr;
    PIXELFORMATDESCRIPTOR pixelFormat_{};
    DEVMODEA displayMode_{};
    bool windowed_ = false;
    HWND window_ = nullptr;
    bool stretched_ = false;
    bool laidOut_ = false;
    ShowArea area_{};
    FrameBufferCalls calls_{};
    GLuint stagingFrameBuffer_ = 0;
    GLuint stagingColour_ = 0;
    // True once the frame's area has been moved into the middle.
    bool centred_ = false;
};
