// The Win32 + WGL subset the shell and the two modules are written in, implemented over
// SDL2 (windows, events, display modes, GL contexts), GTK 3 (the setup dialog) and POSIX
// (libraries, files, clocks). One shared library serves the program and both modules, so
// the message queue, the timer table, the cursor counter and the window list exist once.
//
// | Area           | Calls                                          | Fidelity
// |----------------|------------------------------------------------|---------------------------
// | windows        | RegisterClassExA, CreateWindowExA, ...         | one SDL window per HWND
// | messages       | PeekMessageA, DispatchMessageA, PostMessageA   | keys, close, timers, posted
// | timers         | SetTimer/KillTimer                             | main thread, >= 10 ms
// | message boxes  | MessageBoxA                                    | SDL box, stderr headless
// | dialogs        | DialogBoxParamA and the control calls          | GTK 3 from a template
// | display modes  | EnumDisplaySettingsA, ChangeDisplaySettingsA   | 24-bit shown as 32, exact
// | libraries      | LoadLibraryA, GetProcAddress, FreeLibrary      | program directory first
// | files          | GetTempPathA, GetTempFileNameA, CreateFileA    | exclusive, mode 0600
// | time, random   | GetTickCount, CrtRand                          | ms since start, 15-bit
// | GL context     | GetDC, ChoosePixelFormat, wgl*, SwapBuffers    | SDL GL context
// | swap interval  | wglSwapIntervalEXT                             | -1 adaptive, falls to 1
// | metrics        | GetSystemMetrics (SM_CXSCREEN, SM_CYSCREEN)    | desktop mode of display 0
// | termination    | SIGINT, SIGTERM (Win32Signals.h)               | close request; dialog Cancel
// | arguments      | __argc, __argv                                 | the C run-time's, as main got
//
// Backends: Sdl (X11 or Wayland), Offscreen (SDL's offscreen driver: GL without a display)
// and Null (no display, no GL: records only); the choice and the test hooks live in
// Win32Testing.h. Win32Internal.h gives the dialog part of the layer its window records.
#pragma once

#include "common/SystemServices.h"

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// GetSystemMetrics.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_OWNDC = 0x0020;

// ShowWindow.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;

// Keys and system commands.
constexpr WPARAM VK_RETURN = 0x0D;
constexpr WPARAM VK_ESCAPE = 0x1B;
constexpr WPARAM VK_SPACE = 0x20;
constexpr WPARAM SC_SCREENSAVE = 0xF140;
constexpr WPARAM SC_MONITORPOWER = 0xF170;

// PeekMessageA.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// Stock resources: MAKEINTRESOURCE values.
#define MAKEINTRESOURCEA(i) (reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(static_cast<WORD>(i))))
#define IDC_ARROW MAKEINTRESOURCEA(32512)
#define IDI_WINLOGO MAKEINTRESOURCEA(32517)

inline WORD LOWORD(uintptr_t value) {
    return static_cast<WORD>(value & 0xFFFF);
}
inline WORD HIWORD(uintptr_t value) {
    return static_cast<WORD>((value >> 16) & 0xFFFF);
}
inline WPARAM MAKEWPARAM(WORD low, WORD high) {
    return static_cast<WPARAM>(low) | (static_cast<WPARAM>(high) << 16);
}

struct POINT {
    LONG x;
    LONG y;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// cbSize is sizeof(WNDCLASSEXA) of this layout (48, the 32-bit layout's size, is accepted
// too); RegisterClassExA checks it.
struct WNDCLASSEXA {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    void* hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
};

// Display modes: the 148-byte layout without the panning fields.
constexpr DWORD DM_BITSPERPEL = 0x00040000;
constexpr DWORD DM_PELSWIDTH = 0x00080000;
constexpr DWORD DM_PELSHEIGHT = 0x00100000;
constexpr DWORD DM_DISPLAYFREQUENCY = 0x00400000;
constexpr DWORD ENUM_CURRENT_SETTINGS = 0xFFFFFFFF;
constexpr DWORD CDS_FULLSCREEN = 0x00000004;
constexpr LONG DISP_CHANGE_SUCCESSFUL = 0;
constexpr LONG DISP_CHANGE_FAILED = -1;
constexpr LONG DISP_CHANGE_BADMODE = -2;

struct DEVMODEA {
    BYTE dmDeviceName[32];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    BYTE dmPrinterOrDisplayFields[16];
    short dmColor;
    short dmDuplex;
    short dmYResolution;
    short dmTTOption;
    short dmCollate;
    BYTE dmFormName[32];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
    DWORD dmICMMethod;
    DWORD dmICMIntent;
    DWORD dmMediaType;
    DWORD dmDitherType;
    DWORD dmReserved1;
    DWORD dmReserved2;
};
static_assert(sizeof(DEVMODEA) == 148, "DEVMODEA is the 148-byte layout");

// Pixel format.
constexpr DWORD PFD_DOUBLEBUFFER = 0x00000001;
constexpr DWORD PFD_DRAW_TO_WINDOW = 0x00000004;
constexpr DWORD PFD_SUPPORT_OPENGL = 0x00000020;
constexpr BYTE PFD_TYPE_RGBA = 0;
constexpr BYTE PFD_MAIN_PLANE = 0;

struct PIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
};
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "PIXELFORMATDESCRIPTOR is 40 bytes");

