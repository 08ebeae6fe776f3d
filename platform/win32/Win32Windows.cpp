// Window classes and windows: one SDL window per top-level HWND on the Sdl and Offscreen
// backends, a plain record on the null backend and for the dialog layer's windows.
#include "platform/win32/Win32Internal.h"
#include "platform/win32/Win32State.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace {

// The 32-bit layout's size, which callers written against it pass.
constexpr UINT kWndClassExSize32 = 48;
// CreateWindowExA puts in both of these as soon as either dimension is CW_USEDEFAULT: a width left
// to default with a height of 300 gives 640 by 480.
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;
constexpr uintptr_t kStockCursorArrow = 32512;
constexpr uintptr_t kStockIconWinLogo = 32517;

// Win32 callers may pass a small number in place of a name, cast to a pointer. A value below
// 0x10000 is taken for such a number (32512, the arrow cursor, is one) and must not be read as
// text. Null counts as a number too.
bool IsResourceId(LPCSTR name) {
    return reinterpret_cast<uintptr_t>(name) < 0x10000;
}

// The visual is fixed when SDL creates the window, so the pixel format the renderer asks
// for later (double buffer, depth 16, stencil 1, no alpha) is requested here.
void SetGlAttributes() {
    // SDL keeps these attributes globally until they are changed, so the reset drops whatever an
    // earlier window or other code had asked for.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 1);
}

// The class registered under that name; end() for an unknown, null or atom name.
std::map<std::string, Win32ClassRecord>::iterator FindClassLocked(Win32State& state, LPCSTR name) {
    // The lookup below builds a std::string from the name, which would read memory at a null or
    // numeric pointer, so both are turned away first.
    if (name == nullptr || IsResourceId(name)) {
        return state.classes.end();
    }
    return state.classes.find(name);
}

// The pointer shows while the counter is 0 or more and hides from -1 down. Before video is up,
// only the counter records the change.
void ApplyCursorLocked(const Win32State& state) {
    if (state.videoReady) {
        SDL_ShowCursor(state.cursorCounter >= 0 ? SDL_ENABLE : SDL_DISABLE);
    }
}

// Removes a window together with all that refers to its handle here: its device context, SDL
// window, queued messages and timers. The caller holds the mutex and has checked that the handle
// is known, because the operator[] below would otherwise add an empty record.
void ForgetWindowLocked(Win32State& state, HWND window) {
    uintptr_t id = reinterpret_cast<uintptr_t>(window);
    Win32WindowRecord& record = state.windows[id];
    if (record.dc != nullptr) {
        state.dcs.erase(reinterpret_cast<uintptr_t>(record.dc));
    }
    if (record.sdlWindow != nullptr) {
        SDL_DestroyWindow(record.sdlWindow);
    }
    // The reference to the record is dead after this erase, so the steps below compare by handle
    // alone.
    state.windows.erase(id);
    // Messages still queued for the handle go as well, or they would later be handed out for a
    // window that has no record.
    auto sameWindow = [window](const MSG& message) { return message.hwnd == window; };
    state.posted.erase(std::remove_if(state.posted.begin(), state.posted.end(), sameWindow),
                       state.posted.end());
    state.input.erase(std::remove_if(state.input.begin(), state.input.end(), sameWindow),
                      state.input.end());
    state.timers.erase(
        std::remove_if(state.timers.begin(), state.timers.end(),
                       [window](const Win32TimerRecord& timer) { return timer.window == window; }),
        state.timers.end());
}

} // namespace

// Makes a window that is a record only: it has no class and no SDL window, whatever the backend.
// DestroyWindow ends it like the others and calls its procedure without a check, which is why a
// null procedure is refused here. The user data stays the caller's, as removing the record does
// not free it.
HWND Win32CreateInternalWindow(WNDPROC procedure, HWND parent, int controlId, void* userData) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (procedure == nullptr) {
        return nullptr;
    }
    uintptr_t id = Win32NewHandleLocked(state);
    Win32WindowRecord& record = state.windows[id];
    record.procedure = procedure;
    record.parent = parent;
    record.controlId = controlId;
    record.userData = userData;
    record.internal = true;
    return reinterpret_cast<HWND>(id);
}

