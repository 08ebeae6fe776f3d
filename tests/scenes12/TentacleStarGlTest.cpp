/*
 * Runs the star through build, bend, transform and draw in feedback mode, where GL returns the
 * projected polygons as numbers, and counts the triangles that come out.
 */
#include "effects/TentacleStar.h"

#include "tests/support/GlTestContext.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class TentacleStarGl : public GlTest {};

TEST_F(TentacleStarGl, DrawsEveryTriangleInOneCallAndLeavesTheArraysOff) {
    auto star = std::make_unique<TentacleStar>();
    star->build();
    star->bend(20.0f);
    star->transform();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, 1.0, 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -10.0f);
    // A triangle takes 8 values: token, vertex count and three x, y pairs. Four per index reserves
    // 12, leaving room for vertices added by clipping; an overflow would make glRenderMode return
    // -1.
    std::vector<GLfloat> feedback(TentacleStar::kIndexCount * 4);
    glFeedbackBuffer(static_cast<GLsizei>(feedback.size()), GL_2D, feedback.data());
    glRenderMode(GL_FEEDBACK);
    star->draw(0);
    const GLint values = glRenderMode(GL_RENDER);
    int polygons = 0;
    for (GLint i = 0; i < values;) {
        ASSERT_EQ(feedback[i], static_cast<GLfloat>(GL_POLYGON_TOKEN));
        polygons += 1;
        i += 2 + static_cast<int>(feedback[i + 1]) * 2;
    }
    EXPECT_EQ(polygons, TentacleStar::kIndexCount / 3); // 7584
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
