/*
 * Checks the GL test support against a real context: the buffer layout it gives, the row order of
 * pixels read back, and the PNG writer. The drawing tests use nothing but clears, so their
 * expected colours are exact and depend on no shaders or geometry.
 */
#include "tests/support/GlPixels.h"
#include "tests/support/GlTestContext.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

class GlTestContextTest : public GlTest {};

TEST_F(GlTestContextTest, HasTheRequestedBufferLayout) {
    GLint depth = 0;
    GLint stencil = 0;
    // Starts at -1 so that a query that writes nothing cannot pass as zero alpha bits.
    GLint alpha = -1;
    GLboolean doubleBuffer = GL_FALSE;
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    glGetIntegerv(GL_ALPHA_BITS, &alpha);
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffer);
    // Lower bounds, because a driver may give more bits than were asked for.
    EXPECT_GE(depth, 16);
    EXPECT_GE(stencil, 1);
    EXPECT_EQ(alpha, 0);
    // SDL's offscreen driver renders into a single-buffered pbuffer.
    if (gl().driver() != "offscreen") {
        EXPECT_EQ(doubleBuffer, GL_TRUE);
    }
    // Fixed-function calls work: the context is a compatibility one.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlTestContextTest, ReadsBackWhatWasDrawnBottomRowFirst) {
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // glClear obeys the scissor box, so the second clear turns only the lowest row red and leaves
    // row 1 and above blue.
    glScissor(0, 0, GlTestContext::kSize, 1);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    const RgbImage image = readPixelsRgb();
    ASSERT_EQ(image.width, GlTestContext::kSize);
    ASSERT_EQ(image.height, GlTestContext::kSize);
    EXPECT_EQ(image.at(10, 0), (std::array<uint8_t, 3>{255, 0, 0}));
    EXPECT_EQ(image.at(10, 1), (std::array<uint8_t, 3>{0, 0, 255}));
    EXPECT_EQ(image.at(255, 255), (std::array<uint8_t, 3>{0, 0, 255}));
}

TEST_F(GlTestContextTest, WritesAPngFile) {
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const auto path = std::filesystem::temp_directory_path() /
                      ("gl-support-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(writePng(path.string(), readPixelsRgb()));
    std::ifstream in(path, std::ios::binary);
    char signature[8] = {};
    in.read(signature, 8);
    // A PNG file starts with a byte that is not text, followed by the letters P, N and G, so the
    // comparison skips the first byte.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    EXPECT_GT(std::filesystem::file_size(path), 8u);
    std::filesystem::remove(path);
    // A 2 x 2 image needs 12 bytes and this one has 3, so the size check must refuse it.
    EXPECT_FALSE(writePng(path.string(), RgbImage{2, 2, {1, 2, 3}}));
}

} // namespace