bool Win32IsWindow(HWND window) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    return Win32FindWindowLocked(state, window) != nullptr;
}

void* Win32GetWindowUserData(HWND window) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    Win32WindowRecord* record = Win32FindWindowLocked(state, window);
    return record == nullptr ? nullptr : record->userData;
}

void Win32SetWindowUserData(HWND window, void* userData) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (Win32WindowRecord* record = Win32FindWindowLocked(state, window)) {
        record->userData = userData;
    }
}

HWND Win32GetParentWindow(HWND window) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    Win32WindowRecord* record = Win32FindWindowLocked(state, window);
    return record == nullptr ? nullptr : record->parent;
}

// Looks at direct children only, not at their children. If several share the id, the first in the
// order of the window table is returned.
HWND Win32FindChildWindow(HWND parent, int controlId) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    for (const auto& entry : state.windows) {
        if (entry.second.parent == parent && entry.second.controlId == controlId) {
            return reinterpret_cast<HWND>(entry.first);
        }
    }
    return nullptr;
}

// An unknown window also gives 0, so 0 alone does not prove that the window exists.
int Win32GetControlId(HWND window) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    Win32WindowRecord* record = Win32FindWindowLocked(state, window);
    return record == nullptr ? 0 : record->controlId;
}

// Null means either an unknown handle or a window without an SDL window. The pointer stays the
// layer's own and is dead once DestroyWindow has removed the window.
SDL_Window* Win32GetSdlWindow(HWND window) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    Win32WindowRecord* record = Win32FindWindowLocked(state, window);
    return record == nullptr ? nullptr : record->sdlWindow;
}

extern "C" {

// The handle is the stock number itself, so nothing is allocated and there is nothing to release.
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    if (instance == nullptr && reinterpret_cast<uintptr_t>(name) == kStockCursorArrow) {
        return reinterpret_cast<HCURSOR>(kStockCursorArrow);
    }
    return nullptr;
}

// The stock logo is answered with its own number. Any other icon must be asked for by text name
// and with the program's own module handle, and each successful load stores a new entry under a
// new handle, even for a name loaded before.
HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
    if (instance == nullptr && reinterpret_cast<uintptr_t>(name) == kStockIconWinLogo) {
        return reinterpret_cast<HICON>(kStockIconWinLogo);
    }
    if (instance == nullptr || instance != GetModuleHandleA(nullptr) || name == nullptr ||
        IsResourceId(name)) {
        return nullptr;
    }
    // The program's icons are pictures in its folder, NAME.svg.
    Win32IconRecord icon;
    if (!Win32LoadIconPicture(Win32ProgramDirectory() + "/" + name + ".svg", icon)) {
        return nullptr;
    }
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    HICON handle = reinterpret_cast<HICON>(Win32NewHandleLocked(state));
    state.icons[reinterpret_cast<uintptr_t>(handle)] = std::move(icon);
    // The first icon loaded becomes the program's icon; later ones do not replace it.
    if (state.programIcon == nullptr) {
        state.programIcon = handle;
    }
    return handle;
}

// Returns the new class's atom, or 0 when it is refused. A name already registered is refused and
// the first registration stays as it was.
ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (Win32FailsLocked(state, Win32Failure::RegisterClass) || windowClass == nullptr) {
        return 0;
    }
    if (windowClass->cbSize != sizeof(WNDCLASSEXA) && windowClass->cbSize != kWndClassExSize32) {
        return 0;
    }
    LPCSTR name = windowClass->lpszClassName;
    if (windowClass->lpfnWndProc == nullptr || name == nullptr || IsResourceId(name) ||
        name[0] == '\0' || state.classes.count(name) != 0) {
        return 0;
    }
    // This inserts the entry, so the checks have to come before it: a refused class then leaves
    // nothing in the table.
    Win32ClassRecord& record = state.classes[name];
    record.description = *windowClass;
    record.description.lpszClassName = nullptr; // the caller's text may not outlive the class
    record.atom = state.nextAtom++;
    return record.atom;
}

