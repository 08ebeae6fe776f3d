// The start-up sequence: the start-up choices, the main window, the renderer (whose Init runs
// InitializeGraphics), the sound output and the music. Needs the four shell objects of
// WinMain. Anything but Ready ends the program; every failure has shown its message by then.
// The start-up choices come from the setup dialog, or from the command line's options when
// they skip it; the swap interval follows the options' vsync choice.
#pragma once

#include "shell/StartOptions.h"

enum class EngineStart {
    Ready,     // the show can run
    UserEnded, // the user ended the setup dialog (Cancel, its close box, a termination signal)
    Failed,    // the dialog could not be shown or filled, or a later step failed
};

EngineStart InitializeEngine(const StartOptions& options = StartOptions{});
