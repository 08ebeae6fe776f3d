// Drawing LightWave objects on a GL context, observed through GL's feedback mode: drawLayers
// draws every layer with the one triangle list, last layer first, and leaves the state it
// promises; LwoMesh draws its triangles from the interleaved arrays.
#include "models/lwo/LwoMesh.h"
#include "models/lwo/LwoObject.h"
#include "toolkit/GraphicsSetup.h"

#include "tests/lwo/LwoBytes.h"
#include "tests/support/GlArrayLocks.h"
#include "tests/support/GlTestContext.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

struct FedPolygon {
    std::vector<float> xyz; // window coordinates, three per corner
};

class LwoDrawGl : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        fetchArrayLocks();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
    }
    void TearDown() override {
        clearArrayLocks();
        GlTest::TearDown();
    }

    // The polygons GL produces while draw runs.
    template <typename Draw> static std::vector<FedPolygon> feedback(Draw draw) {
        std::vector<GLfloat> buffer(1 << 16);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        draw();
        const GLint n = glRenderMode(GL_RENDER);
        std::vector<FedPolygon> polygons;
        for (GLint i = 0; i < n;) {
            const GLint token = static_cast<GLint>(buffer[i++]);
            if (token != GL_POLYGON_TOKEN) {
                ADD_FAILURE() << "unexpected feedback token " << token;
                break;
            }
            const GLint corners = static_cast<GLint>(buffer[i++]);
            if (corners < 1 || i + 3 * corners > n) {
                ADD_FAILURE() << "feedback polygon of " << corners << " corners past the end";
                break;
            }
            FedPolygon p;
            for (GLint k = 0; k < 3 * corners; ++k) {
                p.xyz.push_back(buffer[static_cast<std::size_t>(i + k)]);
            }
            i += 3 * corners;
            polygons.push_back(p);
        }
        return polygons;
    }
};

// Four points of a layer: a square of side 0.2 from (x0, 0) whose two triangles wind clockwise
// on the screen (front faces are culled by drawLayers), as file triples (z, y, x).
Bytes squarePoints(float x0) {
    return pointsChunk({{0, 0, x0}, {0, 0.2f, x0}, {0, 0.2f, x0 + 0.2f}, {0, 0, x0 + 0.2f}});
}

const std::vector<std::vector<uint32_t>> kSquare = {{0, 1, 2}, {0, 2, 3}};

void load(LwoObject& object, const std::vector<Bytes>& chunks) {
    const Bytes file = lwo(chunks);
    ASSERT_TRUE(object.loadBytes(file.data(), file.size())) << object.failureReason();
}

// The window x of a polygon's first corner, in units of the layers' spacing.
float column(const FedPolygon& p) {
    return (p.xyz[0] / GlTestContext::kSize * 2.0f - 1.0f) / 0.3f;
}

TEST_F(LwoDrawGl, DrawsEveryLayerLastFirstWithTheFirstLayersTriangles) {
    LwoObject object;
    load(object,
         {layerChunk(0), squarePoints(0.0f), facesChunk(kSquare), layerChunk(1), squarePoints(0.3f),
          facesChunk({{0, 1, 2}}), layerChunk(2), squarePoints(0.6f), facesChunk({{0, 1, 2}})});
    ASSERT_EQ(object.triangleIndexCount(), 6);
    glColor3f(1.0f, 0.0f, 0.0f);
    // Arrays an earlier draw left on, too short for this object's indices.
    const GLfloat stale[2] = {0.0f, 0.0f};
    glTexCoordPointer(2, GL_FLOAT, 0, stale);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glColorPointer(3, GL_FLOAT, 0, stale);
    glEnableClientState(GL_COLOR_ARRAY);
    const std::vector<FedPolygon> drawn = feedback([&] { object.drawLayers(); });
    ASSERT_EQ(drawn.size(), 6u) << "two triangles per layer";
    const float expected[6] = {2, 2, 1, 1, 0, 0};
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_NEAR(column(drawn[i]), expected[i], 0.05f) << i;
    }

    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 1.0f);
    EXPECT_EQ(colour[1], 1.0f);
    EXPECT_EQ(colour[2], 1.0f);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLint value = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &value);
    EXPECT_EQ(value, GL_FRONT);
    glGetIntegerv(GL_BLEND_SRC, &value);
    EXPECT_EQ(value, GL_ONE);
    glGetIntegerv(GL_BLEND_DST, &value);
    EXPECT_EQ(value, GL_ONE);
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(LwoDrawGl, CullsFrontFaces) {
    LwoObject object;
    // The same square wound the other way round faces the viewer and is culled.
    load(object, {layerChunk(0), squarePoints(0.0f), facesChunk({{0, 2, 1}, {0, 3, 2}})});
    EXPECT_TRUE(feedback([&] { object.drawLayers(); }).empty());
}

TEST_F(LwoDrawGl, SkipsLayersTooSmallForTheTriangleList) {
    LwoObject object;
    load(object, {layerChunk(0), squarePoints(0.0f), facesChunk(kSquare), layerChunk(1),
                  pointsChunk({{0, 0, 0.3f}, {0, 0.2f, 0.3f}}), facesChunk({{0, 1, 1}}),
                  layerChunk(2), squarePoints(0.6f)});
    const std::vector<FedPolygon> drawn = feedback([&] { object.drawLayers(); });
    ASSERT_EQ(drawn.size(), 2u) << "layer 1 has two points, layer 2 no normals";
    EXPECT_NEAR(column(drawn[0]), 0.0f, 0.05f);
}

TEST_F(LwoDrawGl, MeshDrawsItsTrianglesFromTheInterleavedArrays) {
    LwoObject object;
    load(object, {layerChunk(0), squarePoints(0.3f), facesChunk(kSquare)});
    LwoMesh mesh;
    mesh.build(object);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    const std::vector<FedPolygon> drawn = feedback([&] { mesh.draw(); });
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_NEAR(column(drawn[0]), 1.0f, 0.05f);
    EXPECT_NEAR(drawn[1].xyz[3], (0.5f + 0.5f * 0.5f) * GlTestContext::kSize, 0.5f)
        << "second corner of the second triangle at x = 0.5";
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
