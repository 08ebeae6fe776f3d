/*
 * Collects the window's description in members that the setters fill, and hands it to the system
 * when Create runs. Title, icon, size, style and window class therefore have to be set before
 * Create, as InitializeEngine does. window_ and windowClass_.lpszClassName double as state marks:
 * Destroy acts on each that is non-null and then nulls it, so the destructor can follow an
 * explicit Destroy. A failing step stores its code, from which GetMessage later picks the text.
 */
#include "shell/MainWindow.h"

#include "common/Log.h"

namespace {

MainWindow* currentMainWindow = nullptr;

} // namespace

MainWindow::MainWindow() {
    LogStep("Main Window initialization");
    windowClass_.cbSize = sizeof(WNDCLASSEXA);
    currentMainWindow = this;
    LogSucceeded();
}

MainWindow::~MainWindow() {
    if (Destroy()) {
        LogSucceeded();
    } else {
        LogFailed();
    }
    if (currentMainWindow == this) {
        currentMainWindow = nullptr;
    }
}

MainWindow* MainWindow::current() {
    return currentMainWindow;
}

void MainWindow::SetIcon(HICON icon) {
    windowClass_.hIcon = icon;
}

// Keeps only the pointer, so the text must outlive its use by Create and GetTitle; a string
// literal does.
void MainWindow::SetTitle(const char* title) {
    title_ = title;
}

void MainWindow::SetUpWindowClass(WNDPROC procedure) {
    windowClass_.style = kClassStyle;
    windowClass_.lpfnWndProc = procedure;
    windowClass_.hInstance = GetModuleHandleA(nullptr);
    windowClass_.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass_.lpszClassName = kClassName;
}

bool MainWindow::Create() {
    LogStep("Main Window creation");
    ShowCursor(fullScreen_ || coversDesktop_ ? FALSE : TRUE);

    LogStep("Registering Main Window class");
    if (RegisterClassExA(&windowClass_) == 0) {
        LogFailed();
        code = kRegisterClassFailed;
        return false;
    }
    LogSucceeded();

    LogStep("Creating Main Window");
    const int position = coversDesktop_ ? 0 : CW_USEDEFAULT;
    window_ = CreateWindowExA(WS_EX_APPWINDOW, windowClass_.lpszClassName, title_, style_, position,
                              position, GetWidth(), GetHeight(), nullptr, nullptr,
                              windowClass_.hInstance, nullptr);
    if (window_ == nullptr) {
        LogFailed();
        code = kCreateWindowFailed;
        // The reason goes into a member because GetMessage hands out a pointer into the string,
        // which a local would not outlive.
        const std::string reason = Win32WindowFailure();
        createFailure_ = "Could not create Main Window.";
        if (!reason.empty()) {
            createFailure_ += "\n" + reason;
        }
        return false;
    }
    LogSucceeded();

    ShowWindow(window_, SW_SHOW);
    SetFocus(window_);
    SetForegroundWindow(window_);
    return true;
}

bool MainWindow::Destroy() {
    LogStep("Main Window destruction");
    LogStep("Destroy Main Window");
    // The window goes first: the system refuses to unregister a class that still has a window, so
    // a failed DestroyWindow returns before the class is touched.
    if (window_ != nullptr) {
        if (!DestroyWindow(window_)) {
            LogFailed();
            code = kDestroyWindowFailed;
            return false;
        }
        window_ = nullptr;
    }
    LogSucceeded();

    LogStep("Unregister Main Window class");
    if (windowClass_.lpszClassName != nullptr) {
        if (!UnregisterClassA(windowClass_.lpszClassName, windowClass_.hInstance)) {
            LogFailed();
            code = kUnregisterClassFailed;
            return false;
        }
        windowClass_.lpszClassName = nullptr;
    }
    LogSucceeded();

    ShowCursor(TRUE);
    return true;
}

void MainWindow::SetFullScreen(bool fullScreen) {
    // The exclusive-or undoes itself, so flipping without a real change would give the wrong
    // style. From the initial 0x86000000, SetFullScreen(false) gives 0x06CA0000, and a second
    // false leaves it there.
    if (fullScreen != fullScreen_) {
        style_ ^= kStyleFlip;
        fullScreen_ = fullScreen;
    }
}

void MainWindow::SetDesktopCover(LONG width, LONG height) {
    style_ = kFullScreenStyle;
    fullScreen_ = false;
    coversDesktop_ = true;
    SetWidth(width);
    SetHeight(height);
}

void MainWindow::SetWidth(LONG width) {
    client_.right = width;
}

void MainWindow::SetHeight(LONG height) {
    client_.bottom = height;
}

const char* MainWindow::GetMessage() const {
    switch (code) {
    case kRegisterClassFailed:
        return "Could not register Main Window Class.";
    case kCreateWindowFailed:
        return createFailure_.empty() ? "Could not create Main Window." : createFailure_.c_str();
    case kUnregisterClassFailed:
        return "Could not unregister Main Window Class.";
    case kDestroyWindowFailed:
        return "Could not destroy Main Window.";
    default:
        return "Unknown Main Window error has occured.";
    }
}
