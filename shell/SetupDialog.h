// The setup dialog (resource 102): loads and probes the renderer and sound modules while it
// fills, offers the screen mode and the sound output, and on OK stores the choices in the
// MainWindow, the RendererHost and the sound interface, all by list position.
//
// Texts shown (message boxes titled "ERROR"):
//   "Could not find Fullscreen Mode. Windowed mode will be used instead."
//   "No Sound Option will be choosed. \nYou can still run the demo, but without sound it is
//    not recommended."
// plus the hosts' and the sound module's own messages.
//
// When display modes exist but none is offered (32 bits; 640 x 480, 800 x 600 or 1024 x 768;
// 60, 85 or 100 Hz), the dialog behaves as when there is no mode at all: windowed
// 640 x 480. Device names are cut to the 256-byte entry buffer.
#pragma once

#include "platform/win32/Win32.h"

// The dialog procedure: TRUE for the messages it handles (WM_INITDIALOG, WM_COMMAND for OK,
// Cancel and "No Sound", WM_CLOSE, WM_DESTROY), FALSE for the rest. Ends the dialog with 0
// when a module cannot be set up, on Cancel and on close; with 1 on OK.
INT_PTR SetupDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Registers the program's dialog resources and runs dialog 102 of the program's own module
// with no owner window and parameter 0. The dialog's result: 1 to go on, 0 when the user
// cancelled or a module failed, -1 when the dialog could not be shown (no display).
INT_PTR RunSetupDialog();
