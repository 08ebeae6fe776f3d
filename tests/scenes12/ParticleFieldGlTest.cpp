#include "effects/ParticleField.h"

#include "common/SystemServices.h"
#include "tests/support/GlPixels.h"
#include "tests/support/GlTestContext.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class ParticleFieldGl : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(60.0, 1.0, 0.1, 100.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        CrtSrand(1);
    }

    // Width and height in pixels of what is lit.
    void LitExtent(int& width, int& height) {
        const RgbImage image = readPixelsRgb();
        int minX = image.width, maxX = -1, minY = image.height, maxY = -1;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (image.at(x, y)[0] > 128) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
            }
        }
        width = maxX - minX + 1;
        height = maxY - minY + 1;
    }

    std::unique_ptr<ParticleField> field = std::make_unique<ParticleField>();
};

TEST_F(ParticleFieldGl, SpritesFaceTheViewerUnderAnyRotation) {
    field->init(1, 1, 0.0f); // one particle at the origin
    for (float degrees : {0.0f, 60.0f, 80.0f}) {
        glClear(GL_COLOR_BUFFER_BIT);
        glLoadIdentity();
        glTranslatef(0.0f, 0.0f, -5.0f);
        glRotatef(degrees, 0.0f, 1.0f, 0.0f);
        glRotatef(degrees / 2, 1.0f, 0.0f, 0.0f);
        glColor3f(1, 1, 1);
        field->drawSprites(2.0f, 0.45f);
        int width = 0, height = 0;
        LitExtent(width, height);
        // A 1.8-unit square 5 units away with a 60-degree field of view on 256 pixels.
        EXPECT_NEAR(width, 80, 4) << degrees;
        EXPECT_NEAR(height, 80, 4) << degrees;
        GLfloat matrix[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
        EXPECT_FLOAT_EQ(matrix[14], -5.0f); // left as it was
    }
}

TEST_F(ParticleFieldGl, RaysDrawCountMinusOneTriangles) {
    const struct {
        int16_t count;
        int triangles;
    } cases[] = {{150, 149}, {2, 1}, {1, 1}};
    for (const auto& c : cases) {
        field->init(4, c.count, 1.0f);
        field->placeOnSpheres(3.0f);
        std::vector<GLfloat> feedback(200000);
        glFeedbackBuffer(static_cast<GLsizei>(feedback.size()), GL_2D, feedback.data());
        glRenderMode(GL_FEEDBACK);
        glLoadIdentity();
        glTranslatef(0.0f, 0.0f, -3.0f);
        field->drawRays();
        const GLint values = glRenderMode(GL_RENDER);
        ASSERT_GT(values, 0);
        int polygons = 0;
        for (GLint i = 0; i < values;) {
            const GLfloat token = feedback[i];
            if (token == GL_POLYGON_TOKEN) {
                const int corners = static_cast<int>(feedback[i + 1]);
                EXPECT_EQ(corners, 3);
                ++polygons;
                i += 2 + corners * 2;
            } else {
                ADD_FAILURE() << "unexpected feedback token " << token;
                break;
            }
        }
        EXPECT_EQ(polygons, c.triangles) << "count " << c.count;
    }
}

} // namespace
