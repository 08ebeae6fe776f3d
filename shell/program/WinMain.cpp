// The program's entry point, called by the Win32 layer's main(): reads the command line,
// builds the shell objects, runs the start-up sequence and the main loop, and shuts
// everything down in reverse order.

#include <cstdio>

#include "common/Log.h"
#include "platform/win32/Win32.h"
#include "shell/InitializeEngine.h"
#include "shell/MainWindow.h"
#include "shell/RendererHost.h"
#include "shell/RunMainLoop.h"
#include "shell/SoundHost.h"
#include "shell/StartOptions.h"
#include "toolkit/ShowContext.h"

namespace {

constexpr int kUsageExitCode = 2;

} // namespace

int WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    const StartOptions options = ParseStartOptions(commandLine);
    switch (options.action) {
    case StartOptions::Action::Help:
        std::fputs(StartOptionsUsage(), stdout);
        return 0;
    case StartOptions::Action::Version:
        std::printf("velorin %s\n", VELORIN_VERSION);
        return 0;
    case StartOptions::Action::Error:
        std::fprintf(stderr, "%s\n", options.error.c_str());
        return kUsageExitCode;
    case StartOptions::Action::Run:
        break;
    }

    Log log("CVDebug.log");
    int exitCode = 0;
    {
        MainWindow mainWindow;
        RendererHost rendererHost;
        SoundHost soundHost;
        if (InitializeEngine(options)) {
            LogSucceeded();
            exitCode = RunMainLoop();
        } else {
            LogFailed();
        }
        // The show must not reach the interfaces once the hosts delete them.
        SetShowSound(nullptr);
        SetShowRenderer(nullptr);
        // Destroyed in reverse order: the sound host, the renderer host, the main window.
    }
    return exitCode;
}
