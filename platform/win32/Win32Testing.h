// Hooks of the Win32 layer for tests and for the frame-capture tool. The program itself
// never calls them: it always runs on the SDL backend.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/Win32.h"

enum class Win32Backend {
    Sdl,       // real windows on the current display (the default)
    Offscreen, // SDL's offscreen video driver: a real GL context, nothing on screen
    Null,      // no display, no GL: windows are records, contexts cannot be created
};

// Chooses the backend; call before the first window, display-mode or message call.
void Win32SelectBackend(Win32Backend backend);
Win32Backend Win32CurrentBackend();

// Every MessageBoxA call goes to the recorder instead of the screen while one is set
// (pass an empty function to restore normal behaviour).
using Win32MessageBoxRecorder =
    std::function<void(const std::string& text, const std::string& caption)>;
void Win32SetMessageBoxRecorder(Win32MessageBoxRecorder recorder);

// The display modes EnumDisplaySettingsA reports on the null backend, in order.
struct Win32TestMode {
    DWORD width;
    DWORD height;
    DWORD bitsPerPixel;
    DWORD frequency;
};
void Win32SetNullDisplayModes(const std::vector<Win32TestMode>& modes);

// Calls the null backend can be told to fail, to reach failure paths.
enum class Win32Failure {
    RegisterClass,
    CreateWindow,
    DestroyWindow,
    UnregisterClass,
    ChangeDisplaySettings,
    GetDC,
    ReleaseDC,
    ChoosePixelFormat,
    SetPixelFormat,
    CreateContext,
    MakeCurrent,
    DeleteContext,
};
// While set, every call of that kind fails (on every backend).
void Win32SetFailure(Win32Failure failure, bool fail);
void Win32ClearFailures();

// What the layer saw, for assertions.
struct Win32CallRecord {
    int changeDisplaySettingsWithMode = 0;   // ChangeDisplaySettingsA(mode, CDS_FULLSCREEN)
    int changeDisplaySettingsRestore = 0;    // ChangeDisplaySettingsA(null, 0)
    DEVMODEA lastMode{};                     // the last mode asked for
    PIXELFORMATDESCRIPTOR lastPixelFormat{}; // the last descriptor given to ChoosePixelFormat
    int swapBuffers = 0;
};
const Win32CallRecord& Win32Calls();
void Win32ResetCalls();

// On the null backend a context can still be "made current" when this is set, so code that
// only records state can be driven (no GL call may be made on it).
void Win32AllowNullContexts(bool allow);

// A virtual clock for GetTickCount: while enabled, GetTickCount returns the virtual time,
// which moves only through Win32AdvanceVirtualClock. Timers are due by the same clock.
void Win32SetVirtualClock(bool enabled, DWORD startMilliseconds = 0);
void Win32AdvanceVirtualClock(DWORD milliseconds);
// A copy of every timer as it stands (id, period, due time), and putting that copy back:
// timers set, killed or fired in between are as they were at the keep.
void Win32KeepTimers();
void Win32RestoreTimers();

// Injects a window-system event as the backend would deliver it (null backend).
void Win32InjectKey(HWND window, WPARAM virtualKey);
void Win32InjectCloseRequest(HWND window);

// The directory LoadLibraryA searches first (the program's own by default).
void Win32SetProgramDirectory(const std::string& directory);
std::string Win32ProgramDirectory();
// The folder the program reads its data from: the data folder of an installed tree, given
// relative to the program's folder when the layer is built, when it is there; otherwise the
// program's own folder (the build tree, or a program folder with its data beside it).
std::string Win32DataDirectory();

// Number of live windows and registered classes.
int Win32WindowCount();
int Win32ClassCount();
