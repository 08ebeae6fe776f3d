// What scenes 9 and 10 set and leave, on the program's own start-up path (the capture session)
// at 800 x 480, a screen whose width is not a whole multiple of its height: scene 9's aspect is
// the true ratio from its first frame on, after scene 8 left its client arrays on; scene 10's
// band and aspect come from the screen size of its first frame.
#include "tests/support/CapturedFrames.h"
#include "tests/support/OffscreenShow.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 480;

float projectionElement(int index) {
    GLfloat m[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    return m[index];
}

void expectViewport(int x, int y, int width, int height) {
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], x);
    EXPECT_EQ(viewport[1], y);
    EXPECT_EQ(viewport[2], width);
    EXPECT_EQ(viewport[3], height);
}

TEST(Scenes910State, AspectsBandAndLeftState) {
    std::string error;
    // Stretched: the scenes see the whole 800 x 480 frame.
    std::unique_ptr<CaptureSession> session =
        StartOffscreenShow(kWidth, kHeight, error, true, true);
    ASSERT_NE(session, nullptr) << error;

    // Scene 8 leaves the vertex, normal and texture-coordinate arrays on.
    session->drawFrame(170.0);
    session->present();
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));

    // The first frame of scene 9: a 90 degree field of view at aspect 800 / 480 (a whole-number
    // division would give 1), so x is scaled by 480 / 800 and y by 1.
    session->drawFrame(178.0);
    EXPECT_NEAR(projectionElement(0), static_cast<float>(kHeight) / kWidth, 1e-5f);
    EXPECT_NEAR(projectionElement(5), 1.0f, 1e-5f);
    expectViewport(0, 0, kWidth, kHeight);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Scene 8 left texturing off; the backdrop is textured (dark) on this first frame too.
    std::vector<uint8_t> rgb;
    session->readFrame(rgb);
    ASSERT_EQ(rgb.size(), static_cast<std::size_t>(kWidth) * kHeight * 3);
    long bright = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const uint8_t* p = &rgb[(static_cast<std::size_t>(y) * kWidth + x) * 3];
            bright += p[0] + p[1] + p[2] > 600 ? 1 : 0;
        }
    }
    EXPECT_EQ(bright, 0) << "the top-left corner shows the backdrop picture";
    session->present();

    // Scene 10's first frame: the band from row trunc(0.15 x 480) = 72, trunc(0.7 x 480) = 336
    // high, at aspect 800 / 336.
    session->drawFrame(200.0);
    expectViewport(0, 72, kWidth, 336);
    EXPECT_NEAR(projectionElement(0), 336.0f / kWidth, 1e-5f);
    EXPECT_NEAR(projectionElement(5), 1.0f, 1e-5f);
    session->present();
    session->drawFrame(201.0);
    expectViewport(0, 72, kWidth, 336);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    session->present();
}

} // namespace
