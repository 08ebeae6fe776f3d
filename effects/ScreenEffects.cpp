/*
 * Draws fixed-size overlays and reuses the window's frame buffer as scratch space for small
 * captures. A capture renders the caller's scene into the bottom-left corner and copies it to a
 * texture; the letter-box viewport and a fresh clear must follow before the visible picture is
 * drawn. The glow pass then lays that copy over the frame, either through the one-pass sum or as
 * blended quads, while the periodic capture leaves its texture for others to draw.
 * BeginScreenSpace and EndScreenSpace must be paired, with the model-view matrix current on entry.
 */
#include "effects/ScreenEffects.h"

#include "common/SystemServices.h"
#include "effects/GlowSum.h"
#include "toolkit/ShowContext.h"

uint32_t GlowTexture = 0;
uint32_t CaptureTexture = 0;

namespace {

CaptureClock periodicClock;
// The glow's layers in one pass, where the renderer has shaders.
GlowSum glowSum;

void ScreenQuad(float x, float y, float w, float h, uint32_t texture, float topT) {
    // The bind has to come before glBegin, because GL does not allow it between glBegin and glEnd.
    glBindTexture(GL_TEXTURE_2D, texture);
    BeginScreenSpace();
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, topT);
    glVertex2f(x, y);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(x, y + h);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(x + w, y + h);
    glTexCoord2f(1.0f, topT);
    glVertex2f(x + w, y);
    glEnd();
    EndScreenSpace();
}

// Draws into the bottom-left n x n pixels and copies them into texture.
void CaptureInto(void (*draw)(), uint32_t texture, GLenum format, int n) {
    glViewport(0, 0, n, n);
    // glClear ignores the viewport, so this wipes the whole frame buffer and not just the n x n
    // corner.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw();
    glBindTexture(GL_TEXTURE_2D, texture);
    // The copy redefines level 0 with this size and format, so the texture needs no storage
    // beforehand.
    glCopyTexImage2D(GL_TEXTURE_2D, 0, format, 0, 0, n, n, 0);
}

// The glow layers as blended full-screen quads, each zoomed further in.
void DrawGlowLayers(int count, float step, float layers) {
    GlowLayer layer{0.0f, 0.2f};
    glBegin(GL_QUADS);
    for (int i = 0; i < count; ++i) {
        const float d = layer.inset;
        glColor4f(1.0f, 1.0f, 1.0f, layer.alpha);
        // Row 0 of a copied texture is the bottom of the picture, so the top edge takes t = 1 - d.
        // With d = 0.04 the quad shows 0.04 to 0.96 of the capture, enlarged by 1 / 0.92.
        glTexCoord2f(d, 1.0f - d);
        glVertex2f(0.0f, 0.0f);
        glTexCoord2f(d, d);
        glVertex2f(0.0f, 480.0f);
        glTexCoord2f(1.0f - d, d);
        glVertex2f(640.0f, 480.0f);
        glTexCoord2f(1.0f - d, 1.0f - d);
        glVertex2f(640.0f, 0.0f);
        layer.inset += step;
        layer.alpha -= 0.9f / layers;
    }
    glEnd();
}

} // namespace

ViewportRect LetterboxViewport(float width, float height) {
    // Both products are truncated: a height of 768 gives y = 115 and height 537, which leaves 116
    // rows above and 115 below.
    return ViewportRect{0, static_cast<int>(0.15f * height), static_cast<int>(width),
                        static_cast<int>(0.7f * height)};
}

void SetLetterboxViewport() {
    const ViewportRect r = LetterboxViewport(ScreenWidth, ScreenHeight);
    glViewport(r.x, r.y, r.width, r.height);
}

void BeginScreenSpace() {
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Passing 480 as bottom and 0 as top makes y grow downwards.
    glOrtho(0.0, 640.0, 480.0, 0.0, -1.0, 1.0);
}

void EndScreenSpace() {
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void DrawScreenQuad(float x, float y, float w, float h, uint32_t texture) {
    ScreenQuad(x, y, w, h, texture, 0.0f);
}

void DrawScreenQuadTrimmed(float x, float y, float w, float h, uint32_t texture) {
    ScreenQuad(x, y, w, h, texture, 0.02f);
}

void DrawWhiteFlash(float alpha) {
    // GL_CURRENT_BIT also covers the texture coordinates that the quad sets.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    DrawScreenQuad(0.0f, 0.0f, 640.0f, 480.0f, 0);
    glPopAttrib();
}

int GlowLayerCount(float layers) {
    int count = 0;
    // For layers = 2.5 the loop passes 0, 1 and 2 and returns 3.
    while (static_cast<float>(count) < layers) {
        ++count;
    }
    return count;
}

GlowLayer GlowLayerAt(int i, float step, float layers) {
    // Repeats the additions of DrawGlowLayers instead of multiplying by i, so both round alike and
    // give the same floats.
    GlowLayer layer{0.0f, 0.2f};
    for (int k = 0; k < i; ++k) {
        layer.inset += step;
        layer.alpha -= 0.9f / layers;
    }
    return layer;
}

void RenderGlow(void (*draw)(), uint8_t redraw, GLenum copyFormat, int n, float step,
                float layers) {
    CaptureInto(draw, GlowTexture, copyFormat, n);
    SetLetterboxViewport();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (redraw != 0) {
        draw();
    }
    // The callback may leave another matrix mode current, and BeginScreenSpace pushes whichever
    // matrix is current.
    glMatrixMode(GL_MODELVIEW);
    BeginScreenSpace();

    glBlendFunc(GL_ONE, GL_SRC_ALPHA);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBindTexture(GL_TEXTURE_2D, GlowTexture);
    const int count = GlowLayerCount(layers);
    // The n x n capture lies inside the frame buffer (every texel copied from it) unless the
    // screen is smaller than the capture.
    const bool captureInside =
        static_cast<float>(n) <= ScreenWidth && static_cast<float>(n) <= ScreenHeight;
    if (glowSum.usable(count, captureInside)) {
        glowSum.draw(GlowTexture, count, step);
        // The colour the last blended layer would have left.
        const GlowLayer last = GlowLayerAt(count - 1, step, layers);
        glColor4f(1.0f, 1.0f, 1.0f, last.alpha);
    } else {
        DrawGlowLayers(count, step, layers);
    }

    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    EndScreenSpace();
}

bool CaptureClock::due(uint32_t tickMilliseconds, float rate) {
    now_ = static_cast<float>(tickMilliseconds) * 0.001f;
    elapsed_ = now_ - last_;
    if (elapsed_ > 1.0f / rate) {
        // The next interval starts at the actual capture, not at the moment it fell due. At rate
        // 20 (0.05 s), after a capture at tick 1000, tick 1040 is too early and tick 1060 captures
        // and stores 1.06.
        last_ = now_;
        return true;
    }
    return false;
}

CaptureClock& PeriodicCaptureClock() {
    return periodicClock;
}

void CapturePeriodically(void (*draw)(), int n, float rate) {
    if (!periodicClock.due(GetTickCount(), rate)) {
        return;
    }
    CaptureInto(draw, CaptureTexture, GL_RGBA, n);
    SetLetterboxViewport();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
