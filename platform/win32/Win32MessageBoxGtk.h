// The GTK 3 form of MessageBoxA: a modal GtkMessageDialog with the caption as its title, the
// text unchanged and one OK button; Return and Escape close it, and so does a termination
// signal (caught before the box or while it is up), as OK would.
#pragma once

#include "common/SystemServices.h"

#include <string>

// Shows the box and waits until the user (or a termination signal) closes it. False when GTK cannot
// open the display (nothing is shown then).
bool Win32ShowGtkMessageBox(const std::string& caption, const std::string& text, UINT type);
