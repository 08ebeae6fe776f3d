/*
 * Both modules are loaded before the window settings are touched, so a failed load leaves those as
 * they were.
 */
#include "shell/DirectSetup.h"

#include "shell/MainWindow.h"
#include "shell/RendererHost.h"
#include "shell/SoundHost.h"

bool RunDirectSetup() {
    RendererHost* rendererHost = RendererHost::current();
    SoundHost* soundHost = SoundHost::current();
    MainWindow* mainWindow = MainWindow::current();
    if (rendererHost == nullptr || soundHost == nullptr || mainWindow == nullptr) {
        return false;
    }
    if (!rendererHost->LoadModule(kRendererOpenGL)) {
        rendererHost->Show();
        return false;
    }
    if (!soundHost->LoadModule(kSoundNone)) {
        soundHost->Show();
        return false;
    }
    // These calls only store values that MainWindow::Create reads later, so they must come before
    // it.
    mainWindow->SetFullScreen(false);
    mainWindow->SetWidth(640);
    mainWindow->SetHeight(480);
    return true;
}
