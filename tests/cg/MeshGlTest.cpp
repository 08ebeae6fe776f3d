// The generated meshes drawn on a GL context: the ellipsoid's strips cover its outline and
// the normal-rebuilding draw of a grid fills the cells.
#include "models/generated/Ellipsoid.h"
#include "models/generated/Grid.h"

#include "tests/support/GlPixels.h"
#include "tests/support/GlTestContext.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

class MeshGl : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(1, 1, 1);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1, 1, -1, 1, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    static int lit(const RgbImage& image) {
        int n = 0;
        for (std::size_t i = 0; i < image.pixels.size(); i += 3) {
            n += image.pixels[i] > 128 ? 1 : 0;
        }
        return n;
    }
};

TEST_F(MeshGl, EllipsoidStripsCoverItsOutline) {
    // Seen along z: an ellipse of half-axes 0.6 (x) and 0.3 (y) in a 2 x 2 view of 256 px.
    Ellipsoid e(20, 20, 0.6f, 0.3f, 0.45f, true);
    e.draw();
    RgbImage image = readPixelsRgb();
    const double pixelsPerUnit = 128.0;
    const double area = M_PI * 0.6 * 0.3 * pixelsPerUnit * pixelsPerUnit;
    EXPECT_NEAR(lit(image), area, area * 0.04);
    EXPECT_GT(image.at(128 + 70, 128)[0], 128);
    EXPECT_EQ(image.at(128 + 82, 128)[0], 0);
    EXPECT_EQ(image.at(128, 128 + 42)[0], 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(MeshGl, GridDrawWithNormalsFillsItsCells) {
    // A 4 x 2 grid of 0.25 cells seen from above covers 1 x 0.5 units from the origin.
    Grid g(4, 2, 0.25f, 0.25f);
    glRotatef(90, 1, 0, 0);
    g.drawWithNormals();
    RgbImage image = readPixelsRgb();
    EXPECT_NEAR(lit(image), 128 * 64, 300);
    EXPECT_GT(image.at(128 + 60, 128 - 30)[0], 128);
    EXPECT_EQ(image.at(128 - 10, 128 - 30)[0], 0);
    EXPECT_NEAR(g.vertices[7].normal.y, 1.0f, 1e-6f);
}

} // namespace
