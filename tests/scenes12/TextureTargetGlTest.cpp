#include "effects/TextureTarget.h"

#include "tests/support/GlPixels.h"
#include "tests/support/GlTestContext.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int kSize = 64;
constexpr GLenum kClipOrigin = 0x935C; // GL_CLIP_ORIGIN
constexpr GLenum kLowerLeft = 0x8CA1;  // GL_LOWER_LEFT

// A red-to-blue triangle with edges off the pixel grid over a green band, depth-tested against
// a nearer grey triangle drawn first, half transparent over what lies under it.
void DrawPicture() {
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glBegin(GL_TRIANGLES);
    glColor3f(0.5f, 0.5f, 0.5f);
    glVertex3f(-0.3f, -0.9f, -0.5f);
    glVertex3f(0.9f, -0.2f, -0.5f);
    glVertex3f(0.1f, 0.7f, -0.5f);
    glColor3f(0.0f, 1.0f, 0.0f);
    glVertex3f(-1.0f, 0.2f, 0.0f);
    glVertex3f(1.0f, 0.2f, 0.0f);
    glVertex3f(0.0f, 0.5f, 0.0f);
    glEnd();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_TRIANGLES);
    glColor4f(1.0f, 0.0f, 0.0f, 0.5f);
    glVertex3f(-0.77f, -0.83f, 0.1f);
    glColor4f(0.0f, 0.0f, 1.0f, 0.5f);
    glVertex3f(0.91f, 0.13f, 0.1f);
    glVertex3f(-0.21f, 0.87f, 0.1f);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

std::vector<uint8_t> readBoundTextureRgba() {
    std::vector<uint8_t> texels(kSize * kSize * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

GLuint MakeTexture(int n) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, n, n, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    return name;
}

class TextureTargetGl : public GlTest {};

TEST_F(TextureTargetGl, HoldsTheCornerCopyMirroredWithOpaqueAlpha) {
    // The texture starts at another size: the target makes it n x n, as a copy would.
    const GLuint copied = MakeTexture(kSize);
    const GLuint drawn = MakeTexture(2 * kSize);
    glClearColor(0.1f, 0.2f, 0.3f, 0.0f);

    glViewport(0, 0, kSize, kSize);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawPicture();
    glBindTexture(GL_TEXTURE_2D, copied);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, kSize, kSize, 0);
    const std::vector<uint8_t> copy = readBoundTextureRgba();

    TextureTarget target;
    ASSERT_TRUE(target.begin(drawn, kSize));
    DrawPicture();
    target.end();

    // What end leaves: the window frame buffer, the lower-left origin, the texture bound.
    GLint binding = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &binding);
    EXPECT_EQ(binding, 0);
    GLint origin = 0;
    glGetIntegerv(kClipOrigin, &origin);
    EXPECT_EQ(origin, static_cast<GLint>(kLowerLeft));
    GLint texture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    EXPECT_EQ(static_cast<GLuint>(texture), drawn);
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]);
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[3], 0.0f);
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    ASSERT_EQ(width, kSize);

    // Row r of the target's texture is row n - 1 - r of the copy; alpha is 1 throughout.
    const std::vector<uint8_t> texels = readBoundTextureRgba();
    int differing = 0;
    int transparent = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const uint8_t* a = &texels[(y * kSize + x) * 4];
            const uint8_t* b = &copy[((kSize - 1 - y) * kSize + x) * 4];
            for (int c = 0; c < 3; ++c) {
                differing += std::abs(a[c] - b[c]) > 0 ? 1 : 0;
            }
            transparent += a[3] != 255 ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(transparent, 0);
    // The picture is not uniform: the comparison above saw its edges.
    EXPECT_NE(texels[0], texels[(kSize / 2 * kSize + kSize / 2) * 4]);
    glDeleteTextures(1, &copied);
    glDeleteTextures(1, &drawn);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
