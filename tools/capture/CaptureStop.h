// Stopping a capture from outside: SIGINT, SIGTERM and SIGHUP are caught from the start, the
// tool checks for them between the loading steps and between frames, draws no new frame once
// one came, finishes what it was writing and ends with exit code 128 + the signal's number
// (130, 143, 129) and a one-line message. A second signal does not cut this short.
#pragma once

#include <string>

// Installs the handlers; call before anything starts SDL.
void catchStopSignals();

// Whether SIGINT, SIGTERM or SIGHUP has been caught.
bool stopRequested();

// Prints "velorin-capture: stopped by SIGINT <what>" (or SIGTERM, SIGHUP) on standard error and
// returns the exit code for the signal.
int reportStopped(const std::string& what);
