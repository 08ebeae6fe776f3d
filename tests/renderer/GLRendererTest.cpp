/*
 * Checks GLRenderer's settings, its Win32 requests and its error handling on a null backend that
 * records calls and can be told to fail chosen ones. Every Init here is made to fail at a chosen
 * step, so the tests look at what was asked for up to then and at what Shutdown gives back
 * afterwards. The fixture supplies a window and collects message box texts, and parameterized
 * fixtures derived from it run one test body over several setters or failing calls. Failures, call
 * counts and display modes are state of the backend shared by all tests, so they are reset around
 * each one.
 */
#include "renderer_gl/GLRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/Win32Testing.h"

namespace {

// Keeps its value from one test to the next, so a test that reads it sets it to zero first.
int callbackCalls = 0;

bool countingCallback() {
    ++callbackCalls;
    return true;
}

LRESULT testWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// A null-backend window for the renderer, message boxes recorded.
class GLRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        Win32SelectBackend(Win32Backend::Null);
        Win32ClearFailures();
        Win32ResetCalls();
        // The recorder captures this fixture, so TearDown has to replace it before the fixture is
        // destroyed.
        Win32SetMessageBoxRecorder(
            [this](const std::string& text, const std::string&) { boxes_.push_back(text); });
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof(WNDCLASSEXA);
        windowClass.lpfnWndProc = testWindowProc;
        windowClass.lpszClassName = "renderer test";
        ASSERT_NE(RegisterClassExA(&windowClass), 0);
        window_ = CreateWindowExA(0, "renderer test", "test", 0x06CA0000, 0, 0, 640, 480, nullptr,
                                  nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
    }

    // Puts back the switches that single tests turn on. SetUp does not reset null contexts or the
    // display mode list, so leaving them set would change the tests that follow.
    void TearDown() override {
        Win32ClearFailures();
        Win32AllowNullContexts(false);
        Win32SetNullDisplayModes({});
        DestroyWindow(window_);
        UnregisterClassA("renderer test", nullptr);
        Win32SetMessageBoxRecorder({});
    }

    // The windowed setup leaves colour depth and refresh rate unset; the tests rely on this to see
    // whether the depth reaches the pixel format.
    static void configure(GLRenderer& renderer, bool windowed) {
        renderer.SetWidth(800);
        renderer.SetHeight(600);
        if (windowed) {
            renderer.SetWindowed(true);
        } else {
            renderer.SetBitsPerPixel(32);
            renderer.SetRefreshRate(85);
        }
    }

    HWND window_ = nullptr;
    std::vector<std::string> boxes_;
};

TEST_F(GLRendererTest, StartsFullScreenWithEmptyRecords) {
    GLRenderer renderer;
    EXPECT_FALSE(renderer.isWindowed());
    // The records' size fields are filled in at construction, while dmFields is zero, meaning that
    // no display setting has been given yet.
    EXPECT_EQ(renderer.displayMode().dmSize, 148);
    EXPECT_EQ(renderer.displayMode().dmFields, 0u);
    EXPECT_EQ(renderer.pixelFormat().nSize, 40);
    EXPECT_EQ(renderer.GetWidth(), 0u);
    EXPECT_STREQ(renderer.GetName(), "OpenGL");
    EXPECT_EQ(renderer.getCode(), EngineError::NoErrorCode);
}

// One row per setter: the call to make, the dmFields bit it must set, and a member pointer to the
// field that must hold the value. The member pointer lets a single test body read a different
// field for each row.
struct SetterCase {
    const char* name;
    void (*apply)(GLRenderer&);
    DWORD field;
    DWORD DEVMODEA::*member;
    DWORD value;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const SetterCase& setterCase, std::ostream* out) {
    *out << setterCase.name;
}

class GLRendererSetterTest : public GLRendererTest,
                             public ::testing::WithParamInterface<SetterCase> {};

