/*
 * Draws the screen effects on a real GL context and checks them by reading pixels and GL state
 * back. PaintRed stands in for the scene: the effects receive it as a callback, drawCalls counts
 * how often it ran, and drawRed sets the shade to look for. The fixture points both GlowTexture
 * and CaptureTexture at one texture, so whichever effect ran last owns its contents. Expected
 * values are 8-bit, so a shade of 0.5 reads as about 128.
 */
#include "effects/ScreenEffects.h"

#include "platform/win32/Win32Testing.h"
#include "tests/support/GlPixels.h"
#include "tests/support/GlTestContext.h"
#include "toolkit/ShowContext.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// File-wide because the effects take a plain callback. Both values outlive a single test, so SetUp
// resets them.
int drawCalls = 0;
float drawRed = 0.5f;

// Paints the whole current viewport in (drawRed, 0, 0), untextured.
void PaintRed() {
    ++drawCalls;
    // Saves the enable flags and the current colour, so the state checks after an effect see what
    // the effect left and not what this routine changed.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glColor3f(drawRed, 0.0f, 0.0f);
    BeginScreenSpace();
    glBegin(GL_QUADS);
    glVertex2f(0, 0);
    glVertex2f(0, 480);
    glVertex2f(640, 480);
    glVertex2f(640, 0);
    glEnd();
    EndScreenSpace();
    glPopAttrib();
}

class ScreenEffectsGl : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        ScreenWidth = static_cast<float>(gl().width());
        ScreenHeight = static_cast<float>(gl().height());
        drawCalls = 0;
        drawRed = 0.5f;
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Depth test and texturing start enabled so that the white flash test can tell whether
        // both come back on.
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_TEXTURE_2D);
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 128, 128, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minification filter needs mipmaps. With only level 0 defined the texture
        // would be incomplete and would not be sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        GlowTexture = texture_;
        CaptureTexture = texture_;
    }
    void TearDown() override {
        glDeleteTextures(1, &texture_);
        GlowTexture = CaptureTexture = 0;
        // Only the periodic capture test turns the virtual clock on, but switching it off here
        // covers a test that stops early at an ASSERT.
        Win32SetVirtualClock(false);
        GlTest::TearDown();
    }

    // Middle of the letter-box band and a point in the lower band, window coordinates.
    int bandY() { return gl().height() / 2; }
    // For a 640 x 480 screen the band starts at y 72, so this gives 36, halfway up the strip below
    // it.
    int lowerBandY() const { return LetterboxViewport(ScreenWidth, ScreenHeight).y / 2; }

    GLuint texture_ = 0;
};

TEST_F(ScreenEffectsGl, ScreenQuadShowsTextureRowZeroAtTheTop) {
    const uint8_t texels[2 * 2 * 3] = {255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255};
    glBindTexture(GL_TEXTURE_2D, texture_);
    // A row of two RGB texels is 6 bytes. The default alignment of 4 would step 8 bytes per row,
    // misplacing the blue row and reading past the array.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    // Linear filtering with the default repeat wrap would mix red and blue near the top and bottom
    // edges, where the samples are taken.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glDisable(GL_DEPTH_TEST);
    DrawScreenQuad(0, 0, 640, 480, texture_);
    const RgbImage image = readPixelsRgb();
    // Window y counts upwards, so height - 4 is near the top edge and must show the red row 0.
    const auto top = image.at(gl().width() / 2, gl().height() - 4);
    const auto bottom = image.at(gl().width() / 2, 4);
    EXPECT_GT(top[0], 200);
    EXPECT_LT(top[2], 50);
    EXPECT_GT(bottom[2], 200);
    EXPECT_LT(bottom[0], 50);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ScreenEffectsGl, WhiteFlashAddsItsAlphaAndRestoresTheState) {
    PaintRed();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    // An unusual colour, so that finding it again afterwards shows it was restored and not merely
    // left at white.
    glColor4f(0.2f, 0.3f, 0.4f, 0.9f);
    DrawWhiteFlash(0.5f);
    const auto pixel = readPixelsRgb().at(gl().width() / 2, bandY());
    EXPECT_NEAR(pixel[0], 255, 2); // 0.5 red + 0.5 white
    EXPECT_NEAR(pixel[1], 128, 3);
    EXPECT_NEAR(pixel[2], 128, 3);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 0.2f);
    EXPECT_FLOAT_EQ(colour[3], 0.9f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ScreenEffectsGl, GlowWithoutLayersLeavesOnlyTheRedraw) {
    // Blending and depth test start as the opposite of what is expected at the end, so the final
    // checks show that RenderGlow sets both itself.
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    RenderGlow(PaintRed, 1, GL_RGBA, 64, 0.015f, 0.0f);
    // One call fills the capture and one is the redraw.
    EXPECT_EQ(drawCalls, 2);
    const RgbImage image = readPixelsRgb(0, 0, gl().width(), gl().height());
    EXPECT_NEAR(image.at(gl().width() / 2, bandY())[0], 128, 3);
    EXPECT_EQ(image.at(gl().width() / 2, lowerBandY())[0], 0);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const ViewportRect band = LetterboxViewport(ScreenWidth, ScreenHeight);
    EXPECT_EQ(viewport[1], band.y);
    EXPECT_EQ(viewport[3], band.height);
}

