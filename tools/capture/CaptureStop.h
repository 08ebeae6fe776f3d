// Stopping a capture from outside: SIGINT and SIGTERM are caught from the start, the tool
// checks for them between frames, draws no new frame once one came, finishes what it was
// writing and ends with exit code 128 + the signal's number (130, 143) and a one-line message.
#pragma once

#include <string>

// Installs the handlers; call before anything starts SDL.
void catchStopSignals();

// Whether SIGINT or SIGTERM has been caught.
bool stopRequested();

// Prints "velorin-capture: stopped by SIGINT <what>" (or SIGTERM) on standard error and
// returns the exit code for the signal.
int reportStopped(const std::string& what);