// The flags are compared for equality, not masked, so a setter that also set another bit would
// fail. For Width, dmFields must be exactly 0x80000 and dmPelsWidth 1024.
TEST_P(GLRendererSetterTest, WritesItsFieldAndOnlyItsBit) {
    const SetterCase& setterCase = GetParam();
    GLRenderer renderer;
    setterCase.apply(renderer);
    EXPECT_EQ(renderer.displayMode().dmFields, setterCase.field);
    EXPECT_EQ(renderer.displayMode().*setterCase.member, setterCase.value);
}

INSTANTIATE_TEST_SUITE_P(
    Setters, GLRendererSetterTest,
    ::testing::Values(SetterCase{"Width", [](GLRenderer& r) { r.SetWidth(1024); }, 0x80000,
                                 &DEVMODEA::dmPelsWidth, 1024},
                      SetterCase{"Height", [](GLRenderer& r) { r.SetHeight(768); }, 0x100000,
                                 &DEVMODEA::dmPelsHeight, 768},
                      SetterCase{"Bits", [](GLRenderer& r) { r.SetBitsPerPixel(32); }, 0x40000,
                                 &DEVMODEA::dmBitsPerPel, 32},
                      SetterCase{"Refresh", [](GLRenderer& r) { r.SetRefreshRate(100); }, 0x400000,
                                 &DEVMODEA::dmDisplayFrequency, 100}),
    [](const ::testing::TestParamInfo<SetterCase>& param) {
        // The returned text becomes part of the test's name, so it must be unique within the suite
        // and hold only letters, digits and underscores.
        return std::string(param.param.name);
    });

TEST_F(GLRendererTest, AllSettersTogetherAndWindowedAddsNoBit) {
    GLRenderer renderer;
    renderer.SetWidth(640);
    renderer.SetHeight(480);
    renderer.SetBitsPerPixel(16);
    renderer.SetRefreshRate(60);
    renderer.SetWindowed(true);
    // The bits add up to 0x5C0000; SetWindowed is kept apart from the display record and adds
    // nothing to it.
    EXPECT_EQ(renderer.displayMode().dmFields, 0x80000u | 0x100000u | 0x40000u | 0x400000u);
    EXPECT_EQ(renderer.GetWidth(), 640u);
    EXPECT_EQ(renderer.GetHeight(), 480u);
    EXPECT_TRUE(renderer.isWindowed());
}

TEST_F(GLRendererTest, WindowedPixelFormatLeavesColourBitsToTheDriverAndKeepsTheMode) {
    GLRenderer renderer;
    configure(renderer, true);
    // The backend has recorded the requested format by the time this call fails, so Init can stop
    // here and the request can still be examined.
    Win32SetFailure(Win32Failure::SetPixelFormat, true);
    EXPECT_FALSE(renderer.Init(&window_, nullptr));
    const PIXELFORMATDESCRIPTOR& asked = Win32Calls().lastPixelFormat;
    EXPECT_EQ(asked.nSize, 40);
    EXPECT_EQ(asked.nVersion, 1);
    // 0x25 combines drawing to a window (0x04), OpenGL support (0x20) and double buffering (0x01).
    EXPECT_EQ(asked.dwFlags, 0x25u);
    EXPECT_EQ(asked.iPixelType, PFD_TYPE_RGBA);
    EXPECT_EQ(asked.cColorBits, 0);
    EXPECT_EQ(asked.cAlphaBits, 0);
    EXPECT_EQ(asked.cDepthBits, 16);
    EXPECT_EQ(asked.cStencilBits, 1);
    EXPECT_EQ(asked.iLayerType, PFD_MAIN_PLANE);
    // A windowed renderer must leave the desktop's mode alone, both in Init and in the Shutdown
    // below, which has nothing to restore.
    EXPECT_EQ(Win32Calls().changeDisplaySettingsWithMode, 0);
    EXPECT_TRUE(renderer.Shutdown());
    EXPECT_EQ(Win32Calls().changeDisplaySettingsWithMode, 0);
    EXPECT_EQ(Win32Calls().changeDisplaySettingsRestore, 0);
}

