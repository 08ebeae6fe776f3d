// Termination requests from outside the program (SIGINT, SIGTERM, SIGHUP) as the layer
// delivers them: the first one is recorded and then handled like a user's close request.
// PeekMessageA hands it to the main window as WM_CLOSE (once, as soon as a top-level window
// exists), a modal dialog ends as if Cancel had been pressed and a message box as if OK had.
// A later signal does not cut the shutdown short, so it still removes what it must; only when
// the process has not ended 10 s after it does the first signal end it the default way.
#pragma once

// Installs the handlers (once per process; later calls do nothing). Called by the layer's
// main() before WinMain, and by tools that run the program's code without it. SDL then keeps
// its own handlers out.
void Win32CatchTerminationSignals();

// The first termination signal caught (SIGINT, SIGTERM or SIGHUP), 0 while none was.
int Win32TerminationSignal();
