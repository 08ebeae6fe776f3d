// The start-up choices made without asking: the OpenGL renderer module, the built-in
// no-sound system, and a windowed 640 x 480 main window.
#pragma once

// Loads renderer kind 1 and sound kind 3 and makes the main window windowed 640 x 480.
// On a renderer module failure shows the renderer host's message and returns false.
bool RunDirectSetup();
