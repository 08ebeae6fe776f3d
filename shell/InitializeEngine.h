// The start-up sequence: the start-up choices, the main window, the renderer (whose Init runs
// InitializeGraphics), the sound output and the music. Needs the four shell objects of
// WinMain. False ends the program; every failure has shown its message by then.
#pragma once

bool InitializeEngine();
