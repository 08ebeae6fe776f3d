// The ripple surface drawn on a GL context: seen from above it covers its grid, and it leaves
// the state it promises (depth test on, texture generation off, additive blend function).
#include "effects/RippleSurface.h"

#include "tests/support/GlPixels.h"
#include "tests/support/GlTestContext.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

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

// The sheet as row strips in immediate mode, from the surface's current vertices.
void drawRowsOneByOne(const RippleSurface& s) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    for (uint32_t i = 0; i + 1 < s.rows(); ++i) {
        glBegin(GL_QUAD_STRIP);
        for (uint32_t j = 0; j < s.columns(); ++j) {
            glNormal3fv(&s.normal(j, i + 1).x);
            glVertex3fv(&s.position(j, i + 1).x);
            glNormal3fv(&s.normal(j, i).x);
            glVertex3fv(&s.position(j, i).x);
        }
        glEnd();
    }
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glEnable(GL_DEPTH_TEST);
}

// Drawn from the arrays, with the rows outside the view left out, the sheet gives exactly the
// pixels of every row drawn vertex by vertex; the client arrays are as they were.
TEST_F(RippleSurfaceGl, ArraysWithoutTheUnseenRowsGiveTheSameSheet) {
    std::vector<uint8_t> texels(64 * 64 * 3);
    for (std::size_t k = 0; k < texels.size(); ++k) {
        texels[k] = static_cast<uint8_t>((k * 37) % 251);
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 64, 64, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glColor4f(1.0f, 0.8f, 0.6f, 0.7f);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(90.0, 1.0, 0.1, 200.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Close to the sheet and tilted: the far rows and one side lie outside the view.
    glTranslatef(10.0f, -5.0f, -20.0f);
    glRotatef(60.0f, 1.0f, 0.0f, 0.0f);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);

    RippleSurface s(80, 80, 1.0f, 1.0f, 400.0f, 10.0f, 0.0f, 0.1f);
    for (const float time : {0.0f, 3.3f, 7.9f}) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        s.draw(time);
        const RgbImage drawn = readPixelsRgb();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawRowsOneByOne(s);
        const RgbImage reference = readPixelsRgb();
        int lit = 0;
        int differing = 0;
        for (int y = 0; y < GlTestContext::kSize; ++y) {
            for (int x = 0; x < GlTestContext::kSize; ++x) {
                const auto b = reference.at(x, y);
                lit += b[0] + b[1] + b[2] > 0 ? 1 : 0;
                differing += drawn.at(x, y) != b ? 1 : 0;
            }
        }
        EXPECT_GT(lit, GlTestContext::kSize * GlTestContext::kSize / 4) << "at " << time;
        EXPECT_EQ(differing, 0) << "at " << time;
    }
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_BLEND);
    glDeleteTextures(1, &texture);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
