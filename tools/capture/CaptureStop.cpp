/*
 * Polls the signal number that the Win32 layer records, where 0 means none was caught.
 */
#include "tools/capture/CaptureStop.h"

#include <signal.h>

#include <cstdio>

#include "platform/win32/Win32Signals.h"

namespace {

constexpr int kSignalExitBase = 128;

} // namespace

void catchStopSignals() {
    Win32CatchTerminationSignals();
}

bool stopRequested() {
    return Win32TerminationSignal() != 0;
}

// Call only once stopRequested() is true: a number other than SIGINT's or SIGHUP's is named
// SIGTERM.
int reportStopped(const std::string& what) {
    const int number = Win32TerminationSignal();
    const char* name = number == SIGINT ? "SIGINT" : number == SIGHUP ? "SIGHUP" : "SIGTERM";
    std::fprintf(stderr, "velorin-capture: stopped by %s %s\n", name, what.c_str());
    return kSignalExitBase + number;
}
