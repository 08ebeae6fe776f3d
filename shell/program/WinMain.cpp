// The program's entry point, called by the Win32 layer's main(): builds the shell objects,
// runs the start-up sequence and the main loop, and shuts everything down in reverse order.

#include "common/Log.h"
#include "platform/win32/Win32.h"
#include "shell/InitializeEngine.h"
#include "shell/MainWindow.h"
#include "shell/RendererHost.h"
#include "shell/RunMainLoop.h"
#include "shell/SoundHost.h"
#include "toolkit/ShowContext.h"

int WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    Log log("CVDebug.log");
    int exitCode = 0;
    {
        MainWindow mainWindow;
        RendererHost rendererHost;
        SoundHost soundHost;
        if (InitializeEngine()) {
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
