/*
 * Loads the scenes, warms the show up, starts the music and then alternates between window
 * messages and frames until WM_QUIT. The music starts last, so its position does not advance
 * during loading. The renderer pointer is fetched once, so the host must not close it while the
 * loop runs.
 */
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
#include "toolkit/ShowContext.h"

namespace {

constexpr int kUserEndedExitCode = 0;
constexpr int kLoadFailedExitCode = 1;

void startMusic(SoundInterface* sound) {
    LogStep("Playing music");
    // A failure here is not returned to the caller, so the show runs on without music.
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
            if (LoadingWasStopped()) {
                return kUserEndedExitCode;
            }
            // Thrown as const char* to reach the handler below, which shows the text and returns
            // exit code 1.
            throw LastErrorTextOrEmpty();
        }
        WarmUpShow();
    } catch (const char* text) {
        MessageBoxA(nullptr, text, "ERROR", MB_ICONERROR);
        return kLoadFailedExitCode;
    }
    // A termination request that came while loading ends the program before the music.
    if (ShowStopRequested()) {
        return kUserEndedExitCode;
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
        // A frame is drawn only when the queue is empty, so pending messages are handled before
        // the next frame.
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
    // For WM_QUIT, wParam holds the value given to PostQuitMessage.
    return static_cast<int>(message.wParam);
}
