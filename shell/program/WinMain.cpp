// The program's entry point, called by the Win32 layer's main(): reads the command line,
// builds the shell objects, runs the start-up sequence and the main loop, and shuts
// everything down in reverse order.
// Exit codes: 0 when the user ended the program (Cancel or closing the setup dialog, Escape,
// a close request, the end of the music, a termination signal), 1 when start-up or loading
// failed after its message was shown, 2 for a wrong command line (nothing started).

#include <cstdio>

#include "common/Log.h"
#include "platform/win32/Win32.h"
#include "platform/win32/Win32Signals.h"
#include "shell/InitializeEngine.h"
#include "shell/MainWindow.h"
#include "shell/RendererHost.h"
#include "shell/RunMainLoop.h"
#include "shell/SoundHost.h"
#include "shell/StartOptions.h"
#include "toolkit/ShowContext.h"

namespace {

constexpr int kUserEndedExitCode = 0;
constexpr int kStartupFailedExitCode = 1;
constexpr int kUsageExitCode = 2;

} // namespace

int WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    const StartOptions options = ParseStartOptions(commandLine);
    switch (options.action) {
    case StartOptions::Action::Help:
        std::fputs(StartOptionsUsage(), stdout);
        return kUserEndedExitCode;
    case StartOptions::Action::Version:
        std::printf("velorin %s\n", VELORIN_VERSION);
        return kUserEndedExitCode;
    case StartOptions::Action::Error:
        std::fprintf(stderr, "%s\n", options.error.c_str());
        return kUsageExitCode;
    case StartOptions::Action::Run:
        break;
    }

    // Loading and the warm-up end early once a termination signal came.
    SetShowStopCheck([] { return Win32TerminationSignal() != 0; });
    Log log("CVDebug.log");
    int exitCode = kUserEndedExitCode;
    {
        MainWindow mainWindow;
        RendererHost rendererHost;
        SoundHost soundHost;
        const EngineStart start = InitializeEngine(options);
        if (start == EngineStart::Ready) {
            LogSucceeded();
            exitCode = RunMainLoop();
        } else {
            LogFailed();
            exitCode = start == EngineStart::Failed ? kStartupFailedExitCode : kUserEndedExitCode;
        }
        // The show must not reach the interfaces once the hosts delete them.
        SetShowSound(nullptr);
        SetShowRenderer(nullptr);
        // Destroyed in reverse order: the sound host, the renderer host, the main window.
    }
    return exitCode;
}
