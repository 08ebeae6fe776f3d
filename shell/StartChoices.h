// The start-up choices made from the command line instead of the setup dialog: the renderer
// module is loaded, the main window sized (a window, or a pop-up covering the desktop), and
// the sound system chosen with stereo, 16 bits and 44100 Hz, the dialog's first entries.
// Needs the shell objects of WinMain.
#pragma once

#include "shell/StartOptions.h"

// False when the renderer module does not load (its message shown) or the sound device asked
// for does not exist (a line on standard error). A sound module that does not load shows its
// message and leaves the built-in no-sound system in its place; one that finds no usable
// device leaves it too, with the line "velorin: no sound device; playing without sound" on
// standard error instead of a box (the options asked for no dialog).
bool ApplyStartOptions(const StartOptions& options);
