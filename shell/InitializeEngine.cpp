#include "shell/InitializeEngine.h"

#include "common/Log.h"
#include "demo/Timeline.h"
#include "shell/SetupDialog.h"
#include "shell/StartChoices.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowProc.h"
#include "shell/RendererHost.h"
#include "shell/ShellValues.h"
#include "shell/SoundHost.h"
#include "toolkit/GraphicsSetup.h"
#include "toolkit/ShowContext.h"

namespace {

// The dialog's answer: 1 goes on; -1 means it could not be shown; 0 is the user's Cancel or
// close, unless filling the dialog or storing the choices failed, which leaves a module host
// without its interface.
EngineStart DialogOutcome(INT_PTR result, const RendererHost& rendererHost,
                          const SoundHost& soundHost) {
    if (result > 0) {
        return EngineStart::Ready;
    }
    if (result < 0 || rendererHost.GetRenderer() == nullptr || soundHost.GetSound() == nullptr) {
        return EngineStart::Failed;
    }
    return EngineStart::UserEnded;
}

} // namespace

EngineStart InitializeEngine(const StartOptions& options) {
    LogStep("Initializing Engine");
    MainWindow* mainWindow = MainWindow::current();
    RendererHost* rendererHost = RendererHost::current();
    SoundHost* soundHost = SoundHost::current();
    if (mainWindow == nullptr || rendererHost == nullptr || soundHost == nullptr) {
        return EngineStart::Failed;
    }

    // The program's icon (its picture beside the program), which the dialog, the boxes and
    // the main window show; the system's own where it is missing.
    HICON icon = LoadIconA(GetModuleHandleA(nullptr), "velorin");
    if (icon == nullptr) {
        icon = LoadIconA(nullptr, IDI_WINLOGO);
    }

    // The start-up choices: modules loaded, display mode and sound options stored.
    EngineStart choices = EngineStart::Failed;
    if (options.useDialog) {
        choices = DialogOutcome(RunSetupDialog(), *rendererHost, *soundHost);
    } else if (ApplyStartOptions(options)) {
        choices = EngineStart::Ready;
    }
    if (choices != EngineStart::Ready) {
        return choices;
    }

    mainWindow->SetTitle("Velorin");
    mainWindow->SetIcon(icon);
    mainWindow->SetUpWindowClass(MainWindowProc);
    if (!mainWindow->Create()) {
        LogFailed();
        mainWindow->Show();
        return EngineStart::Failed;
    }
    LogSucceeded();

    SetShowRenderer(rendererHost->GetRenderer());
    rendererHost->SetStretched(options.stretch);
    if (!rendererHost->InitRenderer(mainWindow->GetHandleAddress(), InitializeGraphics)) {
        LogFailed();
        if (rendererHost->getCode() != EngineError::NoErrorCode) {
            rendererHost->Show();
        }
        return EngineStart::Failed;
    }
    LogSucceeded();
    // Frames wait for the display's refresh (adaptively where the driver offers it) unless
    // the options ask for them at once; a driver without the choice keeps its own.
    wglSwapIntervalEXT(options.vsync ? -1 : 0);

    SetShowSound(soundHost->GetSound());
    if (!soundHost->InitSound(mainWindow->GetHandleAddress())) {
        LogFailed();
        soundHost->Show();
        return EngineStart::Failed;
    }
    LogSucceeded();

    LastErrorText = nullptr;
    if (!LoadShowMusic()) {
        if (LastErrorText != nullptr) {
            MessageBoxA(nullptr, LastErrorText, "ERROR", MB_ICONERROR);
        }
        return EngineStart::Failed;
    }
    LogSucceeded();
    return EngineStart::Ready;
}