// Dialogs and controls.
using DLGPROC = INT_PTR (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
constexpr UINT BN_CLICKED = 0;
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr LRESULT CB_ERR = -1;

extern "C" {

// The program's arguments as the C run-time splits them (argv[0] the program), besides the
// command line WinMain receives; 0 and null until the entry point stores them.
extern int __argc;
extern char** __argv;

// Why the last CreateWindowExA of a top-level window failed, in a few words (for instance "no
// X11 or Wayland display: DISPLAY and WAYLAND_DISPLAY are unset"); "" after a success. Valid
// until the next window call.
const char* Win32WindowFailure();

// Modules and libraries.
// The program's own module handle for a null name; null for any other name.
HMODULE GetModuleHandleA(LPCSTR name);
// A bare file name is looked for in the program's own directory first, then by the
// system's normal search. Null when the file is missing or not a loadable library.
HMODULE LoadLibraryA(LPCSTR fileName);
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);

// Windows.
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
// 0 when cbSize or the procedure is wrong or the name is taken.
ATOM RegisterClassExA(const WNDCLASSEXA* windowClass);
BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);
// Windowed styles (WS_CAPTION) give a decorated window, WS_POPUP a borderless one; a WS_POPUP
// window at (0, 0) exactly the desktop's size (GetSystemMetrics) covers the desktop as SDL's
// desktop full screen, without a mode change. The size given becomes the SDL window's
// drawable size (the window manager puts its frame outside),
// so every pixel of a viewport of that size is seen. The GL visual (compatibility profile,
// double buffer, depth 16 or more, stencil 1 or more, no alpha) is fixed here: SDL cannot
// change it later. Null when the class is unknown or no window can be made (no display).
// The window starts hidden; ShowWindow shows it.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y,
                     int width, int height, HWND parent, void* menu, HINSTANCE instance,
                     void* param);
BOOL DestroyWindow(HWND window);
BOOL ShowWindow(HWND window, int command);
HWND SetFocus(HWND window);
BOOL SetForegroundWindow(HWND window);
BOOL GetClientRect(HWND window, RECT* rect);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Win32 counter semantics: the cursor shows while the counter is >= 0. Returns the counter.
int ShowCursor(BOOL show);

// Messages.
// Takes the next message for any window of the thread or the thread itself: posted
// messages first, then window-system events (Escape and other keys as WM_KEYDOWN with
// virtual-key codes, close requests and quit requests as WM_CLOSE to the window, the first
// window for a quit request or a termination signal, Win32Signals.h), then due timers as
// WM_TIMER (one per due time, however late), and WM_QUIT last (any message range; never with
// a window filter).
BOOL PeekMessageA(MSG* message, HWND window, UINT first, UINT last, UINT remove);
BOOL TranslateMessage(const MSG* message);
// Calls the window's procedure; a WM_TIMER with a TIMERPROC in lParam calls the timer.
LRESULT DispatchMessageA(const MSG* message);
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

// Display modes of the primary display.
BOOL EnumDisplaySettingsA(LPCSTR device, DWORD modeNumber, DEVMODEA* mode);
// (mode, CDS_FULLSCREEN): the main window becomes full screen at exactly that size, or
// DISP_CHANGE_FAILED. (null, 0): back to the desktop mode.
LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags);

// Dialogs: a modal dialog built from the template registered for (instance, resource id);
// returns the EndDialog value, or -1 when there is no such template.
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure,
                        LPARAM parameter);
BOOL EndDialog(HWND dialog, INT_PTR result);
HWND GetDlgItem(HWND dialog, int id);
BOOL EnableWindow(HWND window, BOOL enable);
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);

// GL context.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor);
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* descriptor);
HGLRC wglCreateContext(HDC dc);
BOOL wglMakeCurrent(HDC dc, HGLRC context);
BOOL wglDeleteContext(HGLRC context);
BOOL SwapBuffers(HDC dc);
// The calling thread's current context waits for interval vertical blanks per SwapBuffers:
// 0 never, 1 every time, -1 adaptive (late frames are shown at once). An adaptive request
// the driver cannot honour falls back to 1. FALSE without a current context or when the
// driver refuses.
BOOL wglSwapIntervalEXT(int interval);

// Desktop size in pixels of the primary display for SM_CXSCREEN and SM_CYSCREEN; 0 for any
// other index or when there is no display.
int GetSystemMetrics(int index);

} // extern "C"

// The program's entry point, defined by the shell and called by the layer's main() with the
// program's own folder as the current directory and termination signals caught.
int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
