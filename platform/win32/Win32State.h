// The process-wide state of the Win32 layer: windows, classes, the message queue, timers,
// contexts, open files and libraries, the test hooks. One instance per process, living in
// the layer's shared library; every entry point locks `mutex` while it reads or changes it
// and releases it before calling back into a window procedure, a timer or a recorder.
#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/Win32Testing.h"

struct SDL_Window;

struct Win32WindowRecord {
    std::string className;
    WNDPROC procedure = nullptr;
    std::string title;
    DWORD style = 0;
    DWORD exStyle = 0;
    int width = 0;
    int height = 0;
    HWND parent = nullptr;
    int controlId = 0;
    void* userData = nullptr;
    SDL_Window* sdlWindow = nullptr;
    bool visible = false;
    bool fullScreen = false;
    bool internal = false; // a dialog or control record without an SDL window
    HDC dc = nullptr;      // the window's own device context once GetDC asked for it
};

struct Win32ClassRecord {
    WNDCLASSEXA description{};
    ATOM atom = 0;
};

// An icon of the program's own, loaded by LoadIconA: RGBA pixels, rows top to bottom.
struct Win32IconRecord {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

struct Win32TimerRecord {
    HWND window = nullptr;
    UINT_PTR id = 0;
    TIMERPROC procedure = nullptr;
    DWORD period = 0;
    DWORD due = 0;
};

struct Win32ContextRecord {
    HWND window = nullptr;
    void* sdlContext = nullptr; // SDL_GLContext; null for a null-backend context
};

struct Win32State {
    std::mutex mutex;
    Win32Backend backend = Win32Backend::Sdl;

    // SDL video, initialised on first need by the thread that then owns the event queue.
    bool videoReady = false;
    bool videoFailed = false;
    // Why the last window could not be made (no display, SDL's refusal); "" after a success.
    std::string windowFailure;
    std::thread::id videoThread;

    uintptr_t nextHandle = 0x10000;
    std::map<uintptr_t, Win32WindowRecord> windows;
    std::map<std::string, Win32ClassRecord> classes;
    std::map<uintptr_t, Win32IconRecord> icons;
    // The first icon of the program's own: the one windows without their own show (dialogs,
    // message boxes), as the system shows a program's first icon.
    HICON programIcon = nullptr;
    ATOM nextAtom = 0xC000;
    std::map<uintptr_t, HWND> dcs;
    std::map<uintptr_t, Win32ContextRecord> contexts;
    std::map<std::thread::id, HGLRC> currentContexts; // wglMakeCurrent, per thread

    std::deque<MSG> posted; // PostMessageA, any thread
    std::deque<MSG> input;  // window-system events, converted
    bool quitPending = false;
    bool terminationDelivered = false; // the termination signal's close request was queued
    int quitCode = 0;
    std::vector<Win32TimerRecord> timers;
    UINT_PTR nextTimerId = 1;
    std::vector<Win32TimerRecord> keptTimers; // Win32KeepTimers
    UINT_PTR keptNextTimerId = 1;

    int cursorCounter = 0;

    std::set<Win32Failure> failures;
    Win32CallRecord calls;
    Win32MessageBoxRecorder recorder;
    std::vector<Win32TestMode> nullModes;
    int nullCurrentMode = -1;
    bool allowNullContexts = false;
    bool virtualClock = false;
    DWORD virtualNow = 0;

    std::string programDirectory;   // empty: the directory of /proc/self/exe
    std::map<void*, int> libraries; // dlopen handle -> LoadLibraryA count
    std::set<int> files;            // descriptors handed out by CreateFileA
    UINT tempNameCalls = 0;         // GetTempFileNameA calls, to vary the first candidate
};

// The single instance.
Win32State& Win32GlobalState();

// New handle value for a window, device context or rendering context (never reused).
uintptr_t Win32NewHandleLocked(Win32State& state);

// The window record for a handle, or null.
Win32WindowRecord* Win32FindWindowLocked(Win32State& state, HWND window);

// True while a failure of that kind is injected.
bool Win32FailsLocked(const Win32State& state, Win32Failure failure);

// Initialises SDL video for the Sdl and Offscreen backends; false when there is no display
// (or on the null backend). Only the first successful caller's thread pumps events.
bool Win32EnsureVideoLocked(Win32State& state);

// True when windows and message boxes reach a user: the Sdl backend on an X11 or Wayland
// display (not SDL's offscreen or dummy drivers chosen through the environment).
bool Win32HasUserDisplayLocked(Win32State& state);

// GetTickCount's value; the lock must be held.
DWORD Win32TickCountLocked(const Win32State& state);

// A message stamped with the current tick count.
MSG Win32MakeMessageLocked(const Win32State& state, HWND window, UINT message, WPARAM wParam,
                           LPARAM lParam);

// Queues a window-system event as a message (the lock must be held).
void Win32QueueInputLocked(Win32State& state, HWND window, UINT message, WPARAM wParam,
                           LPARAM lParam);

// Icons (Win32Icons.cpp). The picture file at path, drawn at the icon size into icon; false
// when it cannot be read.
bool Win32LoadIconPicture(const std::string& path, Win32IconRecord& icon);
// Shows the icon as the SDL window's (task bars, window lists).
void Win32SetSdlWindowIcon(SDL_Window* window, const Win32IconRecord& icon);
// Gives a GTK window (a GtkWindow*) the program's first icon, when one was loaded.
void Win32SetGtkWindowIcon(void* gtkWindow);