TEST_F(GLRendererTest, FullScreenAsksForTheModeAndItsDepth) {
    GLRenderer renderer;
    configure(renderer, false);
    // Offers the very mode that configure asks for, so Init gets past the mode change and reaches
    // the pixel format.
    Win32SetNullDisplayModes({{800, 600, 32, 85}});
    Win32SetFailure(Win32Failure::SetPixelFormat, true);
    EXPECT_FALSE(renderer.Init(&window_, nullptr));
    EXPECT_EQ(Win32Calls().changeDisplaySettingsWithMode, 1);
    const DEVMODEA& asked = Win32Calls().lastMode;
    EXPECT_EQ(asked.dmPelsWidth, 800u);
    EXPECT_EQ(asked.dmPelsHeight, 600u);
    EXPECT_EQ(asked.dmBitsPerPel, 32u);
    EXPECT_EQ(asked.dmDisplayFrequency, 85u);
    // In full screen the colour bits follow the configured depth of 32, where the windowed request
    // leaves them at 0.
    EXPECT_EQ(Win32Calls().lastPixelFormat.cColorBits, 32);
}

TEST_F(GLRendererTest, RefusedFullScreenModeFailsWithTheUnknownText) {
    GLRenderer renderer;
    configure(renderer, false);
    // A refused mode ends Init with no device context held and no code recorded, so ShowError
    // falls back on its general text.
    Win32SetFailure(Win32Failure::ChangeDisplaySettings, true);
    EXPECT_FALSE(renderer.Init(&window_, nullptr));
    EXPECT_FALSE(renderer.hasDeviceContext());
    EXPECT_EQ(renderer.getCode(), EngineError::NoErrorCode);
    renderer.ShowError();
    EXPECT_EQ(boxes_, std::vector<std::string>{"Unknown renderer error has occured."});
}

struct InitFailureCase {
    const char* name; // the test's name: letters, digits and '_' only
    Win32Failure failure;
};

void PrintTo(const InitFailureCase& initCase, std::ostream* out) {
    *out << initCase.name;
}

class GLRendererInitFailureTest : public GLRendererTest,
                                  public ::testing::WithParamInterface<InitFailureCase> {};

// Each listed call comes before the callback in Init, so the callback count must stay at zero
// whichever one fails. None of these failures records a code, unlike a failing callback or a
// failing Shutdown.
TEST_P(GLRendererInitFailureTest, EveryFailingCallEndsInitWithoutACode) {
    // Lets the null backend hand out a context, so that Init can get as far as creating one and
    // making it current.
    Win32AllowNullContexts(true);
    callbackCalls = 0;
    GLRenderer renderer;
    configure(renderer, true);
    Win32SetFailure(GetParam().failure, true);
    EXPECT_FALSE(renderer.Init(&window_, countingCallback));
    EXPECT_EQ(callbackCalls, 0);
    EXPECT_EQ(renderer.getCode(), EngineError::NoErrorCode);
    // An injected failure stays in force until cleared. Shutdown also uses some of these calls,
    // such as MakeCurrent, and would fail in turn.
    Win32ClearFailures();
    EXPECT_TRUE(renderer.Shutdown());
    EXPECT_FALSE(renderer.hasContext());
    EXPECT_FALSE(renderer.hasDeviceContext());
}

INSTANTIATE_TEST_SUITE_P(
    Calls, GLRendererInitFailureTest,
    ::testing::Values(InitFailureCase{"GetDC", Win32Failure::GetDC},
                      InitFailureCase{"ChoosePixelFormat", Win32Failure::ChoosePixelFormat},
                      InitFailureCase{"SetPixelFormat", Win32Failure::SetPixelFormat},
                      InitFailureCase{"CreateContext", Win32Failure::CreateContext},
                      InitFailureCase{"MakeCurrent", Win32Failure::MakeCurrent}),
    [](const ::testing::TestParamInfo<InitFailureCase>& param) {
        return std::string(param.param.name);
    });

