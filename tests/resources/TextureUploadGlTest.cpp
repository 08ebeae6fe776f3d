#include "resources/TextureUpload.h"

#include "tests/support/GlPixels.h"
#include "tests/support/GlQuad.h"
#include "tests/support/GlTestContext.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

class TextureUploadTest : public GlTest {};

// A picture whose every texel differs from its neighbours, so that a rescaled or shifted
// level 0 cannot pass for the original.
std::vector<uint8_t> noisyPicture(int width, int height) {
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    uint32_t state = 12345;
    for (uint8_t& value : rgb) {
        state = state * 1103515245u + 12345u;
        value = static_cast<uint8_t>(state >> 16);
    }
    return rgb;
}

GLuint uploaded(int width, int height, const std::vector<uint8_t>& rgb, GLint minFilter,
                bool throughGlu) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (throughGlu) {
        buildRgbMipmaps(GL_TEXTURE_2D, width, height, rgb.data());
    } else {
        uploadRgbPicture(GL_TEXTURE_2D, width, height, rgb.data(), minFilter);
    }
    return name;
}

GLint levelWidth(GLint level) {
    GLint width = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
    return width;
}

// The bound texture drawn unlit over the whole viewport, shrunk (the viewport is smaller than
// the largest picture), so the minifying filter decides what is seen.
RgbImage drawnFrame(GLuint name) {
    glClear(GL_COLOR_BUFFER_BIT);
    glBindTexture(GL_TEXTURE_2D, name);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    drawUnitQuad();
    glDisable(GL_TEXTURE_2D);
    return readPixelsRgb();
}

struct PictureCase {
    int width;
    int height;
    GLint minFilter;
    bool chainBuilt;
};

// Every case draws exactly what GLU's full chain draws; only a filter that reads mipmaps or a
// picture GLU rescales keeps the smaller levels.
TEST_F(TextureUploadTest, PictureKeepsMipmapsOnlyWhereTheyAreReadAndDrawsAsGluChain) {
    const PictureCase cases[] = {
        {512, 64, GL_LINEAR, false},    {256, 256, GL_NEAREST, false},
        {1024, 1024, GL_LINEAR, false}, {256, 256, GL_LINEAR_MIPMAP_LINEAR, true},
        {300, 200, GL_LINEAR, true},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << " x " << c.height << " filter " << c.minFilter);
        const std::vector<uint8_t> rgb = noisyPicture(c.width, c.height);
        const GLuint chain = uploaded(c.width, c.height, rgb, c.minFilter, true);
        const RgbImage chainLevel0 = readBoundTextureRgb();
        const RgbImage chainFrame = drawnFrame(chain);

        const GLuint picture = uploaded(c.width, c.height, rgb, c.minFilter, false);
        EXPECT_EQ(levelWidth(1) > 0, c.chainBuilt);
        const RgbImage level0 = readBoundTextureRgb();
        EXPECT_EQ(level0.width, chainLevel0.width);
        EXPECT_EQ(level0.pixels, chainLevel0.pixels);
        EXPECT_EQ(drawnFrame(picture).pixels, chainFrame.pixels);
        glDeleteTextures(1, &chain);
        glDeleteTextures(1, &picture);
    }
}

} // namespace