// A class can go only after its windows have gone, so callers destroy the windows first. A null or
// numeric name ends at the lookup and never reaches the comparison in the loop.
BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance) {
    (void)instance;
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    auto found = FindClassLocked(state, className);
    if (Win32FailsLocked(state, Win32Failure::UnregisterClass) || found == state.classes.end()) {
        return FALSE;
    }
    for (const auto& entry : state.windows) {
        if (entry.second.className == className) {
            return FALSE; // a window of the class still exists
        }
    }
    state.classes.erase(found);
    return TRUE;
}

// Creates the SDL window first and stores the record last, so a failed call leaves no handle
// behind. The window starts hidden until ShowWindow, and the class's procedure is not called
// during creation.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y,
                     int width, int height, HWND parent, void* menu, HINSTANCE instance,
                     void* param) {
    (void)menu;
    (void)instance;
    (void)param;
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    auto found = FindClassLocked(state, className);
    if (Win32FailsLocked(state, Win32Failure::CreateWindow) || found == state.classes.end()) {
        return nullptr;
    }
    // Tested before the sign check, because CW_USEDEFAULT is itself a negative int.
    if (width == CW_USEDEFAULT || height == CW_USEDEFAULT) {
        width = kDefaultWidth;
        height = kDefaultHeight;
    }
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    Win32WindowRecord record;
    record.className = className;
    record.procedure = found->second.description.lpfnWndProc;
    record.title = title == nullptr ? "" : title;
    record.style = style;
    record.exStyle = exStyle;
    record.width = width;
    record.height = height;
    record.parent = parent;
    if (state.backend != Win32Backend::Null) {
        if (!Win32EnsureVideoLocked(state)) {
            // A reason that is already recorded is kept; the general text only fills an empty one.
            if (state.windowFailure.empty()) {
                state.windowFailure = "no display";
            }
            return nullptr;
        }
        SetGlAttributes();
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
        // WS_CAPTION consists of two bits, so the whole mask is compared: a popup with just one of
        // them, such as WS_BORDER, still counts as having no caption.
        if ((style & WS_POPUP) != 0 && (style & WS_CAPTION) != WS_CAPTION) {
            flags |= SDL_WINDOW_BORDERLESS;
            SDL_DisplayMode desktop{};
            // A popup that exactly covers the first display becomes a desktop-fullscreen window.
            // On a 1920x1080 desktop, 1920x1080 at 0,0 qualifies, while 1280x720 at 0,0 is merely
            // borderless.
            if (x == 0 && y == 0 && SDL_GetDesktopDisplayMode(0, &desktop) == 0 &&
                desktop.w == width && desktop.h == height) {
                flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            }
        }
        int left = x == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : x;
        int top = y == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : y;
        record.sdlWindow = SDL_CreateWindow(record.title.c_str(), left, top, width, height, flags);
        if (record.sdlWindow == nullptr) {
            state.windowFailure = std::string("the display refused the window: ") + SDL_GetError();
            return nullptr;
        }
        // The class holds only the icon's handle; the picture is looked up here, and a handle that
        // is not in the table leaves SDL's default icon.
        auto icon = state.icons.find(reinterpret_cast<uintptr_t>(found->second.description.hIcon));
        if (icon != state.icons.end()) {
            Win32SetSdlWindowIcon(record.sdlWindow, icon->second);
        }
    }
    // Success clears the reason of an earlier failure. The refusals at the top, for an unknown
    // class or a bad size, leave the text untouched.
    state.windowFailure.clear();
    uintptr_t id = Win32NewHandleLocked(state);
    state.windows[id] = record;
    return reinterpret_cast<HWND>(id);
}

// The pointer leads into the shared string, so the caller should use or copy the text before the
// next CreateWindowExA, which may rewrite it. An empty text means that no reason is recorded.
const char* Win32WindowFailure() {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.windowFailure.c_str();
}

