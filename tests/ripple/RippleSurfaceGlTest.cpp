// The ripple surface drawn on a GL context: seen from above it covers its grid, and it leaves
// the state it promises (depth test on, texture generation off, additive blend function).
#include "effects/RippleSurface.h"

#include "tests/support/GlPixels.h"
#include "tests/support/GlTestContext.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {

class RippleSurfaceGl : public GlTest {};

TEST_F(RippleSurfaceGl, CoversItsGridFromAboveAndRestoresTheState) {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(1, 1, 1);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-64, 64, -64, 64, -1000, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(90, 1, 0, 0); // look down the y axis: grid x to the right, grid z upwards

    RippleSurface s(80, 80, 1.0f, 1.0f, 400.0f, 10.0f, 0.0f, 0.1f);
    s.draw(10.0f);
    RgbImage image = readPixelsRgb();
    // The grid spans -40 .. 39 in x and z: pixels 2 per unit from the middle.
    EXPECT_GT(image.at(128 - 76, 128)[0], 200);
    EXPECT_GT(image.at(128 + 74, 128 + 74)[0], 200);
    EXPECT_GT(image.at(128, 128)[0], 200);
    EXPECT_EQ(image.at(128 - 84, 128)[0], 0);
    EXPECT_EQ(image.at(128 + 82, 128 - 90)[0], 0);

    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T));
    EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "blending is the caller's";
    GLint value = 0;
    glGetIntegerv(GL_BLEND_SRC, &value);
    EXPECT_EQ(value, GL_SRC_ALPHA);
    glGetIntegerv(GL_BLEND_DST, &value);
    EXPECT_EQ(value, GL_ONE);
    EXPECT_FLOAT_EQ(s.phase(), 10.0f * 0.1f * 30.0f) << "advanced for the next frame";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
