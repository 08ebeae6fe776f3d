// The knot tube and the bolt strips drawn on a real context, read back through GL's feedback
// mode: what reaches the rasteriser and what state the draw calls leave.
#include "effects/BoltStrips.h"
#include "effects/KnotTube.h"

#include "tests/support/GlTestContext.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class Scene3EffectsGl : public GlTest {};

// The polygons of a feedback buffer in GL_3D form: each a list of (x, y, z) window points.
std::vector<std::vector<Vector3>> Polygons(const std::vector<GLfloat>& feedback, GLint values) {
    std::vector<std::vector<Vector3>> polygons;
    for (GLint i = 0; i < values;) {
        EXPECT_EQ(feedback[i], static_cast<GLfloat>(GL_POLYGON_TOKEN));
        const int count = static_cast<int>(feedback[i + 1]);
        std::vector<Vector3> points;
        for (int k = 0; k < count; ++k) {
            const GLfloat* p = &feedback[i + 2 + 3 * k];
            points.push_back(MakeVector(p[0], p[1], p[2]));
        }
        polygons.push_back(points);
        i += 2 + 3 * count;
    }
    return polygons;
}

// Orthographic projection of -100 .. 100 on every axis onto the 256 x 256 window.
void OrthoProjection() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-100.0, 100.0, -100.0, 100.0, -100.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
}

float WindowX(float x) {
    return (x + 100.0f) / 200.0f * GlTestContext::kSize;
}
float WindowY(float y) {
    return (y + 100.0f) / 200.0f * GlTestContext::kSize;
}

TEST_F(Scene3EffectsGl, KnotTubeSendsEveryQuadAndLeavesTheArraysAsTheyWere) {
    auto knot = std::make_unique<KnotTube>();
    knot->setCrossSection(0.35f);
    knot->morphToKnot(1, 2);
    knot->buildTube();
    knot->morphToKnot(7, 3);
    knot->stepMorph(0.0f);
    OrthoProjection();
    glLoadIdentity();
    glScalef(10.0f, 10.0f, 10.0f);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    std::vector<GLfloat> feedback(KnotTube::kPoints * 2 * (2 + 4 * 3));
    glFeedbackBuffer(static_cast<GLsizei>(feedback.size()), GL_3D, feedback.data());
    glRenderMode(GL_FEEDBACK);
    knot->draw();
    const GLint values = glRenderMode(GL_RENDER);
    ASSERT_GT(values, 0);
    const auto polygons = Polygons(feedback, values);
    int corners = 0;
    for (const auto& polygon : polygons) {
        corners += static_cast<int>(polygon.size());
    }
    // Every quad arrives whole or as two triangles.
    EXPECT_TRUE(polygons.size() == static_cast<std::size_t>(KnotTube::kPoints) ||
                polygons.size() == static_cast<std::size_t>(2 * KnotTube::kPoints))
        << polygons.size();
    EXPECT_EQ(corners, polygons.size() == static_cast<std::size_t>(KnotTube::kPoints)
                           ? 4 * KnotTube::kPoints
                           : 6 * KnotTube::kPoints);
    // The first corner is ring 0, corner 0.
    const Vector3 first = knot->drawn(0, 0);
    EXPECT_NEAR(polygons[0][0].x, WindowX(10.0f * first.x), 0.01f);
    EXPECT_NEAR(polygons[0][0].y, WindowY(10.0f * first.y), 0.01f);
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Scene3EffectsGl, BoltsAreDrawnAtTheirEyeSpacePointsWhateverTheModelView) {
    auto bolts = std::make_unique<BoltStrips>();
    bolts->buildEndpoints();
    OrthoProjection();
    glLoadIdentity();
    glTranslatef(5.0f, -3.0f, -20.0f);
    glRotatef(30.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(-50.0f, 0.0f, 1.0f, 0.0f);
    Matrix4 camera;
    glGetFloatv(GL_MODELVIEW_MATRIX, camera.m);
    bolts->update(camera);

    std::vector<GLfloat> feedback(BoltStrips::kBolts * BoltStrips::kSegments * 2 * (2 + 4 * 3));
    glFeedbackBuffer(static_cast<GLsizei>(feedback.size()), GL_3D, feedback.data());
    glRenderMode(GL_FEEDBACK);
    bolts->draw(0);
    const GLint values = glRenderMode(GL_RENDER);
    const auto polygons = Polygons(feedback, values);
    ASSERT_FALSE(polygons.empty());
    // The first quad of bolt 0 starts at its eye-space start, widened along x.
    const Vector3 start = bolts->eyeStart(0);
    EXPECT_NEAR(polygons[0][0].x, WindowX(start.x - BoltStrips::kHalfWidth), 0.05f);
    EXPECT_NEAR(polygons[0][0].y, WindowY(start.y), 0.05f);
    EXPECT_NEAR(polygons[0][1].x, WindowX(start.x + BoltStrips::kHalfWidth), 0.05f);
    // The model-view matrix is the camera again.
    Matrix4 after;
    glGetFloatv(GL_MODELVIEW_MATRIX, after.m);
    for (int k = 0; k < 16; ++k) {
        EXPECT_FLOAT_EQ(after.m[k], camera.m[k]) << k;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
