#include "toolkit/ShowContext.h"

namespace {

RendererInterface* showRenderer = nullptr;
SoundInterface* showSound = nullptr;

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