// A call that fails during Shutdown, with the code and the exact message the renderer must then
// report.
struct ShutdownCase {
    Win32Failure failure;
    uint32_t code;
    const char* message;
};

void PrintTo(const ShutdownCase& shutdownCase, std::ostream* out) {
    *out << shutdownCase.message;
}

class GLRendererShutdownTest : public GLRendererTest,
                               public ::testing::WithParamInterface<ShutdownCase> {};

TEST_P(GLRendererShutdownTest, StopsAtTheFirstFailureWithItsCode) {
    Win32AllowNullContexts(true);
    GLRenderer renderer;
    configure(renderer, true);
    // Making the context current fails, so Init stops before any GL call but after the
    // context exists.
    Win32SetFailure(Win32Failure::MakeCurrent, true);
    // Init returns false but keeps the context it created, which gives Shutdown something to
    // release.
    ASSERT_FALSE(renderer.Init(&window_, nullptr));
    ASSERT_TRUE(renderer.hasContext());
    // Removes the MakeCurrent failure used for Init, so that only the case's own failure is active
    // during Shutdown.
    Win32ClearFailures();
    Win32SetFailure(GetParam().failure, true);
    EXPECT_FALSE(renderer.Shutdown());
    EXPECT_EQ(renderer.getCode(), GetParam().code);
    EXPECT_STREQ(renderer.GetMessage(), GetParam().message);
    Win32ClearFailures();
    // A failed Shutdown can be repeated: once the call works again, the second attempt finishes
    // the release and leaves neither context behind.
    EXPECT_TRUE(renderer.Shutdown());
    EXPECT_FALSE(renderer.hasContext());
    EXPECT_FALSE(renderer.hasDeviceContext());
}

// No name generator is given, so GoogleTest numbers these cases from 0.
INSTANTIATE_TEST_SUITE_P(
    Codes, GLRendererShutdownTest,
    ::testing::Values(
        ShutdownCase{Win32Failure::MakeCurrent, 3,
                     "Release Rendering Context from Device Context faild."},
        ShutdownCase{Win32Failure::DeleteContext, 4, "Rendering Context could not be destroyed."},
        ShutdownCase{Win32Failure::ReleaseDC, 2, "Device Context could not be released."}));

// Full screen counterpart of the windowed test: every Shutdown restores the display mode, even
// when there is no context left to release. The count goes from 1 to 2 with the explicit calls and
// to 3 with the destructor.
TEST_F(GLRendererTest, SecondShutdownOnlyRepeatsTheModeRestore) {
    Win32AllowNullContexts(true);
    {
        // The inner block ends the renderer's life before the last two checks, so the destructor's
        // restore can be counted.
        GLRenderer renderer;
        configure(renderer, false);
        Win32SetNullDisplayModes({{800, 600, 32, 85}});
        // Stops Init after the mode has been changed and the context created, so the first
        // Shutdown has both to undo.
        Win32SetFailure(Win32Failure::MakeCurrent, true);
        ASSERT_FALSE(renderer.Init(&window_, nullptr));
        ASSERT_TRUE(renderer.hasContext());
        Win32ClearFailures();
        EXPECT_TRUE(renderer.Shutdown());
        EXPECT_FALSE(renderer.hasContext());
        EXPECT_FALSE(renderer.hasDeviceContext());
        EXPECT_EQ(Win32Calls().changeDisplaySettingsRestore, 1);
        EXPECT_TRUE(renderer.Shutdown());
        EXPECT_EQ(Win32Calls().changeDisplaySettingsRestore, 2);
        EXPECT_EQ(renderer.getCode(), EngineError::NoErrorCode);
    }
    // The destructor's Shutdown.
    EXPECT_EQ(Win32Calls().changeDisplaySettingsRestore, 3);
    // Restores are counted apart from mode requests, so Init's single switch is the only one here.
    EXPECT_EQ(Win32Calls().changeDisplaySettingsWithMode, 1);
}

} // namespace
