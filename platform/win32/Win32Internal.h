// Layer-internal window calls for the dialog part of this layer (Win32Dialog*): dialogs
// and their controls are window records without an SDL window, so SendMessageA,
// DestroyWindow and the message queue treat them like any other window. Not for use
// outside platform/win32.
#pragma once

#include "platform/win32/Win32.h"

struct SDL_Window;

// A window record with no SDL window: the procedure gets every SendMessageA and
// DispatchMessageA for the handle; parent and control id let GetDlgItem find it.
// DestroyWindow sends it WM_DESTROY, destroys its children, then forgets it.
// Null when the procedure is null.
HWND Win32CreateInternalWindow(WNDPROC procedure, HWND parent, int controlId, void* userData);

// False for a null, destroyed or never issued handle.
bool Win32IsWindow(HWND window);

// The user data of an internal or normal window (null for an unknown handle).
void* Win32GetWindowUserData(HWND window);
void Win32SetWindowUserData(HWND window, void* userData);

// The parent given at creation (null for a top-level or unknown window).
HWND Win32GetParentWindow(HWND window);

// The first window with that parent and control id, or null.
HWND Win32FindChildWindow(HWND parent, int controlId);

// The control id given at creation (0 for an unknown window).
int Win32GetControlId(HWND window);

// The SDL window behind a top-level window on the Sdl and Offscreen backends, else null.
SDL_Window* Win32GetSdlWindow(HWND window);

// Whether windows can be shown to a user: the Sdl backend with a working display.
bool Win32HasDisplay();

// A descriptor that becomes readable when a termination signal is caught and stays readable
// (Win32Signals.h); -1 while no handler is installed.
int Win32TerminationWakeDescriptor();
