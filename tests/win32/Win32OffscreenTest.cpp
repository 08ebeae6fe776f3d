// The offscreen backend: a real GL context without X whose frame buffer has the window's
// size, with the stencil bits and no alpha the renderer relies on.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "platform/win32/Win32Testing.h"
#include "tests/win32/Win32TestWindows.h"

namespace {

// Width and height differ, so swapping them would show up in the viewport check.
constexpr int kWidth = 160;
constexpr int kHeight = 120;

// Gives each test a window with a current GL context. The set-up follows the order WGL asks for:
// window, device context, pixel format, GL context, then making it current. TearDown takes the
// same chain apart from the far end.
class OffscreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Win32SelectBackend(Win32Backend::Offscreen);
        ASSERT_NE(RegisterQuietClass("offscreen"), 0);
        window_ =
            CreateWindowExA(WS_EX_APPWINDOW, "offscreen", "Velorin", 0x86000000, CW_USEDEFAULT,
                            CW_USEDEFAULT, kWidth, kHeight, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        dc_ = GetDC(window_);
        ASSERT_NE(dc_, nullptr);
        PIXELFORMATDESCRIPTOR descriptor = RendererPixelFormat();
        int format = ChoosePixelFormat(dc_, &descriptor);
        ASSERT_NE(format, 0);
        // The format has to be set on the device context before wglCreateContext, which builds the
        // GL context for that format.
        ASSERT_TRUE(SetPixelFormat(dc_, format, &descriptor));
        context_ = wglCreateContext(dc_);
        ASSERT_NE(context_, nullptr);
        ASSERT_TRUE(wglMakeCurrent(dc_, context_));
    }
    void TearDown() override {
        // The context is released from the thread before it is deleted, and further down the
        // window goes before its class, since Win32 does not unregister a class that still has
        // windows.
        EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
        EXPECT_TRUE(wglDeleteContext(context_));
        EXPECT_EQ(ReleaseDC(window_, dc_), 1);
        EXPECT_TRUE(DestroyWindow(window_));
        EXPECT_TRUE(UnregisterClassA("offscreen", nullptr));
    }
    HWND window_ = nullptr;
    HDC dc_ = nullptr;
    HGLRC context_ = nullptr;
};

TEST_F(OffscreenTest, ContextHasStencilNoAlphaAndTheWindowsSize) {
    // Each start value would fail its check below (0 stencil bits, -1 alpha bits, 0 depth bits),
    // so a query that writes nothing is noticed.
    GLint stencil = 0;
    GLint alpha = -1;
    GLint depth = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    glGetIntegerv(GL_ALPHA_BITS, &alpha);
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    EXPECT_GE(stencil, 1);
    EXPECT_EQ(alpha, 0);
    EXPECT_GE(depth, 16);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], kWidth);
    EXPECT_EQ(viewport[3], kHeight);

    glClearColor(1.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char corner[4] = {};
    // Reads the pixel at 159, 119, the corner farthest from GL's origin at the lower left, to show
    // that the frame buffer reaches the window's full size. The clear colour has alpha 0, so the
    // 255 expected below cannot come from it.
    glReadPixels(kWidth - 1, kHeight - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
    EXPECT_EQ(corner[0], 255);
    EXPECT_EQ(corner[1], 0);
    EXPECT_EQ(corner[3], 255) << "without alpha bits the frame buffer reads alpha as one";
    EXPECT_TRUE(SwapBuffers(dc_));
    EXPECT_NE(wglGetProcAddress("glLockArraysEXT"), nullptr);
}

TEST_F(OffscreenTest, FullScreenOnlyAtTheFrameBufferSize) {
    DEVMODEA mode{};
    mode.dmSize = sizeof(mode);
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
    mode.dmPelsWidth = kWidth;
    mode.dmPelsHeight = kHeight;
    mode.dmBitsPerPel = 32;
    EXPECT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    // Only the width changes, to 320, and that alone must make the request fail.
    mode.dmPelsWidth = 2 * kWidth;
    EXPECT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_FAILED);
    // A null mode asks for the return to the desktop's own mode, which has to work even right
    // after a refused change.
    EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
}

} // namespace
