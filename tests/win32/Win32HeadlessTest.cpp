// The SDL backend on a machine without a display: windows fail cleanly, message boxes go
// to standard error and return at once.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/win32/Win32Testing.h"
#include "tests/win32/Win32TestWindows.h"

namespace {

// Removes the variables that could lead SDL to an X11 or Wayland display or to a chosen video
// driver, and does so before the backend is selected. They are not put back, so later tests in the
// same process run without them too.
class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        Win32SelectBackend(Win32Backend::Null); // forget any earlier video start
        Win32SelectBackend(Win32Backend::Sdl);
    }
};

TEST_F(HeadlessTest, CreateWindowReturnsNullWithoutADisplay) {
    // Registering a class has to work without a display, so the null window below comes from the
    // creation itself.
    ASSERT_NE(RegisterQuietClass("default name"), 0);
    EXPECT_EQ(CreateWindowExA(WS_EX_APPWINDOW, "default name", "Velorin", 0x06CA0000, CW_USEDEFAULT,
                              CW_USEDEFAULT, 640, 480, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    // The failed creation must not leave a window in the count. The calls after it must report
    // failure too, since there is no display mode, GL context or message to return.
    EXPECT_EQ(Win32WindowCount(), 0);
    DEVMODEA mode{};
    EXPECT_FALSE(EnumDisplaySettingsA(nullptr, 0, &mode));
    EXPECT_EQ(wglGetProcAddress("glClear"), nullptr);
    MSG message{};
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_TRUE(UnregisterClassA("default name", nullptr));
}

TEST_F(HeadlessTest, MessageBoxWritesTitleAndTextToStandardError) {
    // Capturing has to start before the call, because the text is written while MessageBoxA runs.
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "Sound System initialization error. \nYou can run demo", "ERROR",
                          MB_ICONERROR),
              IDOK);
    // The title, a colon and a space come before the text; the line break inside the text is kept
    // and one more ends the output.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR: Sound System initialization error. \nYou can run demo\n");
}

} // namespace