// Tells the window's procedure first, then destroys the children, then removes the record. The
// lock is let go around the procedure and the recursion, since both may enter functions that take
// this same mutex, and a std::mutex must not be locked twice by one thread.
BOOL DestroyWindow(HWND window) {
    Win32State& state = Win32GlobalState();
    WNDPROC procedure = nullptr;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        Win32WindowRecord* record = Win32FindWindowLocked(state, window);
        if (Win32FailsLocked(state, Win32Failure::DestroyWindow) || record == nullptr) {
            return FALSE;
        }
        procedure = record->procedure;
    }
    procedure(window, WM_DESTROY, 0, 0);
    // The children are gathered after WM_DESTROY, so those the procedure has already destroyed are
    // not listed. Their handles are copied because each destruction changes the table being
    // walked.
    std::vector<HWND> children;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        for (const auto& entry : state.windows) {
            if (entry.second.parent == window) {
                children.push_back(reinterpret_cast<HWND>(entry.first));
            }
        }
    }
    for (HWND child : children) {
        DestroyWindow(child);
    }
    std::lock_guard<std::mutex> lock(state.mutex);
    // The procedure and the children ran without the lock and may have removed this window
    // already, so it is looked up again before ForgetWindowLocked, which needs an existing record.
    if (Win32FindWindowLocked(state, window) != nullptr) {
        ForgetWindowLocked(state, window);
    }
    return TRUE;
}

// Returns whether the window was visible before, not whether the call worked. Every command other
// than SW_HIDE simply shows the window, so minimising or maximising commands do no more than that.
BOOL ShowWindow(HWND window, int command) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    Win32WindowRecord* record = Win32FindWindowLocked(state, window);
    if (record == nullptr) {
        return FALSE;
    }
    BOOL wasVisible = record->visible ? TRUE : FALSE;
    record->visible = command != SW_HIDE;
    if (record->sdlWindow != nullptr) {
        if (record->visible) {
            SDL_ShowWindow(record->sdlWindow);
        } else {
            SDL_HideWindow(record->sdlWindow);
        }
    }
    return wasVisible;
}

HWND SetFocus(HWND window) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    Win32WindowRecord* record = Win32FindWindowLocked(state, window);
    if (record == nullptr) {
        return nullptr;
    }
    HWND previous = nullptr;
    for (const auto& entry : state.windows) {
        // The null test matters: when no window has the focus, SDL returns null, which would
        // otherwise match every record without an SDL window.
        if (entry.second.sdlWindow != nullptr && entry.second.sdlWindow == SDL_GetKeyboardFocus()) {
            previous = reinterpret_cast<HWND>(entry.first);
        }
    }
    if (record->sdlWindow != nullptr) {
        SDL_RaiseWindow(record->sdlWindow);
        SDL_SetWindowInputFocus(record->sdlWindow); // ignored by SDL while the window is unmapped
    }
    return previous;
}

// A window that is only a record has nothing to raise but still reports success.
BOOL SetForegroundWindow(HWND window) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    Win32WindowRecord* record = Win32FindWindowLocked(state, window);
    if (record == nullptr) {
        return FALSE;
    }
    if (record->sdlWindow != nullptr) {
        SDL_RaiseWindow(record->sdlWindow);
    }
    return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    Win32WindowRecord* record = Win32FindWindowLocked(state, window);
    if (record == nullptr || rect == nullptr) {
        return FALSE;
    }
    int width = record->width;
    int height = record->height;
    // SDL is asked for the present size, as a window may have been resized since its creation; the
    // record's size serves windows without an SDL window. The corner is 0,0, so right and bottom
    // equal width and height.
    if (record->sdlWindow != nullptr) {
        SDL_GetWindowSize(record->sdlWindow, &width, &height);
    }
    *rect = RECT{0, 0, width, height};
    return TRUE;
}

// Closing destroys the window, which sends WM_DESTROY to its procedure. A procedure that wants to
// stay open must therefore handle WM_CLOSE itself and not pass it on.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)wParam;
    (void)lParam;
    if (message == WM_CLOSE) {
        DestroyWindow(window);
    }
    return 0;
}

// Calls nest: from 0, two hides give -2, and one show brings it to -1, still hidden. Each hide
// needs its own show.
int ShowCursor(BOOL show) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.cursorCounter += show ? 1 : -1;
    ApplyCursorLocked(state);
    return state.cursorCounter;
}

} // extern "C"
