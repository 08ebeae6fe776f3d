// The layer's single state object, the backend choice and the test hooks that only set
// or read state.
#include "platform/win32/Win32State.h"

#include <SDL.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The layer is loaded with the program, before main(): this is the process's start.
const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();

// The SDL video drivers that put windows in front of a user, as far as the environment
// names a display for them. SDL would otherwise fall back to its offscreen driver and
// "succeed" on a machine with no display at all.
std::string RealDisplayDrivers() {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen != nullptr && chosen[0] != '\0') {
        return chosen;
    }
    std::string drivers;
    const char* x11 = std::getenv("DISPLAY");
    if (x11 != nullptr && x11[0] != '\0') {
        drivers = "x11";
    }
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland != nullptr && wayland[0] != '\0') {
        drivers += drivers.empty() ? "wayland" : ",wayland";
    }
    return drivers;
}

void QuitVideoLocked(Win32State& state) {
    if (state.videoReady) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // SDL took its windows and contexts with it; the records stay, without them.
    for (auto& entry : state.windows) {
        entry.second.sdlWindow = nullptr;
    }
    for (auto& entry : state.contexts) {
        entry.second.sdlContext = nullptr;
    }
    state.videoReady = false;
    state.videoFailed = false;
}

} // namespace

Win32State& Win32GlobalState() {
    static Win32State* state = new Win32State(); // never destroyed: static destructors use it
    return *state;
}

uintptr_t Win32NewHandleLocked(Win32State& state) {
    state.nextHandle += 0x10;
    return state.nextHandle;
}

Win32WindowRecord* Win32FindWindowLocked(Win32State& state, HWND window) {
    auto found = state.windows.find(reinterpret_cast<uintptr_t>(window));
    return found == state.windows.end() ? nullptr : &found->second;
}

bool Win32FailsLocked(const Win32State& state, Win32Failure failure) {
    return state.failures.count(failure) != 0;
}

bool Win32EnsureVideoLocked(Win32State& state) {
    if (state.backend == Win32Backend::Null) {
        return false;
    }
    if (state.videoReady) {
        return true;
    }
    if (state.videoFailed) {
        return false;
    }
    if (state.backend == Win32Backend::Offscreen) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    } else {
        std::string drivers = RealDisplayDrivers();
        if (drivers.empty()) {
            state.videoFailed = true;
            state.windowFailure =
                "no X11 or Wayland display: DISPLAY and WAYLAND_DISPLAY are unset";
            return false;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
        // The windows' class is the program's name with a capital first letter, as GTK
        // names the dialog's: desktop entries find both by it (StartupWMClass).
        std::string programClass = program_invocation_short_name;
        if (!programClass.empty()) {
            programClass[0] =
                static_cast<char>(std::toupper(static_cast<unsigned char>(programClass[0])));
            setenv("SDL_VIDEO_X11_WMCLASS", programClass.c_str(), 0);
            setenv("SDL_VIDEO_WAYLAND_WMCLASS", programClass.c_str(), 0);
        }
    }
    // Closing the last window is a close request like any other, not an extra quit event.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.videoFailed = true;
        state.windowFailure = std::string("the display cannot be opened: ") + SDL_GetError();
        return false;
    }
    // The GL library stays loaded for as long as video runs, instead of being unloaded with
    // the last GL window: driver state stays valid for contexts made later, and nothing the
    // driver allocated is cut loose while the process runs.
    SDL_GL_LoadLibrary(nullptr);
    SDL_DisableScreenSaver();
    SDL_ShowCursor(state.cursorCounter >= 0 ? SDL_ENABLE : SDL_DISABLE);
    state.videoReady = true;
    state.videoThread = std::this_thread::get_id();
    return true;
}

bool Win32HasUserDisplayLocked(Win32State& state) {
    if (state.backend != Win32Backend::Sdl || !Win32EnsureVideoLocked(state)) {
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr &&
           (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
}

DWORD Win32TickCountLocked(const Win32State& state) {
    if (state.virtualClock) {
        return state.virtualNow;
    }
    auto elapsed = std::chrono::steady_clock::now() - kProcessStart;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    return static_cast<DWORD>(static_cast<uint64_t>(ms));
}

MSG Win32MakeMessageLocked(const Win32State& state, HWND window, UINT message, WPARAM wParam,
                           LPARAM lParam) {
    MSG made{};
    made.hwnd = window;
    made.message = message;
    made.wParam = wParam;
    made.lParam = lParam;
    made.time = Win32TickCountLocked(state);
    return made;
}

void Win32QueueInputLocked(Win32State& state, HWND window, UINT message, WPARAM wParam,
                           LPARAM lParam) {
    state.input.push_back(Win32MakeMessageLocked(state, window, message, wParam, lParam));
}

void Win32SelectBackend(Win32Backend backend) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (backend == state.backend) {
        return;
    }
    QuitVideoLocked(state);
    state.backend = backend;
}

Win32Backend Win32CurrentBackend() {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.backend;
}

void Win32SetMessageBoxRecorder(Win32MessageBoxRecorder recorder) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.recorder = std::move(recorder);
}

void Win32SetNullDisplayModes(const std::vector<Win32TestMode>& modes) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.nullModes = modes;
    state.nullCurrentMode = -1;
}

void Win32SetFailure(Win32Failure failure, bool fail) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (fail) {
        state.failures.insert(failure);
    } else {
        state.failures.erase(failure);
    }
}

void Win32ClearFailures() {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.failures.clear();
}

const Win32CallRecord& Win32Calls() {
    return Win32GlobalState().calls;
}

void Win32ResetCalls() {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.calls = Win32CallRecord{};
}

void Win32AllowNullContexts(bool allow) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.allowNullContexts = allow;
}

void Win32SetVirtualClock(bool enabled, DWORD startMilliseconds) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.virtualClock = enabled;
    state.virtualNow = startMilliseconds;
}

void Win32AdvanceVirtualClock(DWORD milliseconds) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.virtualNow += milliseconds;
}

void Win32KeepTimers() {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.keptTimers = state.timers;
    state.keptNextTimerId = state.nextTimerId;
}

void Win32RestoreTimers() {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.timers = state.keptTimers;
    state.nextTimerId = state.keptNextTimerId;
}

int Win32WindowCount() {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    return static_cast<int>(state.windows.size());
}

int Win32ClassCount() {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    return static_cast<int>(state.classes.size());
}

extern "C" DWORD GetTickCount(void) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    return Win32TickCountLocked(state);
}
