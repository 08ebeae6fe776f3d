// The glow's lit layers summed in one pass give the pixels of drawing them one by one through
// the blend, and the pass stands back wherever it could not.
#include "effects/GlowSum.h"

#include "effects/ScreenEffects.h"
#include "tests/support/GlPixels.h"
#include "tests/support/GlTestContext.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Fixture that can draw the same picture in two ways. SetUp leaves one light, a white material and
// the capture texture. paintFrame lays down the background, opens screen space and switches on the
// glow's state, so it has to run before blendLayers or GlowSum. The test itself closes screen
// space with EndScreenSpace after each picture.
class GlowSumGl : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // GL transforms a light position by the modelview matrix current at the glLightfv call.
        // With the identity loaded first, the position below is in eye coordinates.
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // A coloured light from the upper left, the material white (as scene 1's late glow).
        const GLfloat position[4] = {-300.0f, -200.0f, 400.0f, 1.0f};
        const GLfloat diffuse[4] = {0.9f, 0.6f, 0.35f, 1.0f};
        const GLfloat ambient[4] = {0.1f, 0.05f, 0.2f, 1.0f};
        const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        glLightfv(GL_LIGHT0, GL_POSITION, position);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
        glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
        glEnable(GL_LIGHT0);
        // With lighting on, the alpha of a lit vertex is the alpha of the diffuse material, here
        // 1. The layers depend on it: under the blend used, a smaller alpha would also darken the
        // frame below.
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, white);
        // The normal is current state and blendLayers sets none, so this one serves all its
        // vertices.
        glNormal3f(0.0f, 0.0f, 1.0f);
        // The capture: a bright, uneven picture.
        std::vector<uint8_t> rgba(128 * 128 * 4);
        for (int y = 0; y < 128; ++y) {
            for (int x = 0; x < 128; ++x) {
                uint8_t* texel = &rgba[4 * (y * 128 + x)];
                // The remainders make the channels wrap at different places. Red at y = 0 is 140
                // for x = 20 but 24 for x = 40, so sampling at a slightly wrong place changes the
                // pixels.
                texel[0] = static_cast<uint8_t>((x * 7 + y * 3) % 256);
                texel[1] = static_cast<uint8_t>((x * x + y) % 256);
                texel[2] = static_cast<uint8_t>(255 - (y * 5) % 256);
                // The texture's alpha is multiplied into the fragment's alpha, so it has to be
                // full for the layers to add purely.
                texel[3] = 255;
            }
        }
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 128, 128, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.data());
        // Only level 0 is uploaded. GL's default minifying filter expects mipmaps, and without
        // this line the texture would be incomplete and not applied.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    void TearDown() override {
        glDeleteTextures(1, &texture_);
        GlTest::TearDown();
    }

    // The frame under the layers: an unlit gradient; then the glow's state.
    void paintFrame() {
        glDisable(GL_LIGHTING);
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        BeginScreenSpace();
        glBegin(GL_QUADS);
        glColor3f(0.1f, 0.0f, 0.3f);
        glVertex2f(0, 0);
        glColor3f(0.0f, 0.2f, 0.0f);
        glVertex2f(0, 480);
        glColor3f(0.4f, 0.1f, 0.0f);
        glVertex2f(640, 480);
        glColor3f(0.0f, 0.0f, 0.0f);
        glVertex2f(640, 0);
        glEnd();
        glEnable(GL_LIGHTING);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glEnable(GL_BLEND);
        // The result is source + frame x source alpha. With alpha 1 each layer is simply added,
        // and the frame buffer clamps at full brightness.
        glBlendFunc(GL_ONE, GL_SRC_ALPHA);
    }

    // The layers one by one, as the glow pass draws them.
    void blendLayers(int count, float step, float layers) {
        for (int i = 0; i < count; ++i) {
            const GlowLayer layer = GlowLayerAt(i, step, layers);
            // The inset trims the picture on all four sides, which enlarges it on the screen: d =
            // 0.1 shows 0.1 to 0.9, a magnification of 1.25.
            const float d = layer.inset;
            glBegin(GL_QUADS);
            // While lighting is on and GL_COLOR_MATERIAL is off, GL ignores this colour and its
            // alpha, and the light and material decide instead. That is why the layers can share
            // one lit colour.
            glColor4f(1.0f, 1.0f, 1.0f, layer.alpha);
            glTexCoord2f(d, 1.0f - d);
            glVertex2f(0.0f, 0.0f);
            glTexCoord2f(d, d);
            glVertex2f(0.0f, 480.0f);
            glTexCoord2f(1.0f - d, d);
            glVertex2f(640.0f, 480.0f);
            glTexCoord2f(1.0f - d, 1.0f - d);
            glVertex2f(640.0f, 0.0f);
            glEnd();
        }
    }

    GLuint texture_ = 0;
};

