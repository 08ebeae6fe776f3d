// The system services that code above the shell relies on: the Win32 vocabulary of message
// boxes, ticks, timers, temporary files, extension entry points and the C run-time's 15-bit
// random numbers. The Win32 layer (platform/win32) implements every function declared here;
// its own header adds the window, dialog and context calls that only the shell and the
// modules use. Each declaration states its failure contract.
#pragma once

#include <cstddef>
#include <cstdint>

using BOOL = int;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using LONG = int32_t;
using UINT = unsigned int;
using CHAR = char;
using UINT_PTR = uintptr_t;
using INT_PTR = intptr_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using ATOM = uint16_t;
using LPCSTR = const char*;
using LPSTR = char*;

struct HWND__;
struct HINSTANCE__;
struct HDC__;
struct HGLRC__;
struct HICON__;
struct HCURSOR__;
using HWND = HWND__*;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE__*;
using HDC = HDC__*;
using HGLRC = HGLRC__*;
using HICON = HICON__*;
using HCURSOR = HCURSOR__*;
using HANDLE = void*;
using PROC = void (*)();
using FARPROC = void (*)();

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_USER = 0x0400;

// Message boxes.
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_ICONERROR = 0x00000010;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONWARNING = 0x00000030;
constexpr UINT MB_ICONINFORMATION = 0x00000040;
constexpr UINT MB_ICONMASK = 0x000000F0;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

extern "C" {

// Modal message box with the text and title; "TITLE: text" also goes to standard error.
// Where no display exists it returns at once. A termination signal (before or while the box
// is up) closes it as its OK button would. Returns IDOK.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// Posts a message to the window's queue (a null window: the thread queue). Safe to call
// from any thread. FALSE when the window does not exist.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Milliseconds since the process started (wraps after 49.7 days).
DWORD GetTickCount(void);

// A timer without a window: (NULL, 0, elapse, proc) returns a new non-zero id; the callback
// runs on the main thread from DispatchMessageA of the WM_TIMER that PeekMessageA
// synthesises when the timer is due. Periods below 10 ms are raised to 10 ms. 0 on failure.
using TIMERPROC = void (*)(HWND window, UINT message, UINT_PTR id, DWORD time);
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc);
// FALSE when no such timer exists.
BOOL KillTimer(HWND window, UINT_PTR id);

// Temporary files.
constexpr DWORD MAX_PATH = 260;
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD FILE_ATTRIBUTE_TEMPORARY = 0x100;
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))

// Writes the temporary directory (TMPDIR, else /tmp) with a trailing '/' into buffer.
// Returns its length, or the needed size (with the NUL) when the buffer is too small, or 0.
DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer);
// With unique 0: creates a fresh empty file "<dir><prefix up to 3 chars>XXXX.tmp"
// exclusively with mode 0600 and writes its path into name (MAX_PATH bytes). Returns a
// non-zero number, or 0 on failure (name is then an empty text).
UINT GetTempFileNameA(LPCSTR directory, LPCSTR prefix, UINT unique, LPSTR name);
// Opens a file. CREATE_ALWAYS truncates or creates it (mode 0600 when created);
// CREATE_NEW fails on an existing file; OPEN_EXISTING fails on a missing one; a folder is
// refused. The open itself never waits (a FIFO without a writer opens at once; GetFileType
// tells what was opened). INVALID_HANDLE_VALUE on failure.
HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD shareMode, void* security, DWORD creation,
                   DWORD flags, HANDLE templateFile);
// Writes all bytes or fails; *written gets the count actually written.
BOOL WriteFile(HANDLE file, const void* data, DWORD size, DWORD* written, void* overlapped);
BOOL ReadFile(HANDLE file, void* data, DWORD size, DWORD* read, void* overlapped);
BOOL CloseHandle(HANDLE handle);
// FALSE when the file could not be removed (for instance it does not exist).
BOOL DeleteFileA(LPCSTR name);
// Renames a file, replacing one of the new name (same file system only).
BOOL MoveFileExA(LPCSTR existing, LPCSTR newName, DWORD flags);
constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;

// What a handle of CreateFileA is: a file on disk, a character device, a pipe (FIFO or
// socket), or unknown.
constexpr DWORD FILE_TYPE_UNKNOWN = 0x0000;
constexpr DWORD FILE_TYPE_DISK = 0x0001;
constexpr DWORD FILE_TYPE_CHAR = 0x0002;
constexpr DWORD FILE_TYPE_PIPE = 0x0003;
DWORD GetFileType(HANDLE file);
// The file's size: its low 32 bits returned, the high ones in *high. INVALID_FILE_SIZE (and
// *high 0) on failure.
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;
DWORD GetFileSize(HANDLE file, DWORD* high);

// The system's error number of the calling thread's last failed file call (CreateFileA,
// WriteFile, ReadFile, CloseHandle, DeleteFileA, MoveFileExA, GetTempFileNameA), 0 when none
// failed; and the system's text for such a number ("No space left on device").
DWORD GetLastError();
const char* SystemErrorText(DWORD code);

// The address of an OpenGL entry point of the current context, or null when the driver
// has none. Decide whether an extension exists from the extension string, never from this.
PROC wglGetProcAddress(LPCSTR name);

} // extern "C"

// The C run-time's random numbers as the show's formulas assume them: 0 to kCrtRandMax,
// the same linear congruential sequence as the classic run-time, seeded by CrtSrand
// (seed 1 at start).
constexpr int kCrtRandMax = 32767;
int CrtRand();
void CrtSrand(unsigned int seed);
// The generator's state: CrtSrand(CrtRandState()) goes on with the same numbers.
unsigned int CrtRandState();
