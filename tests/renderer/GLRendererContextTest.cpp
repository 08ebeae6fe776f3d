// GLRenderer with a real OpenGL context: the Win32 layer's offscreen backend (SDL's offscreen
// video driver), so no display is needed.
#include "renderer_gl/GLRenderer.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "platform/win32/Win32Testing.h"

namespace {

constexpr const char* kClassName = "renderer context test";

LRESULT testWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// What the callback saw of the GL state while it ran.
struct CallbackView {
    int calls = 0;
    std::array<GLint, 4> viewport{};
    std::array<GLfloat, 16> projection{};
    std::array<GLfloat, 16> modelview{};
    GLint matrixMode = 0;
};
// recordingCallback takes no arguments, so it reports through this global. It is reset before each
// Init whose callback is checked, so calls counts that one Init.
CallbackView seen;

// Reads the state before changing it, so the recorded values are the ones Init had already set
// when it called back.
bool recordingCallback() {
    ++seen.calls;
    glGetIntegerv(GL_VIEWPORT, seen.viewport.data());
    glGetFloatv(GL_PROJECTION_MATRIX, seen.projection.data());
    glGetFloatv(GL_MODELVIEW_MATRIX, seen.modelview.data());
    glGetIntegerv(GL_MATRIX_MODE, &seen.matrixMode);
    // The renderer's defaults come after the callback and win.
    glShadeModel(GL_FLAT);
    // A zero clear colour and GL_SMOOTH are also GL's own initial values. Without these changes
    // the checks after Init would pass even if the renderer set nothing.
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
    return true;
}

bool failingCallback() {
    return false;
}

class GLRendererContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The backend is chosen before the first window exists, because the window and its context
        // are created through it.
        Win32SelectBackend(Win32Backend::Offscreen);
        Win32ClearFailures();
        Win32ResetCalls();
        Win32SetMessageBoxRecorder({[](const std::string&, const std::string&) {}});
        seen = CallbackView{};
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof(WNDCLASSEXA);
        windowClass.lpfnWndProc = testWindowProc;
        windowClass.lpszClassName = kClassName;
        ASSERT_NE(RegisterClassExA(&windowClass), 0);
        // A whole-window size different from the renderer's configured size.
        window_ = CreateWindowExA(0, kClassName, "test", 0x06CA0000, 0, 0, 400, 300, nullptr,
                                  nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
    }

    void TearDown() override {
        // The window goes before its class: Win32 refuses to unregister a class that still has a
        // window. The tests shut their renderer down earlier, while the window is still there.
        DestroyWindow(window_);
        UnregisterClassA(kClassName, nullptr);
        Win32SetMessageBoxRecorder({});
    }

    // Stretched unless told: the show then takes the whole configured size.
    static void makeWindowed(GLRenderer& renderer, uint32_t width, uint32_t height,
                             bool stretched = true) {
        renderer.SetWidth(width);
        renderer.SetHeight(height);
        renderer.SetWindowed(true);
        renderer.SetStretched(stretched);
    }

    HWND window_ = nullptr;
};

TEST_F(GLRendererContextTest, InitSetsViewportAndNinetyDegreeProjectionFromTheConfiguredSize) {
    GLRenderer renderer;
    makeWindowed(renderer, 320, 160);
    ASSERT_TRUE(renderer.Init(&window_, recordingCallback));
    ASSERT_EQ(seen.calls, 1);
    // The window was created as 400 x 300, so 320 x 160 can only come from the renderer's
    // configured size.
    EXPECT_EQ(seen.viewport, (std::array<GLint, 4>{0, 0, 320, 160}));
    EXPECT_EQ(seen.matrixMode, GL_MODELVIEW);
    // gluPerspective(90, 2, 0.1, 100): f = 1 / tan(45 degrees) = 1.
    const double nearPlane = static_cast<double>(0.1f);
    // Element 0 is f / aspect = 1 / (320 / 160) = 0.5. GL stores matrices by column, so elements
    // 10 and 14 below are the depth terms, about -1.002 and -0.2002, and element 11 is the -1 that
    // makes w equal to -z.
    EXPECT_NEAR(seen.projection[0], 0.5, 1e-6);
    EXPECT_NEAR(seen.projection[5], 1.0, 1e-6);
    EXPECT_NEAR(seen.projection[10], (100.0 + nearPlane) / (nearPlane - 100.0), 1e-6);
    EXPECT_NEAR(seen.projection[11], -1.0, 1e-6);
    EXPECT_NEAR(seen.projection[14], 2.0 * 100.0 * nearPlane / (nearPlane - 100.0), 1e-6);
    const std::array<GLfloat, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(seen.modelview, identity);

    GLint shadeModel = 0;
    glGetIntegerv(GL_SHADE_MODEL, &shadeModel);
    EXPECT_EQ(shadeModel, GL_SMOOTH);
    std::array<GLfloat, 4> clearColour{};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour.data());
    EXPECT_EQ(clearColour, (std::array<GLfloat, 4>{0, 0, 0, 0}));
    GLint hint = 0;
    glGetIntegerv(GL_PERSPECTIVE_CORRECTION_HINT, &hint);
    EXPECT_EQ(hint, GL_NICEST);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(renderer.Shutdown());
    EXPECT_FALSE(renderer.hasContext());
}

