#include "shell/InitializeEngine.h"

#include "common/Log.h"
#include "demo/Timeline.h"
#include "shell/SetupDialog.h"
#include "shell/StartChoices.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowProc.h"
#include "shell/RendererHost.h"
#include "shell/SoundHost.h"
#include "toolkit/GraphicsSetup.h"
#include "toolkit/ShowContext.h"

bool InitializeEngine(const StartOptions& options) {
    LogStep("Initializing Engine");
    MainWindow* mainWindow = MainWindow::current();
    RendererHost* rendererHost = RendererHost::current();
    SoundHost* soundHost = SoundHost::current();
    if (mainWindow == nullptr || rendererHost == nullptr || soundHost == nullptr) {
        return false;
    }

    // The start-up choices: modules loaded, display mode and sound options stored.
    if (options.useDialog ? RunSetupDialog() <= 0 : !ApplyStartOptions(options)) {
        return false;
    }

    mainWindow->SetTitle("Velorin");
    mainWindow->SetIcon(LoadIconA(nullptr, IDI_WINLOGO));
    mainWindow->SetUpWindowClass(MainWindowProc);
    if (!mainWindow->Create()) {
        LogFailed();
        mainWindow->Show();
        return false;
    }
    LogSucceeded();

    SetShowRenderer(rendererHost->GetRenderer());
    if (!rendererHost->InitRenderer(mainWindow->GetHandleAddress(), InitializeGraphics)) {
        LogFailed();
        if (rendererHost->getCode() != EngineError::NoErrorCode) {
            rendererHost->Show();
        }
        return false;
    }
    LogSucceeded();
    // Frames wait for the display's refresh (adaptively where the driver offers it) unless
    // the options ask for them at once; a driver without the choice keeps its own.
    wglSwapIntervalEXT(options.vsync ? -1 : 0);

    SetShowSound(soundHost->GetSound());
    if (!soundHost->InitSound(mainWindow->GetHandleAddress())) {
        LogFailed();
        soundHost->Show();
        return false;
    }
    LogSucceeded();

    if (!LoadShowMusic()) {
        return false;
    }
    LogSucceeded();
    return true;
}
