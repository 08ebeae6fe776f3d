// Mat4 and the 2D overlay helpers against a real GL context.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "tests/support/GlPixels.h"
#include "tests/support/GlTestContext.h"
#include "math/Mat4.h"
#include "math/Overlay2D.h"

namespace {

class MathGlTest : public GlTest {};

// glGetFloatv names the matrix it reads, so this works in any current matrix mode. The sixteen
// floats come back column by column, the same layout as Mat4::m.
void modelview(float out[16]) {
    glGetFloatv(GL_MODELVIEW_MATRIX, out);
}

// apply() multiplies onto the current GL matrix, so a then b must leave a x b. The rotation, the
// uneven scale and the two translations do not commute, so a multiply with its operands swapped
// would show up here.
TEST_F(MathGlTest, MultiplyThenApplyEqualsTwoApplies) {
    Mat4 a;
    a.setRotationAxis(0.6, 0.0f, 0.6f, 0.8f);
    a.m[12] = 1.5f;
    Mat4 b;
    b.setScale(2.0f, 0.5f, 3.0f);
    b.m[14] = -4.0f;

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    a.apply();
    b.apply();
    float twice[16];
    modelview(twice);

    glLoadIdentity();
    // multiply() changes its own object and returns it for chaining, hence the copy of a.
    Mat4 product = a;
    product.multiply(b).apply();
    float once[16];
    modelview(once);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(once[i], twice[i], 1e-5f) << i;
    }
}

TEST_F(MathGlTest, AxisRotationIsWhatGlRotateBuilds) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(40.0f, 0.0f, 0.6f, 0.8f);
    float expected[16];
    modelview(expected);
    Mat4 m;
    // glRotatef takes degrees and setRotationAxis radians: 40 degrees is about 0.698. The axis
    // already has unit length (0.36 + 0.64 = 1), so the normalizing glRotatef does changes
    // nothing.
    m.setRotationAxis(40.0 * 3.14159265358979323846 / 180.0, 0.0f, 0.6f, 0.8f);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(m.m[i], expected[i], 1e-6f) << i;
    }
}

TEST_F(MathGlTest, Overlay2DQuadCoversTheViewportTopDown) {
    // A 2 x 2 texture: top row (t = 0) red, bottom row (t = 1) blue.
    const GLubyte texels[12] = {255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // A row is 2 x 3 = 6 bytes. With the default alignment of 4, GL would look for the second row
    // at byte 8 and read past the 12 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The default minifying filter needs mipmaps; with level 0 alone the texture would be
    // incomplete and the quad untextured.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    glEnable(GL_TEXTURE_2D);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Neither matrix is left at identity, so an end2D that merely reset them would fail the
    // comparison below.
    glScalef(0.5f, 2.0f, 1.0f);
    float projectionBefore[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projectionBefore);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.25f, 0.0f, 0.0f);
    float before[16];
    modelview(before);

    const float w = static_cast<float>(gl().width());
    const float h = static_cast<float>(gl().height());
    begin2D(0.0f, 0.0f, w, h);
    drawTexturedQuad(0.0f, 0.0f, w, h, texture);
    end2D();

    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    float after[16];
    modelview(after);
    float projectionAfter[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projectionAfter);
    for (int i = 0; i < 16; ++i) {
        // Compared exactly, as the saved matrices have to come back unchanged rather than be
        // recomputed.
        EXPECT_EQ(after[i], before[i]) << i;
        EXPECT_EQ(projectionAfter[i], projectionBefore[i]) << i;
    }
    const RgbImage image = readPixelsRgb();
    // Window row 0 is the bottom of the screen.
    const auto top = image.at(image.width / 2, image.height - 2);
    const auto bottom = image.at(image.width / 2, 1);
    EXPECT_GT(top[0], 200);
    EXPECT_LT(top[2], 50);
    EXPECT_GT(bottom[2], 200);
    EXPECT_LT(bottom[0], 50);
    const auto corner = image.at(0, 0);
    EXPECT_GT(corner[2], 200);
    glDeleteTextures(1, &texture);
}

TEST_F(MathGlTest, EmitSpanDrawsAColouredLineAcrossTheScreen) {
    // Left enabled, texturing could alter the line's colour.
    glDisable(GL_TEXTURE_2D);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const float w = static_cast<float>(gl().width());
    const float h = static_cast<float>(gl().height());
    begin2D(0.0f, 0.0f, w, h);
    glBegin(GL_LINES);
    // Y counts down from the top, and 10.5 is the centre of pixel row 10, so the line does not
    // fall on the border between two rows.
    emitSpan(w, 10.5f, 255, 128, 0);
    glEnd();
    end2D();
    const RgbImage image = readPixelsRgb();
    const int row = image.height - 1 - 10; // 10 rows below the top
    // The outermost columns are left out, because GL's line rules may drop an end pixel.
    for (int x : {1, image.width / 2, image.width - 2}) {
        const auto pixel = image.at(x, row);
        EXPECT_EQ(pixel[0], 255) << x;
        EXPECT_NEAR(pixel[1], 128, 1) << x;
        EXPECT_EQ(pixel[2], 0) << x;
    }
    EXPECT_EQ(image.at(image.width / 2, row - 3)[0], 0);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 1.0f);
}

} // namespace
