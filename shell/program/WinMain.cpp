// The program's entry point, called by the Win32 layer's main(): reads the command line,
// builds the shell objects, runs the start-up sequence and the main loop, and shuts
// everything down in reverse order.
// Exit codes: 0 when the user ended the program (Cancel or closing the setup dialog, Escape,
// a close request, the end of the music, a termination signal), 1 when start-up or loading
// failed after its message was shown, 2 for a wrong command line (nothing started).

#include <cstdio>
#include <string>

#include "common/Log.h"
#include "platform/win32/Win32.h"
#include "platform/win32/Win32Signals.h"
#include "shell/InitializeEngine.h"
#include "shell/MainWindow.h"
#include "shell/RendererHost.h"
#include "shell/RunMainLoop.h"
#include "shell/ScreenLimits.h"
#include "shell/SoundHost.h"
#include "shell/StartOptions.h"
#include "toolkit/ShowContext.h"

namespace {

constexpr int kUserEndedExitCode = 0;
constexpr int kStartupFailedExitCode = 1;
constexpr int kUsageExitCode = 2;

// Why the size the options ask for cannot be shown, or empty: a window must fit the desktop,
// and the window or the desktop full screen must fit the renderer's largest viewport.
std::string SizeProblem(const StartOptions& options) {
    if (options.useDialog) {
        return std::string();
    }
    const ScreenLimits limits = ReadScreenLimits();
    if (options.desktopFullScreen) {
        return SizeBeyondLimits(limits.desktopWidth, limits.desktopHeight, limits, "full screen",
                                false);
    }
    return SizeBeyondLimits(options.width, options.height, limits, "window", true);
}

} // namespace

int WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // The command line's arguments as the C run-time split them.
    const StartOptions options = ParseStartOptions(__argc, __argv);
    switch (options.action) {
    case StartOptions::Action::Help:
        std::fputs(StartOptionsUsage(), stdout);
        return kUserEndedExitCode;
    case StartOptions::Action::Version:
        std::printf("velorin %s\n", VELORIN_VERSION);
        return kUserEndedExitCode;
    case StartOptions::Action::Error:
        std::fprintf(stderr, "%s\nTry 'velorin --help'.\n", options.error.c_str());
        return kUsageExitCode;
    case StartOptions::Action::Run:
        break;
    }
    const std::string tooLarge = SizeProblem(options);
    if (!tooLarge.empty()) {
        std::fprintf(stderr, "velorin: %s\n", tooLarge.c_str());
        return kUsageExitCode;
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
