// The glow's lit layers summed in one pass: where every layer of the glow would be drawn with
// the same lit colour and alpha 1 (lighting on, colour material off, the material's diffuse
// alpha 1, a frame buffer without alpha), the blend (GL_ONE, GL_SRC_ALPHA) adds each layer to
// the frame, rounded to 8 bits, clamped at 1. A fragment shader reads the zoomed capture for
// every layer, rounds each lit layer to 8 bits as the frame buffer would and sums them; one
// full-screen quad then adds the clamped sum through the same blend, in place of one quad per
// layer.
//
// Needs: a current GL context with GLSL (GL 2.0); the glow's screen space, blend and texture
// state set up as RenderGlow sets them.
#pragma once

#include <cstdint>

class GlowSum {
public:
    // The most layers one pass sums; more are drawn as blended layers.
    static constexpr int kMaxLayers = 64;

    GlowSum() = default;
    ~GlowSum();
    GlowSum(const GlowSum&) = delete;
    GlowSum& operator=(const GlowSum&) = delete;

    // Whether the pass gives the blended layers' pixels in the current state: count layers
    // (1 .. kMaxLayers), the state above, a capture that lay wholly inside the frame buffer
    // (captureInside: otherwise texels copied from outside it need not have alpha 1), and the
    // shader compiled (tried once, on the first call).
    bool usable(int count, bool captureInside);

    // Adds the sum of count layers of glowTexture over the 640 x 480 screen-space quad: layer i
    // samples the capture at inset i x step (as the blended layers, inset growing by step).
    // Leaves the program (none) and the texture binding as they were.
    void draw(uint32_t glowTexture, int count, float step);

private:
    bool build();

    unsigned int program_ = 0;
    bool tried_ = false;
    int glowUniform_ = -1;
    int countUniform_ = -1;
    int insetsUniform_ = -1;
};
