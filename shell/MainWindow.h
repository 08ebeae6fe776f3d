// The program's main window: the window class, the window itself and the full-screen choice.
// One instance, a local object of WinMain, registered as the current main window while it
// lives. Failures record a code and return false; Show presents the code's message:
//   2 "Could not register Main Window Class."
//   3 "Could not create Main Window." and, on a second line, why when the system says (for
//     instance "no X11 or Wayland display: DISPLAY and WAYLAND_DISPLAY are unset")
//   4 "Could not unregister Main Window Class."
//   5 "Could not destroy Main Window."
//   any other "Unknown Main Window error has occured."
#pragma once

#include <string>

#include "common/EngineError.h"
#include "platform/win32/Win32.h"

class MainWindow : public EngineError {
public:
    static constexpr uint32_t kRegisterClassFailed = 2;
    static constexpr uint32_t kCreateWindowFailed = 3;
    static constexpr uint32_t kUnregisterClassFailed = 4;
    static constexpr uint32_t kDestroyWindowFailed = 5;

    // A bare pop-up: WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN.
    static constexpr DWORD kFullScreenStyle = 0x86000000;
    // Exclusive-or with this turns the pop-up into a captioned window with system menu and
    // minimise box (0x06CA0000), and back.
    static constexpr DWORD kStyleFlip = 0x80CA0000;
    static constexpr UINT kClassStyle = CS_VREDRAW | CS_HREDRAW | CS_OWNDC;
    static constexpr const char* kClassName = "default name";

    // Logs "Main Window initialization": client rectangle 0, 0, 640, 480, full screen,
    // zeroed class description (cbSize the size of this layout; 48 in the 32-bit one), no
    // window, no title.
    MainWindow();
    // Destroys the window and unregisters the class; shows nothing.
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // The main window while one exists, else null.
    static MainWindow* current();

    void SetIcon(HICON icon);
    void SetTitle(const char* title);
    // Class "default name" with the procedure, the arrow cursor, style 0x23 and the program's
    // module handle.
    void SetUpWindowClass(WNDPROC procedure);

    // Registers the class and creates the window at the system's default position (at (0, 0)
    // when it covers the desktop) with the whole-window size width x height; shows, focuses and
    // raises it. False with code 2 or 3.
    bool Create();
    // Destroys the window and unregisters the class (each only when it exists) and shows the
    // cursor again. False with code 5 or 4.
    bool Destroy();

    // A change of the flag flips the style (exclusive-or with kStyleFlip); the same value
    // again changes nothing.
    void SetFullScreen(bool fullScreen);
    bool IsFullScreen() const { return fullScreen_; }
    // A bare pop-up at (0, 0) of the desktop's size, which covers the desktop without a mode
    // change: the window is not full screen for the renderer (no mode is switched), and the
    // cursor is hidden as in full screen.
    void SetDesktopCover(LONG width, LONG height);
    bool CoversDesktop() const { return coversDesktop_; }
    // Right and bottom of the client rectangle.
    void SetWidth(LONG width);
    void SetHeight(LONG height);
    LONG GetWidth() const { return client_.right - client_.left; }
    LONG GetHeight() const { return client_.bottom - client_.top; }

    DWORD GetStyle() const { return style_; }
    const char* GetTitle() const { return title_; }
    const WNDCLASSEXA& GetWindowClass() const { return windowClass_; }
    HWND GetHandle() const { return window_; }
    // The address handed to the modules' Init.
    HWND* GetHandleAddress() { return &window_; }

    const char* GetMessage() const override;

private:
    HWND window_ = nullptr;
    RECT client_{0, 0, 640, 480};
    WNDCLASSEXA windowClass_{};
    DWORD style_ = kFullScreenStyle;
    const char* title_ = nullptr;
    bool fullScreen_ = true;
    bool coversDesktop_ = false;
    std::string createFailure_; // code 3's message with the system's reason
};
