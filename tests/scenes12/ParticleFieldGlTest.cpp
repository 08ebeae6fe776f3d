/*
 * Draws the particle field into an offscreen picture and judges what arrives there. Sprites are
 * measured by the extent of their lit pixels, and rays are counted through GL's feedback mode. The
 * last test draws the same fan with and without its distant rays and compares the pixels. In each
 * test the field is first given a mode and count by init, and the rays also need placeOnSpheres
 * before they are drawn. The random seed is fixed in SetUp, so the particles repeat from run to
 * run.
 */
#include "effects/ParticleField.h"

#include "common/SystemServices.h"
#include "tests/support/GlPixels.h"
#include "tests/support/GlTestContext.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Each test gets a new field and a black picture seen through a 60-degree square view. Texture and
// depth test are off, so a drawn shape shows in its plain colour whatever its depth.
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
        // The limits start inside out, so the first lit pixel sets all four. If nothing is lit the
        // results are negative, for instance -1 - 256 + 1 = -256 for a 256-pixel width, and the
        // caller's size check fails.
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
        // At 5 units the view is 2 x 5 x tan 30 = 5.77 units high, so the square covers 1.8 / 5.77
        // x 256 = 79.8 pixels. A square that turned with the field would not keep this size at 60
        // and 80 degrees.
        LitExtent(width, height);
        // A 1.8-unit square 5 units away with a 60-degree field of view on 256 pixels.
        EXPECT_NEAR(width, 80, 4) << degrees;
        EXPECT_NEAR(height, 80, 4) << degrees;
        // Element 14 is the z translation. The rotations were multiplied on after the translation
        // and leave it alone, so another value would mean drawSprites had not restored the matrix.
        GLfloat matrix[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
        EXPECT_FLOAT_EQ(matrix[14], -5.0f); // left as it was
    }
}

TEST_F(ParticleFieldGl, RaysDrawCountMinusOneTriangles) {
    // A ray joins two neighbouring particles, hence one triangle fewer than particles. The last
    // case shows the lower bound: a single particle still gives one triangle.
    const struct {
        int16_t count;
        int triangles;
    } cases[] = {{150, 149}, {2, 1}, {1, 1}};
    for (const auto& c : cases) {
        field->init(4, c.count, 1.0f);
        field->placeOnSpheres(3.0f);
        std::vector<GLfloat> feedback(200000);
        // GL requires the buffer to be set before feedback mode is entered. If it were too small,
        // the switch back to GL_RENDER would return a negative number and the assertion below
        // would stop the test.
        glFeedbackBuffer(static_cast<GLsizei>(feedback.size()), GL_2D, feedback.data());
        glRenderMode(GL_FEEDBACK);
        glLoadIdentity();
        // From 3 units away, shells of radius up to 0.925 fit well inside the view, whose half
        // height there is 1.73. Clipping therefore neither removes triangles nor adds corners to
        // them.
        glTranslatef(0.0f, 0.0f, -3.0f);
        field->drawRays();
        const GLint values = glRenderMode(GL_RENDER);
        ASSERT_GT(values, 0);
        int polygons = 0;
        // Records vary in length, so the step is taken in the body: token, corner count, then two
        // coordinates per corner, which makes 8 values for a triangle.
        for (GLint i = 0; i < values;) {
            const GLfloat token = feedback[i];
            if (token == GL_POLYGON_TOKEN) {
                const int corners = static_cast<int>(feedback[i + 1]);
                EXPECT_EQ(corners, 3);
                ++polygons;
                i += 2 + corners * 2;
            } else {
                ADD_FAILURE() << "unexpected feedback token " << token;
                // The length of another kind of record is not known here, so the walk cannot go on
                // past it.
                break;
            }
        }
        EXPECT_EQ(polygons, c.triangles) << "count " << c.count;
    }
}

