// The show's main loop: loads every scene, starts the music, then handles window messages
// first and draws one frame whenever none is waiting (no frame-rate limit). Returns the exit
// code of the quit message, or 1 when loading the scenes failed (its text has been shown) or
// there is no renderer to draw with, or 0 when a termination request came while loading or
// during the warm-up (the music does not start then).
// Needs InitializeEngine to have succeeded.
#pragma once

int RunMainLoop();
