// Everything one frame of the show changes that a later frame reads, kept and written back as
// a whole: for frames drawn outside the show's own sequence (the start-up warm-up, a capture's
// frame between two of its steps). It is also the list of what crosses from one scene into the
// next, so a frame can only be reproduced by playing every frame before it:
//
//   - the run-time random numbers (CrtRand's state: scenes 2, 3, 4 and 6 draw from it every
//     frame, and each scene takes the numbers where the one before left them);
//   - the first-frame flags of the timeline;
//   - the GL state, every attribute and client attribute group (lights with their eye-space
//     positions, which scene 11 inherits from scene 7's last frame; material, fog, texture
//     environment, enables, viewport), the model-view, projection and texture matrices of every
//     unit, the current program and the buffer and frame-buffer bindings;
//   - the particle field of scenes 1, 2, 3 and 6;
//   - the mirror sphere's phase and eye position (scenes 8 and 10);
//   - each registered scene's own changing values (its keepState step).
//
// Not kept here, because they belong to the clock's owner: the tick clock (GetTickCount only
// goes forward; a frame drawn at an earlier time than the last one reads a later tick count)
// and the Win32 timers due by it (scene 1's particle timer fires from the message dispatch;
// scene 1's keepState starts it again when scene 2 has killed it).
//
// Needs: LoadAllScenes done, the renderer's context current, no frame half drawn.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "effects/ParticleField.h"
#include "math/Vec3.h"
#include "toolkit/StateSnapshot.h"

class ShowState {
public:
    // Takes every value listed above.
    ShowState();
    ShowState(const ShowState&) = delete;
    ShowState& operator=(const ShowState&) = delete;

    // Writes them all back: the scenes' values first (their after-restore steps may upload
    // textures), then the GL state, the flags, the shared effects and the random numbers. Call
    // once.
    void restore();

private:
    using Matrix = std::array<float, 16>;

    StateSnapshot scenes_;
    unsigned int randomState_ = 0;
    ParticleField particleField_;
    float reflectionPhase_ = 0.0f;
    Vec3 reflectionEye_{};

    int matrixMode_ = 0;
    int activeTexture_ = 0;
    int textureUnits_ = 1;
    Matrix modelview_{};
    Matrix projection_{};
    std::vector<Matrix> textureMatrices_;
    int program_ = 0;
    int arrayBuffer_ = 0;
    int elementBuffer_ = 0;
    int framebuffer_ = 0;
};
