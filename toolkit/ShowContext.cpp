/*
 * Keeps three file-local pointers that start null and answers the toolkit's questions from them,
 * with a fallback for each query that would otherwise call through null.
 */
#include "toolkit/ShowContext.h"

#include "common/RendererInterface.h"

namespace {

RendererInterface* showRenderer = nullptr;
SoundInterface* showSound = nullptr;
ShowStopCheck stopCheck = nullptr;

} // namespace

void SetShowRenderer(RendererInterface* renderer) {
    showRenderer = renderer;
}

RendererInterface* ShowRenderer() {
    return showRenderer;
}

void SetShowSound(SoundInterface* sound) {
    showSound = sound;
}

SoundInterface* ShowSound() {
    return showSound;
}

void ShowScreenSize(float& width, float& height) {
    // A set renderer is asked directly because ScreenWidth and ScreenHeight are stored only after
    // its Init.
    if (showRenderer != nullptr) {
        width = static_cast<float>(showRenderer->GetWidth());
        height = static_cast<float>(showRenderer->GetHeight());
    } else {
        width = ScreenWidth;
        height = ScreenHeight;
    }
}

void SetShowStopCheck(ShowStopCheck check) {
    stopCheck = check;
}

bool ShowStopRequested() {
    return stopCheck != nullptr && stopCheck();
}