TEST_F(GlowSumGl, SumOfLitLayersEqualsTheBlendedLayers) {
    GlowSum sum;
    for (const float layers : {1.0f, 6.5f, 18.0f, 28.3f}) {
        const int count = GlowLayerCount(layers);
        paintFrame();
        blendLayers(count, 0.015f, layers);
        EndScreenSpace();
        const RgbImage blended = readPixelsRgb();
        paintFrame();
        // usable depends on the current GL state, so it is asked after paintFrame has set that
        // state. A refusal ends the test, as draw would have nothing valid to match.
        ASSERT_TRUE(sum.usable(count, true)) << layers;
        sum.draw(texture_, count, 0.015f);
        EndScreenSpace();
        const RgbImage summed = readPixelsRgb();
        ASSERT_EQ(blended.pixels.size(), summed.pixels.size());
        std::size_t differing = 0;
        int largest = 0;
        std::size_t saturated = 0;
        for (std::size_t i = 0; i < blended.pixels.size(); ++i) {
            // The bytes are promoted to int before the subtraction, so a negative difference does
            // not wrap.
            const int difference = std::abs(blended.pixels[i] - summed.pixels[i]);
            differing += difference != 0 ? 1 : 0;
            largest = std::max(largest, difference);
            saturated += blended.pixels[i] == 255 ? 1 : 0;
        }
        // Two limits work together: no channel value may be off by more than one level, and at
        // most one value in a thousand may be off at all.
        EXPECT_LE(largest, 1) << layers << " layers";
        EXPECT_LE(differing, blended.pixels.size() / 1000) << layers << " layers";
        // This guards the test itself. Without some values at 255 the comparison would say nothing
        // about clamping.
        if (count >= 18) {
            EXPECT_GT(saturated, 0u) << "the sum clamps where the blend saturates";
        }
        // draw has to hand back the fixed-function pipeline and the bound capture, because the
        // next round paints its background and layers without setting a program.
        GLint program = -1;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        EXPECT_EQ(program, 0);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), texture_);
    }
}

// Wherever the layers would not share one lit colour of alpha 1 or the blend differs, the
// pass is not used.
TEST_F(GlowSumGl, StandsBackWhereItWouldDiffer) {
    GlowSum sum;
    paintFrame();
    // The unchanged state has to be accepted first, otherwise the refusals below could have some
    // other cause.
    ASSERT_TRUE(sum.usable(4, true));
    EXPECT_FALSE(sum.usable(0, true));
    EXPECT_FALSE(sum.usable(GlowSum::kMaxLayers + 1, true));
    EXPECT_FALSE(sum.usable(4, false)) << "a capture reaching past the frame buffer";
    // Each case breaks a single condition and then restores it. The lambdas capture nothing, so
    // they convert to plain function pointers.
    const struct {
        const char* what;
        void (*change)();
        void (*undo)();
    } cases[] = {
        {"lighting off", [] { glDisable(GL_LIGHTING); }, [] { glEnable(GL_LIGHTING); }},
        {"colour material", [] { glEnable(GL_COLOR_MATERIAL); },
         [] { glDisable(GL_COLOR_MATERIAL); }},
        {"untextured", [] { glDisable(GL_TEXTURE_2D); }, [] { glEnable(GL_TEXTURE_2D); }},
        {"fog", [] { glEnable(GL_FOG); }, [] { glDisable(GL_FOG); }},
        {"other blend", [] { glBlendFunc(GL_ONE, GL_ONE); },
         [] { glBlendFunc(GL_ONE, GL_SRC_ALPHA); }},
        {"half-transparent material",
         [] {
             const GLfloat half[4] = {1.0f, 1.0f, 1.0f, 0.5f};
             glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, half);
         },
         [] {
             const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
             glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
         }},
        {"replace", [] { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE); },
         [] { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE); }},
    };
    for (const auto& c : cases) {
        c.change();
        EXPECT_FALSE(sum.usable(4, true)) << c.what;
        c.undo();
        // Acceptance after the undo shows that the refusal came from this one change, that usable
        // looks at the state afresh on each call, and that nothing leaks into the next case.
        EXPECT_TRUE(sum.usable(4, true)) << c.what;
    }
    EndScreenSpace();
}

} // namespace