TEST_F(GLRendererContextTest, FailingCallbackRecordsCodeFive) {
    GLRenderer renderer;
    makeWindowed(renderer, 64, 64);
    // Only the callback fails here. A false result from Init therefore does not mean there is
    // nothing to release, and Shutdown is still needed.
    EXPECT_FALSE(renderer.Init(&window_, failingCallback));
    EXPECT_EQ(renderer.getCode(), 5u);
    EXPECT_STREQ(renderer.GetMessage(), "OpenGL initialization procedure faild.");
    // The context stays current until Shutdown.
    EXPECT_TRUE(renderer.hasContext());
    EXPECT_TRUE(renderer.Shutdown());
}

TEST_F(GLRendererContextTest, BeginFrameClearsAllBuffersAndLoadsIdentity) {
    GLRenderer renderer;
    makeWindowed(renderer, 64, 64);
    ASSERT_TRUE(renderer.Init(&window_, nullptr));
    // Set after Init, which resets the clear colour. All three clear values differ from GL's
    // initial ones (colour 0, depth 1, stencil 0), so reading them back shows that BeginFrame
    // cleared each buffer.
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClearDepth(0.25);
    glClearStencil(1);
    // The translation lands in elements 12 to 14 of the modelview matrix as 1, 2, 3. Zeros there
    // after BeginFrame show that the identity replaced it.
    glTranslatef(1.0f, 2.0f, 3.0f);
    ASSERT_TRUE(renderer.BeginFrame());
    std::array<GLubyte, 4> pixel{};
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 255);
    EXPECT_EQ(pixel[2], 0);
    GLfloat depth = 0.0f;
    glReadPixels(10, 10, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_NEAR(depth, 0.25f, 1e-3f);
    GLint stencilBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    // Without stencil bits, reading GL_STENCIL_INDEX is a GL error and leaves the output
    // unwritten, so the test stops here with a clearer failure.
    ASSERT_GE(stencilBits, 1);
    GLubyte stencil = 0;
    glReadPixels(10, 10, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &stencil);
    EXPECT_EQ(stencil, 1);
    std::array<GLfloat, 16> modelview{};
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview.data());
    EXPECT_EQ(modelview[12], 0.0f);
    EXPECT_EQ(modelview[14], 0.0f);
    EXPECT_TRUE(renderer.EndFrame());
    const int swapsBefore = Win32Calls().swapBuffers;
    EXPECT_TRUE(renderer.Present());
    EXPECT_EQ(Win32Calls().swapBuffers, swapsBefore + 1);
    EXPECT_TRUE(renderer.Shutdown());
    // A second Shutdown, with the context already gone, must succeed as well.
    EXPECT_TRUE(renderer.Shutdown());
}

