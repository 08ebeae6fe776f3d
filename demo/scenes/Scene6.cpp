#include "demo/scenes/Scene6.h"

#include "common/SystemServices.h"
#include "demo/Timeline.h"
#include "demo/scenes/SharedObjects.h"
#include "resources/PackTexture.h"
#include "effects/ScreenEffects.h"
#include "math/Vector3.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <limits>

namespace {

constexpr float kFlashEnd = 107.7f;
constexpr int kLightBars = 6;
constexpr int kRandomBars = 35;

uint32_t helixTexture = 0;  // pack 9
uint32_t sphereTexture = 0; // pack 45
uint32_t barTexture = 0;    // pack 46
// The dark centre of the sphere fan's picture (ParticleField::darkRaySpan); 0: every ray is
// drawn.
float sphereDarkSpan = 0.0f;

constexpr double kFieldOfView = 58.0;
constexpr double kFar = 100.0;
constexpr double kEyeDistance = 1.0; // from the fans' origin

// The farthest a point of the view volume lies from the fans' origin: a far corner of the
// frustum (the eye looks at the origin from kEyeDistance away).
double ViewReach(double aspect) {
    const double halfHeight = kFar * std::tan(kFieldOfView / 2.0 * M_PI / 180.0);
    const double halfWidth = halfHeight * aspect;
    const double depth = kFar - kEyeDistance;
    return std::sqrt(halfWidth * halfWidth + halfHeight * halfHeight + depth * depth);
}

// The strength is the time left: 1 at 106.7 s, 0.5 at 107.2 s. The flash blends by alpha, so the
// additive function is restored afterwards for the next frame's rays and bars.
void DrawOpeningFlash(float t) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    DrawWhiteFlash(kFlashEnd - t);
    glBlendFunc(GL_SRC_COLOR, GL_ONE);
}

} // namespace

float Scene6Aspect(int r) {
    return static_cast<float>(r) / 32767.0f * 0.63f + 0.7f;
}

// Depends on t alone, each bar with its own rates so that they drift against each other. At t = 0
// bar 0 gives x = 480 and width 35; over time the left edges stay within 440 to 595. Indices other
// than 0 to 4 get the last bar.
Scene6Bar Scene6LightBar(int bar, float t) {
    switch (bar) {
    case 0:
        return {480.0f + 40.0f * std::sin(kScenePi * t), 35.0f * std::cos(2.0f * t)};
    case 1:
        return {500.0f + 20.0f * std::sin(2.0f * t), 25.0f * std::cos(3.0f * t)};
    case 2:
        return {520.0f + 27.0f * std::sin(4.0f * t), 15.0f * std::cos(1.3f * t)};
    case 3:
        return {540.0f + 35.0f * std::sin(1.4f * t), 30.0f * std::cos(t)};
    case 4:
        return {560.0f + 30.0f * std::sin(2.3f * t), 40.0f * std::cos(kScenePi * t)};
    default:
        return {580.0f + 15.0f * std::sin(2.4f * t), 17.0f * std::cos(2.5f * t)};
    }
}

bool Scene6Load() {
    helixTexture = PackTexture(9);
    sphereTexture = PackTexture(45);
    barTexture = PackTexture(46);
    glPushAttrib(GL_TEXTURE_BIT);
    glBindTexture(GL_TEXTURE_2D, sphereTexture);
    sphereDarkSpan = BoundRayPictureDarkSpan();
    glPopAttrib();
    return true;
}

void Scene6FirstFrame() {
    InitParticleField(1, 200, 1.0f);
    glDisable(GL_FOG);
    // Each colour is weighted by itself and added: 0.5 adds 0.25 and black adds nothing. The
    // result doesn't depend on drawing order, so no depth test is needed.
    glBlendFunc(GL_SRC_COLOR, GL_ONE);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_COLOR_MATERIAL);
}

void Scene6Draw() {
    const float t = GetMusicTime();

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const float aspect = Scene6Aspect(CrtRand());
    gluPerspective(kFieldOfView, aspect, 0.1, kFar);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, static_cast<float>(-kEyeDistance));
    glRotatef(25.0f * t, 1.0f, 0.0f, 0.0f);
    glRotatef(25.0f * t + 90.0f, 0.0f, 1.0f, 0.0f);

    glBindTexture(GL_TEXTURE_2D, helixTexture);
    PlaceParticlesOnHelix();
    DrawParticleRays();

    glBindTexture(GL_TEXTURE_2D, sphereTexture);
    PlaceParticlesOnSpheres();
    // Most of these rays reach thousands of units out (the radii are scene 3's phases); the
    // part of one inside the view reads only the picture's dark centre when its outer edge is
    // far enough, and adds nothing through the blend.
    DrawParticleRays(sphereDarkSpan > 0.0f ? static_cast<float>(ViewReach(aspect) / sphereDarkSpan)
                                           : std::numeric_limits<float>::infinity());

    glColor3f(1.0f, 1.0f, 1.0f);
    for (int bar = 0; bar < kLightBars; ++bar) {
        const Scene6Bar light = Scene6LightBar(bar, t);
        DrawScreenQuad(light.x, 0.0f, light.width, 480.0f, barTexture);
    }
    for (int bar = 0; bar < kRandomBars; ++bar) {
        const float width = static_cast<float>(CrtRand() % 8);
        const float x = static_cast<float>(CrtRand() % 300 + 30);
        DrawScreenQuad(x, 0.0f, width, 480.0f, barTexture);
    }

    if (t < kFlashEnd) {
        DrawOpeningFlash(t);
    }
}
