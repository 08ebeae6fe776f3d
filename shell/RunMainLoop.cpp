#include "shell/RunMainLoop.h"

#include "common/Log.h"
#include "common/RendererInterface.h"
#include "common/SoundInterface.h"
#include "demo/ShowWarmUp.h"
#include "demo/Timeline.h"
#include "platform/win32/Win32.h"
#include "shell/RendererHost.h"
#include "shell/ShellValues.h"
#include "shell/SoundHost.h"

namespace {

constexpr int kLoadFailedExitCode = 1;

void startMusic(SoundInterface* sound) {
    LogStep("Playing music");
    if (sound == nullptr || !sound->Play()) {
        LogFailed();
        if (sound != nullptr) {
            sound->ShowError();
        }
        return;
    }
    LogSucceeded();
}

void drawFrame(RendererInterface* renderer) {
    renderer->BeginFrame();
    RunTimeline();
    renderer->EndFrame();
    renderer->Present();
}

} // namespace

int RunMainLoop() {
    LogNote("Loading Main Loop");
    try {
        if (!LoadAllScenes()) {
            throw LastErrorTextOrEmpty();
        }
        WarmUpShow();
    } catch (const char* text) {
        MessageBoxA(nullptr, text, "ERROR", MB_ICONERROR);
        return kLoadFailedExitCode;
    }

    RendererHost* rendererHost = RendererHost::current();
    SoundHost* soundHost = SoundHost::current();
    RendererInterface* renderer = rendererHost != nullptr ? rendererHost->GetRenderer() : nullptr;
    if (renderer == nullptr) {
        return kLoadFailedExitCode;
    }
    startMusic(soundHost != nullptr ? soundHost->GetSound() : nullptr);

    MSG message{};
    for (;;) {
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                break;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
        } else {
            drawFrame(renderer);
        }
    }
    return static_cast<int>(message.wParam);
}