// A size of another aspect than 4 : 3: the show gets the centred 4 : 3 area's size (viewport,
// projection, GetWidth and GetHeight), draws in the window's bottom-left corner, and EndFrame
// moves it into the middle, black around it, leaving the bindings and the clear colour as
// they were.
TEST_F(GLRendererContextTest, OtherAspectsDrawTheCentredFourByThreeAreaBetweenBlackBars) {
    struct Case {
        uint32_t width, height;
        ShowArea area;
    };
    // In 320 x 160 the height limits the area: 160 * 4 / 3 = 213 after rounding down, and (320 -
    // 213) / 2 = 53, leaving bars of 53 and 54 columns. In 160 x 280 the width limits it: 160 * 3
    // / 4 = 120, and (280 - 120) / 2 = 80 rows on either side.
    const Case cases[] = {{320, 160, {53, 0, 213, 160}}, {160, 280, {0, 80, 160, 120}}};
    for (const Case& c : cases) {
        seen = CallbackView{};
        GLRenderer renderer;
        makeWindowed(renderer, c.width, c.height, false);
        ASSERT_TRUE(renderer.Init(&window_, recordingCallback));
        EXPECT_EQ(renderer.GetWidth(), static_cast<uint32_t>(c.area.width)) << c.width;
        EXPECT_EQ(renderer.GetHeight(), static_cast<uint32_t>(c.area.height)) << c.width;
        EXPECT_EQ(seen.viewport, (std::array<GLint, 4>{0, 0, c.area.width, c.area.height}));
        // The aspect comes from the rounded area, so the first case expects 160 / 213, about
        // 0.751, rather than exactly 0.75.
        EXPECT_NEAR(seen.projection[0], static_cast<double>(c.area.height) / c.area.width, 1e-6);
        ASSERT_TRUE(renderer.movesShowArea());

        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        ASSERT_TRUE(renderer.BeginFrame());
        // What the show drew: red over the whole window, a green pixel at the area's corner.
        glEnable(GL_SCISSOR_TEST);
        // glClear ignores the viewport but obeys the scissor box, so this paints a single pixel.
        glScissor(0, 0, 1, 1);
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // The scissor stays on, covering the area where it was drawn. In the first case that is
        // columns 0 to 212, while the centred area reaches column 265, so a move that obeyed the
        // box would lose its right part.
        glScissor(0, 0, c.area.width, c.area.height);
        ASSERT_TRUE(renderer.EndFrame());
        EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
        GLfloat clear[4] = {};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        EXPECT_EQ(clear[1], 1.0f);
        glDisable(GL_SCISSOR_TEST);
        // Pixels are read before Present, since the back buffer's content is undefined after a
        // swap.
        auto pixel = [](int x, int y) {
            std::array<GLubyte, 3> rgb{};
            glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
            return rgb;
        };
        using Rgb = std::array<GLubyte, 3>;
        const ShowArea& a = c.area;
        EXPECT_EQ(pixel(a.x, a.y), (Rgb{0, 255, 0})) << c.width;
        // Red right beside the single green pixel shows that the area was moved without scaling or
        // an offset of one.
        EXPECT_EQ(pixel(a.x + 1, a.y), (Rgb{255, 0, 0})) << c.width;
        EXPECT_EQ(pixel(a.x + a.width - 1, a.y + a.height - 1), (Rgb{255, 0, 0})) << c.width;
        // Each case has bars along one axis only. The pixels just outside the area are tested
        // (columns 52 and 266, or rows 79 and 200); BeginFrame had cleared them to red, so black
        // must come from EndFrame.
        if (a.x > 0) {
            EXPECT_EQ(pixel(a.x - 1, a.y + 5), (Rgb{0, 0, 0}));
            EXPECT_EQ(pixel(a.x + a.width, a.y + 5), (Rgb{0, 0, 0}));
        } else {
            EXPECT_EQ(pixel(5, a.y - 1), (Rgb{0, 0, 0}));
            EXPECT_EQ(pixel(5, a.y + a.height), (Rgb{0, 0, 0}));
        }
        EXPECT_TRUE(renderer.Present());
        EXPECT_TRUE(renderer.Shutdown());
        EXPECT_FALSE(renderer.movesShowArea());
    }
}

// Stretched, any aspect is drawn as it is.
TEST_F(GLRendererContextTest, StretchedSizeKeepsTheWholeFrame) {
    GLRenderer renderer;
    // The same size as the first case above, where the area shrinks to 213 columns; only the
    // stretched flag differs.
    makeWindowed(renderer, 320, 160, true);
    ASSERT_TRUE(renderer.Init(&window_, nullptr));
    EXPECT_EQ(renderer.GetWidth(), 320u);
    EXPECT_EQ(renderer.GetHeight(), 160u);
    EXPECT_FALSE(renderer.movesShowArea());
    EXPECT_TRUE(renderer.Shutdown());
}

} // namespace
