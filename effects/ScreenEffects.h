// Screen-space pieces of the function-style scenes (1 to 6): the 640 x 480 overlay space,
// textured screen quads, the letter-box viewport these scenes draw in, the glow pass of
// scene 1 and the rate-limited capture of scene 2.
//
// Overlay space: x 0 (left) .. 640 (right), y 0 (top) .. 480 (bottom), depth -1 .. 1, whatever
// the window size. Letter-box viewport: glViewport(0, trunc(0.15 H), trunc(W), trunc(0.7 H))
// with W, H = ScreenWidth, ScreenHeight: black bands of 15 % above and below.
//
// All drawing is immediate-mode GL 1.1 on the main thread, inside a scene's draw step.
#pragma once

#include <GL/gl.h>

#include <cstdint>

// The texture receiving the glow capture (128 x 128, made by scene 1's load step) and the one
// receiving scene 2's periodic capture (256 x 256, made by scene 2's load step). 0 until then.
extern uint32_t GlowTexture;
extern uint32_t CaptureTexture;

struct ViewportRect {
    int x;
    int y;
    int width;
    int height;
};

// The letter-box rectangle of a width x height screen; for 640 x 480: (0, 72, 640, 336).
ViewportRect LetterboxViewport(float width, float height);
// glViewport with LetterboxViewport(ScreenWidth, ScreenHeight).
void SetLetterboxViewport();

// Pushes the model-view matrix and loads identity; then makes the projection current, pushes
// it and loads glOrtho(0, 640, 480, 0, -1, 1). Leaves the projection matrix current.
void BeginScreenSpace();
// Pops the projection, makes the model-view current and pops it.
void EndScreenSpace();

// Binds texture and draws one quad in overlay space: (x, y) texture (0, 0), (x, y + h) (0, 1),
// (x + w, y + h) (1, 1), (x + w, y) (1, 0): the top edge shows texture row t = 0. Blending,
// colour, depth test and texture enable are the caller's and stay as they are.
void DrawScreenQuad(float x, float y, float w, float h, uint32_t texture);
// The same with t = 0.02 along the top edge (the top 2 % of the picture cut off).
void DrawScreenQuadTrimmed(float x, float y, float w, float h, uint32_t texture);
// A white full-screen quad of the given alpha over everything: untextured, unlit, blended with
// the current blend function, no depth test. The enable bits and the current colour are saved
// and restored around it (texture 0 stays bound).
void DrawWhiteFlash(float alpha);

// One layer of the glow: its texture-coordinate inset and the alpha it is drawn with.
struct GlowLayer {
    float inset;
    float alpha;
};
// The number of layers RenderGlow draws: layers i = 0, 1, ... while i < layers (ceil(layers)
// for a positive count, none for 0 or less).
int GlowLayerCount(float layers);
// Layer i of the schedule: inset 0 growing by step per layer, alpha 0.2 falling by
// 0.9 / layers per layer (negative alphas stay negative here; GL clamps them to 0).
GlowLayer GlowLayerAt(int i, float step, float layers);

// The glow pass: draw into an n x n viewport, copy that into GlowTexture with copyFormat, set
// the letter-box viewport and clear, redraw sharply when the low 8 bits of redraw are set, then
// add GlowLayerCount(layers) full-screen layers of the capture, each zoomed further in, with
// glBlendFunc(GL_ONE, GL_SRC_ALPHA). Leaves blending disabled, the depth test enabled, the
// blend function (GL_ONE, GL_SRC_ALPHA) and both matrices as they were.
void RenderGlow(void (*draw)(), uint8_t redraw, GLenum copyFormat, int n, float step, float layers);

// The clock of CapturePeriodically: seconds from GetTickCount x 0.001, the time of the last
// capture (0 at start) and the time since it.
class CaptureClock {
public:
    // True (and the capture time moved to now) when more than 1 / rate seconds have passed
    // since the last capture; the first call at a tick beyond 1 / rate s always captures.
    bool due(uint32_t tickMilliseconds, float rate);
    void reset() { last_ = 0.0f; }

private:
    float now_ = 0.0f;
    float last_ = 0.0f;
    float elapsed_ = 0.0f;
};

// When the capture clock is due (GetTickCount): draw into an n x n viewport, copy it into
// CaptureTexture (GL_RGBA), set the letter-box viewport and clear. Otherwise nothing at all.
void CapturePeriodically(void (*draw)(), int n, float rate);
// The clock CapturePeriodically uses (for resetting it between runs).
CaptureClock& PeriodicCaptureClock();
