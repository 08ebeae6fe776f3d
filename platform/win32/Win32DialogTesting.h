// Test hook of the dialog layer: a scripted user instead of the screen. While a script is
// set, DialogBoxParamA runs the dialog headless on the same control model the GTK backend
// shows: it builds the model, sends WM_INITDIALOG, then (unless the procedure already ended
// the dialog) calls the script with the model. The script acts as the user through the
// model's click, select, pressEnter, pressEscape and requestClose and may inspect every
// control. A script that returns without the dialog having ended makes DialogBoxParamA fail
// with -1, as a dialog with nobody left to answer it would. Then WM_DESTROY is sent.
#pragma once

#include <functional>

#include "platform/win32/Win32DialogModel.h"

using Win32DialogScript = std::function<void(Win32DialogModel& dialog)>;

// Sets the scripted user (an empty function: dialogs go to the screen again).
void Win32SetDialogScript(Win32DialogScript script);
