// Termination requests from outside the program (SIGINT, SIGTERM) as the layer delivers them:
// the first one is recorded and then handled like a user's close request. PeekMessageA hands
// it to the main window as WM_CLOSE (once, as soon as a top-level window exists), and a modal
// dialog ends as if Cancel had been pressed. A second termination signal ends the process at
// once, for a user whose first request was not enough.
#pragma once

// Installs the handlers (once per process; later calls do nothing). Called by the layer's
// main() before WinMain, and by tools that run the program's code without it. SDL then keeps
// its own handlers out.
void Win32CatchTerminationSignals();

// The first termination signal caught (SIGINT or SIGTERM), 0 while none was.
int Win32TerminationSignal();