// In 8-bit terms, 0.5 + 0.5 x 0.2 = 0.6 reads as 153, and 0.5 alone as 128. A count of 2.5 gives
// three layers with alphas 0.2, -0.16 and -0.52; the negative ones clamp to 0, so nothing of the
// frame beneath them survives.
TEST_F(ScreenEffectsGl, OneGlowLayerAddsTheCaptureOverAFifthOfTheFrame) {
    // Redraw 0.5, then the layer: 0.5 (capture) + 0.5 x 0.2 (frame buffer x layer alpha).
    RenderGlow(PaintRed, 1, GL_RGBA, 64, 0.015f, 1.0f);
    EXPECT_NEAR(readPixelsRgb().at(gl().width() / 2, bandY())[0], 153, 4);
    // Without the redraw only the layer over black remains.
    RenderGlow(PaintRed, 0, GL_RGBA, 64, 0.015f, 1.0f);
    EXPECT_NEAR(readPixelsRgb().at(gl().width() / 2, bandY())[0], 128, 4);
    // Layers past the first have negative alphas: each replaces the frame with the capture.
    RenderGlow(PaintRed, 1, GL_RGBA, 64, 0.015f, 2.5f);
    EXPECT_NEAR(readPixelsRgb().at(gl().width() / 2, bandY())[0], 128, 4);
}

TEST_F(ScreenEffectsGl, PeriodicCaptureSkipsCallsWithinItsPeriod) {
    Win32SetVirtualClock(true, 20000);
    // The clock is shared between calls, so a time left by an earlier capture could suppress the
    // first one here.
    PeriodicCaptureClock().reset();
    CapturePeriodically(PaintRed, 64, 60.0f);
    EXPECT_EQ(drawCalls, 1);
    // Something drawn after the capture stays: the next call within 1/60 s does nothing.
    drawRed = 1.0f;
    // PaintRed fills whatever viewport is current, so the band has to be selected first for the
    // centre pixel to turn red.
    SetLetterboxViewport();
    PaintRed();
    Win32AdvanceVirtualClock(10);
    CapturePeriodically(PaintRed, 64, 60.0f);
    // The first capture and the direct PaintRed make two; the call just before added none.
    EXPECT_EQ(drawCalls, 2);
    EXPECT_EQ(readPixelsRgb().at(gl().width() / 2, bandY())[0], 255);
    // 20 ms after the capture it fires again and clears the frame.
    Win32AdvanceVirtualClock(10);
    drawRed = 0.5f;
    CapturePeriodically(PaintRed, 64, 60.0f);
    EXPECT_EQ(drawCalls, 3);
    EXPECT_EQ(readPixelsRgb().at(gl().width() / 2, bandY())[0], 0);
    // The capture holds what the draw routine painted into the corner.
    glBindTexture(GL_TEXTURE_2D, texture_);
    const RgbImage captured = readBoundTextureRgb();
    // The fixture allocated 128 x 128, so a width of 64 shows that the capture redefined the
    // texture. It also keeps the sample at (32, 32) inside the image.
    ASSERT_EQ(captured.width, 64);
    EXPECT_NEAR(captured.at(32, 32)[0], 128, 3);
}

} // namespace
