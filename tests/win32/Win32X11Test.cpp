// A real window on an X display (run under xvfb-run): the GL visual fixed at creation has
// stencil bits and no alpha, and key and close events arrive as window messages.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <GL/gl.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/win32/Win32Internal.h"
#include "platform/win32/Win32Testing.h"
#include "tests/win32/Win32TestWindows.h"

// Leak checking (sanitizer builds): SDL inhibits the screen saver over D-Bus, whose library
// keeps its buffers until a shutdown no program makes.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer compares the pattern with the function, source file and module names in an
    // allocation's stack, so only leaks whose stack passes through this library are hidden.
    return "leak:libdbus-1.so\n";
}

namespace {

// Waits (bounded) for a message of that kind for the window.
bool WaitFor(HWND window, UINT kind, MSG* found) {
    // Up to 200 rounds with a 5 ms pause give an event about a second to arrive before the wait
    // fails.
    for (int attempt = 0; attempt < 200; ++attempt) {
        MSG message{};
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            // The wanted message is taken off the queue but not dispatched, so the window
            // procedure does not see it and a later wait cannot match it again. Messages ahead of
            // it are dispatched and lost to the caller, so waits must follow the order of arrival.
            if (message.hwnd == window && message.message == kind) {
                *found = message;
                return true;
            }
            DispatchMessageA(&message);
        }
        SDL_Delay(5);
    }
    return false;
}

// Gives each test a real, shown and focused window on the SDL backend. Without a display SetUp
// skips before creating anything; TearDown still runs then, and the null window handle tells it
// there is nothing to undo.
class X11Test : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        }
        Win32SelectBackend(Win32Backend::Sdl);
        ASSERT_NE(RegisterQuietClass("default name"), 0);
        window_ =
            CreateWindowExA(WS_EX_APPWINDOW, "default name", "Velorin", 0x06CA0000, CW_USEDEFAULT,
                            CW_USEDEFAULT, 320, 240, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        ShowWindow(window_, SW_SHOW);
        SetFocus(window_);
        SetForegroundWindow(window_);
    }
    void TearDown() override {
        if (window_ != nullptr) {
            // The window goes before its class, since a class still in use cannot be unregistered.
            EXPECT_TRUE(DestroyWindow(window_));
            EXPECT_TRUE(UnregisterClassA("default name", nullptr));
        }
    }
    HWND window_ = nullptr;
};

TEST_F(X11Test, VisualHasStencilAndNoAlpha) {
    HDC dc = GetDC(window_);
    ASSERT_NE(dc, nullptr);
    PIXELFORMATDESCRIPTOR descriptor = RendererPixelFormat();
    int format = ChoosePixelFormat(dc, &descriptor);
    ASSERT_TRUE(SetPixelFormat(dc, format, &descriptor));
    HGLRC context = wglCreateContext(dc);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    GLint stencil = 0;
    // Starting from -1 means that a query which writes nothing cannot pass for an alpha size of
    // zero; the stencil value starts at 0 for the same reason.
    GLint alpha = -1;
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    glGetIntegerv(GL_ALPHA_BITS, &alpha);
    EXPECT_GE(stencil, 1);
    EXPECT_EQ(alpha, 0);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    // The driver's version text has to name the compatibility profile, the one that keeps the
    // older fixed-function calls.
    EXPECT_NE(std::string(version).find("Compatibility"), std::string::npos) << version;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(SwapBuffers(dc));
    // The context is released from the thread before it is deleted.
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_TRUE(wglDeleteContext(context));
    EXPECT_EQ(ReleaseDC(window_, dc), 1);
}

