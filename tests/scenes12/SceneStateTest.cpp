// The state scenes 1 and 2 leave and share, on the program's own start-up path (the capture
// session: main window, GLPort.dll, InitializeGraphics, LoadAllScenes, virtual clock): the
// particle timer served by the message dispatch and killed by scene 2's first frame, the
// particle field's hand-over, the arm lengths and the GL state each scene leaves.
#include "demo/Timeline.h"
#include "demo/scenes/Scene2.h"
#include "demo/scenes/SharedObjects.h"
#include "effects/ParticleField.h"
#include "tests/support/OffscreenShow.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

float Length(Vector3 v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

TEST(Scenes12State, TimerFieldArmsAndGlState) {
    std::string error;
    const std::unique_ptr<CaptureSession> show = StartOffscreenShow(640, 480, error);
    ASSERT_NE(show, nullptr) << error;
    CaptureSession& session = *show;

    // Scene 1's load step started the timer and set up the orbiting shell.
    EXPECT_NE(KeptParticleTimer(), 0u);
    const ParticleField& field = SharedParticleField();
    EXPECT_EQ(field.count(), 150);
    session.drawFrame(0.0);
    session.present();
    const Vector3 start = field.position(0);
    for (double t = 0.1; t < 1.0; t += 0.1) {
        session.drawFrame(t);
        session.present();
    }
    // The timer messages of the frames turned the swarm on its shells.
    const Vector3 moved = field.position(0);
    EXPECT_GT(Length(SubtractVectors(moved, start)), 1e-3f);
    EXPECT_NEAR(Length(moved), Length(start), 1e-3f);

    // Scene 1 leaves the letter-box viewport, blending off and the depth test on.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 72);
    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(viewport[3], 336);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));

    // Scene 2's first frame: timer gone, rotating spheres, its own projection.
    session.drawFrame(14.3);
    session.present();
    EXPECT_EQ(CurrentSceneNumber(), 2);
    EXPECT_EQ(KeptParticleTimer(), 0u);
    EXPECT_EQ(field.count(), 240);
    EXPECT_NEAR(Scene2ArmLengthDivisor(), 26.25f, 0.05f);
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    EXPECT_NEAR(projection[5], 1.0f / std::tan(62.5f * 3.14159265f / 180.0f), 1e-4f);
    const Vector3 frozen = field.position(7);
    // Frames 0.25 s apart meet the short 16 .. 16.5 s window in which the arms reach D = 5.
    for (double t = 14.5; t < 20.0; t += 0.25) {
        session.drawFrame(t);
        session.present();
    }
    // No timer runs any more and nothing places the particles before the burst.
    const Vector3 still = field.position(7);
    EXPECT_EQ(still.x, frozen.x);
    EXPECT_EQ(still.y, frozen.y);
    EXPECT_EQ(still.z, frozen.z);
    EXPECT_EQ(Scene2ArmLengthDivisor(), 5.0f);

    const struct {
        double t;
        float divisor;
    } arms[] = {{28.0, 5.0f}, {29.2, 140.0f}, {35.75, 73.0f}, {36.5, 6.0f}, {41.0, 6.0f}};
    for (const auto& step : arms) {
        session.drawFrame(step.t);
        session.present();
        EXPECT_NEAR(Scene2ArmLengthDivisor(), step.divisor, 0.05f) << "t " << step.t;
    }
    // From the burst on the particles sit on their spheres.
    EXPECT_NEAR(Length(field.position(7)), field.scalar(7), 1e-3f);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    session.stop();
}

} // namespace
