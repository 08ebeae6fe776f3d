// The state scenes 3 and 6 leave and share, on the program's own start-up path (the capture
// session: GLPort.dll, InitializeGraphics, LoadAllScenes, virtual clock): scene 3's particle
// phases, its light and the GL state it leaves; scene 6's hand-over of the particle field and
// its additive render state.
#include "demo/Timeline.h"
#include "demo/scenes/SharedObjects.h"
#include "effects/ParticleField.h"
#include "tests/support/OffscreenShow.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

GLfloat LinearAttenuation() {
    GLfloat value = 0.0f;
    glGetLightfv(GL_LIGHT0, GL_LINEAR_ATTENUATION, &value);
    return value;
}

TEST(Scenes36State, ParticleHandOverLightAndGlState) {
    std::string error;
    const std::unique_ptr<CaptureSession> show = StartOffscreenShow(640, 480, error);
    ASSERT_NE(show, nullptr) << error;
    CaptureSession& session = *show;
    const ParticleField& field = SharedParticleField();

    // Scene 2's first frame sets up the rotating spheres whose rates scene 6 inherits.
    session.drawFrame(14.3);
    session.present();
    std::vector<Vector3> rates;
    for (int i = 0; i < 200; ++i) {
        rates.push_back(field.angleRates(i));
    }
    const float sceneTwoRadius = field.scalar(180);

    // Scene 3: random phases for 150 particles on a ring of radius 0.1.
    session.drawFrame(42.4);
    session.present();
    EXPECT_EQ(CurrentSceneNumber(), 3);
    EXPECT_EQ(field.count(), 150);
    EXPECT_FLOAT_EQ(field.parameter(), 0.1f);
    float largest = 0.0f;
    for (int i = 0; i < 150; ++i) {
        largest = std::max(largest, field.scalar(i));
    }
    EXPECT_GT(largest, 1000.0f);
    EXPECT_FLOAT_EQ(field.scalar(180), sceneTwoRadius);
    // Scene 3 leaves fog and blending off, the depth test on and no client arrays.
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_EQ(depthWrites, GL_TRUE);

    // The light's attenuation drops in the first second of the bolts and stays there.
    session.drawFrame(56.9);
    session.present();
    EXPECT_FLOAT_EQ(LinearAttenuation(), 0.0005f);
    session.drawFrame(57.5);
    session.present();
    EXPECT_FLOAT_EQ(LinearAttenuation(), 0.00001f);
    session.drawFrame(65.0);
    session.present();
    EXPECT_FLOAT_EQ(LinearAttenuation(), 0.00001f);
    std::vector<float> phases;
    for (int i = 0; i < 150; ++i) {
        phases.push_back(field.scalar(i));
    }

    // Scene 6 only sets the count: the phases of scene 3 and the rates of scene 2 stay.
    session.drawFrame(106.75);
    session.present();
    EXPECT_EQ(CurrentSceneNumber(), 6);
    EXPECT_EQ(field.count(), 200);
    for (int i = 0; i < 150; ++i) {
        ASSERT_EQ(field.scalar(i), phases[i]) << i;
    }
    EXPECT_FLOAT_EQ(field.scalar(180), sceneTwoRadius);
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(field.angleRates(i).x, rates[i].x) << i;
        ASSERT_EQ(field.angleRates(i).z, rates[i].z) << i;
    }
    // The sphere fan reaches out to the phases as radii.
    EXPECT_NEAR(std::sqrt(field.position(0).x * field.position(0).x +
                          field.position(0).y * field.position(0).y +
                          field.position(0).z * field.position(0).z),
                phases[0], phases[0] * 1e-4f + 1e-3f);
    // Additive drawing without depth test, lighting or fog.
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    GLint source = 0;
    GLint destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    EXPECT_EQ(source, GL_SRC_COLOR);
    EXPECT_EQ(destination, GL_ONE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