// Pushes events straight into SDL's queue, so the test covers the translation into window messages
// without relying on the X server to route input.
TEST_F(X11Test, KeysAndCloseRequestsArriveAsMessages) {
    SDL_Window* sdlWindow = Win32GetSdlWindow(window_);
    ASSERT_NE(sdlWindow, nullptr);
    // WM_KEYDOWN carries a virtual key, not a character: the lower-case q arrives as 'Q', and
    // Return and keypad Enter both arrive as VK_RETURN.
    const std::pair<SDL_Keycode, WPARAM> keys[] = {
        {SDLK_ESCAPE, VK_ESCAPE},   {SDLK_q, 'Q'}, {SDLK_RETURN, VK_RETURN},
        {SDLK_KP_ENTER, VK_RETURN}, {SDLK_5, '5'}, {SDLK_F1, 0x70},
        {SDLK_SPACE, VK_SPACE}};
    MSG message{};
    for (const auto& [sym, virtualKey] : keys) {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        // The window ID is what ties the event to this window, whose handle WaitFor compares.
        key.key.windowID = SDL_GetWindowID(sdlWindow);
        key.key.state = SDL_PRESSED;
        key.key.keysym.sym = sym;
        key.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        ASSERT_EQ(SDL_PushEvent(&key), 1);
        ASSERT_TRUE(WaitFor(window_, WM_KEYDOWN, &message)) << sym;
        EXPECT_EQ(message.wParam, virtualKey) << sym;
    }

    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(sdlWindow);
    ASSERT_EQ(SDL_PushEvent(&close), 1);
    ASSERT_TRUE(WaitFor(window_, WM_CLOSE, &message));
    // A quit of the whole application also arrives as WM_CLOSE for the window. The earlier close
    // message was already removed by its own wait, so this one must come from the quit event.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    ASSERT_TRUE(WaitFor(window_, WM_CLOSE, &message));
}

TEST_F(X11Test, KeyPressedOnTheDisplayArrivesAsEscape) {
    // Let the window be mapped and focused before the X server routes the key to it.
    MSG message{};
    // Twenty rounds of pumping with 5 ms pauses allow at least 100 ms for this.
    for (int i = 0; i < 20; ++i) {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&message);
        }
        SDL_Delay(5);
    }
    // Sent to this window only: other programs may have windows on the same display.
    SDL_SysWMinfo info;
    // SDL reads the version in the structure to learn which layout the caller was built with, so
    // it must be filled in before the query.
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(Win32GetSdlWindow(window_), &info));
    // The x11 member of the union below is valid only for this subsystem.
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    std::string command = "xdotool key --window " +
                          std::to_string(static_cast<unsigned long>(info.info.x11.window)) +
                          " Escape";
    // Blocks until the tool exits; a missing tool gives a non-zero status and fails here, not as a
    // timeout in the wait.
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_TRUE(WaitFor(window_, WM_KEYDOWN, &message));
    EXPECT_EQ(message.wParam, VK_ESCAPE);
}

TEST_F(X11Test, DisplayModesAreStoredDepthAndWholeHertz) {
    DEVMODEA mode{};
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, 0, &mode));
    EXPECT_EQ(mode.dmBitsPerPel, 32u) << "a 24-bit visual is stored in 32 bits";
    EXPECT_GE(mode.dmPelsWidth, 640u);
    DEVMODEA current{};
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &current));
    EXPECT_EQ(current.dmBitsPerPel, 32u);
    DEVMODEA odd = current;
    // Only the size is flagged, so the refusal below is due to 1234x567 alone and not to the depth
    // or frequency copied from the current mode.
    odd.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    odd.dmPelsWidth = 1234;
    odd.dmPelsHeight = 567;
    EXPECT_EQ(ChangeDisplaySettingsA(&odd, CDS_FULLSCREEN), DISP_CHANGE_FAILED)
        << "no such mode: no silent change to another size";
}

// Uses the mode the display is already in, so the test does not depend on which other modes it
// offers.
TEST_F(X11Test, FullScreenAtTheDesktopSizeAndBack) {
    DEVMODEA desktop{};
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &desktop));
    desktop.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL | DM_DISPLAYFREQUENCY;
    ASSERT_EQ(ChangeDisplaySettingsA(&desktop, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(Win32GetSdlWindow(window_), &width, &height);
    EXPECT_EQ(static_cast<DWORD>(width), desktop.dmPelsWidth);
    EXPECT_EQ(static_cast<DWORD>(height), desktop.dmPelsHeight);
    EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    // Lets SDL take in the pending window events, so the size read next is the restored 320x240
    // that SetUp asked for.
    SDL_PumpEvents();
    SDL_GL_GetDrawableSize(Win32GetSdlWindow(window_), &width, &height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
}

TEST_F(X11Test, ScreenSaverIsOffWhileTheLayerRuns) {
    // The body does nothing to turn the screen saver off; it must already be off once SetUp has
    // selected the backend and created the window.
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
}

} // namespace