// Scene 6's sphere fan: radii from random phases (up to 32767 units), drawn additively with
// (GL_SRC_COLOR, GL_ONE) and a picture dark at its centre. Leaving out the rays whose outer
// edge lies at least (view reach) / (dark span) from the origin gives the same pixels; leaving
// out nearer ones does not.
TEST_F(ParticleFieldGl, FarRaysLeftOutAddNothing) {
    constexpr int kN = 64;
    std::vector<uint8_t> rgb(3 * kN * kN);
    for (int y = 0; y < kN; ++y) {
        for (int x = 0; x < kN; ++x) {
            const double d = std::hypot(x + 0.5 - kN / 2.0, y + 0.5 - kN / 2.0);
            // The texels next to the centre have d = 0.71 and level 1, and full brightness is
            // reached about 11.3 texels out. The limit is applied before the cast because 255 is
            // the most a byte holds.
            const uint8_t v = static_cast<uint8_t>(std::min(255.0, 2.0 * d * d));
            rgb[3 * (y * kN + x)] = v;
            rgb[3 * (y * kN + x) + 1] = static_cast<uint8_t>(v / 3);
            rgb[3 * (y * kN + x) + 2] = v;
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, kN, kN, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    const float span = ParticleField::darkRaySpan(rgb.data(), kN, kN);
    ASSERT_GT(span, 0.0f);

    // The order matters, since the modes share one array of scalars. Mode 4 fills 240 rates and
    // radii, mode 3 overwrites the first 150 radii with phases, and mode 1 only sets the count to
    // 200. Particles 0 to 149 thus get huge radii and 150 to 199 stay below 1.
    field->init(4, 240, 1.0f);
    field->init(3, 150, 0.1f);
    field->init(1, 200, 1.0f);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_COLOR, GL_ONE);
    auto draw = [&](float reach) {
        glClear(GL_COLOR_BUFFER_BIT);
        field->drawRays(reach);
        return readPixelsRgb().pixels;
    };
    for (const float t : {106.8f, 109.0f, 112.5f}) {
        const double aspect = 0.7 + 0.63 * (t - 106.0) / 7.0;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(58.0, aspect, 0.1, 100.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0.0f, 0.0f, -1.0f);
        glRotatef(25.0f * t, 1.0f, 0.0f, 0.0f);
        glRotatef(25.0f * t + 90.0f, 0.0f, 1.0f, 0.0f);
        field->placeOnSpheres(t);
        // The view volume's farthest point from the origin: a far corner.
        const double half = 100.0 * std::tan(29.0 * M_PI / 180.0);
        // The eye is 1 unit from the field's origin, so the far plane at 100 lies 99 beyond it. At
        // t = 109 the aspect is 0.97 and the reach is about 125.6 units. The rotations turn about
        // the origin and do not change this distance.
        const double viewReach = std::sqrt(half * half * (1.0 + aspect * aspect) + 99.0 * 99.0);
        // A ray of length L is visible over at most viewReach / L of its length. Once that
        // fraction is no larger than the dark span, only dark texels can be seen.
        const float reach = static_cast<float>(viewReach / span);
        int beyond = 0;
        for (int i = 0; i + 1 < field->count(); ++i) {
            const Vector3 a = field->position(i);
            const Vector3 b = field->position(i + 1);
            // The edge between two particles can pass nearer to the origin than either of them.
            // The factor 1.5 below leaves a margin for that.
            const float shortest = std::min(std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z),
                                            std::sqrt(b.x * b.x + b.y * b.y + b.z * b.z));
            beyond += shortest >= reach * 1.5f ? 1 : 0;
        }
        // Without enough distant rays the two pictures would be equal for the wrong reason.
        ASSERT_GT(beyond, 20) << "many rays reach far beyond " << reach << " at " << t;
        // An infinite reach leaves no ray out, which gives the reference picture.
        const std::vector<uint8_t> all = draw(std::numeric_limits<float>::infinity());
        const std::vector<uint8_t> near = draw(reach);
        std::size_t lit = 0;
        for (uint8_t value : all) {
            lit += value > 0 ? 1 : 0;
        }
        EXPECT_GT(lit, all.size() / 4) << "the fan fills the picture at " << t;
        EXPECT_TRUE(all == near) << "at " << t;
        // The counter-check: with a twentieth of the reach visible rays are dropped too, so the
        // comparison is able to notice a missing ray.
        EXPECT_FALSE(all == draw(reach / 20.0f)) << "nearer rays do add at " << t;
    }
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDeleteTextures(1, &texture);
}

} // namespace
