/*
 * Draws the tentacle-star scene as layers: a scrolling tunnel, the arms, a captured echo, particle
 * rays, a pulsing picture, a ring chain and white flashes, in that order. Scene2Load() has to run
 * first, then Scene2FirstFrame(), then Scene2Draw() for each frame. Much of the motion is a plain
 * formula of the music time, but the star's arm divisor and the two camera angles persist between
 * frames and change only in certain time ranges. The layers share one GL state and model-view
 * matrix, so several of them rely on what the step before left set.
 */
#include "demo/scenes/Scene2.h"

#include "common/SystemServices.h"
#include "demo/Timeline.h"
#include "demo/scenes/SharedObjects.h"
#include "resources/PackTexture.h"
#include "effects/ScreenEffects.h"
#include "effects/TentacleStar.h"
#include "math/Vector3.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kCameraDistance = 2.65f;
constexpr int kRingCount = 20;

uint32_t rayTexture = 0;     // pack 8
uint32_t armTexture = 0;     // pack 9
uint32_t ringTexture = 0;    // pack 10
uint32_t tunnelTexture = 0;  // pack 1
uint32_t tunnelTexture2 = 0; // pack 11
uint32_t pulseTexture = 0;   // pack 12, mipmapped

TentacleStar star;
GLUquadric* quadric = nullptr;
GLuint ringList = 0; // one ring of the chain, compiled from the quadric's disk
// Both camera angles are written only inside the echo windows. Between the windows the last values
// stay in force, so the view holds instead of snapping back.
float cameraTiltX = 0.0f;
float cameraTurnY = 0.0f;
float tunnelSpin = 0.0f;
float scroll[4] = {};
float ringAngles[kRingCount] = {};
// This frame's music time, for the helpers that take no time parameter. Scene2Draw() has to set it
// before calling them.
float musicTime = 0.0f;

// Takes no parameters so that it can also be passed to CapturePeriodically() as a callback. Both
// uses draw under whatever model-view matrix is current.
void DrawTentacles() {
    star.draw(armTexture);
}

void TunnelQuads() {
    // The three faces form one strip: s0 at the floor's front edge, s1 where floor meets back
    // wall, s2 where back wall meets ceiling, s3 at the ceiling's front edge. Faces that touch use
    // the same coordinate at the shared edge, so the picture runs on without a seam, and s3 - s0 =
    // 1 spreads one whole picture over the strip.
    const float s0 = scroll[0], s1 = scroll[1], s2 = scroll[2], s3 = scroll[3];
    glBegin(GL_QUADS);
    // Back wall.
    glTexCoord2f(0.0f, s1);
    glVertex3f(-20.0f, -10.0f, -20.0f);
    glTexCoord2f(1.0f, s1);
    glVertex3f(20.0f, -10.0f, -20.0f);
    glTexCoord2f(1.0f, s2);
    glVertex3f(20.0f, 10.0f, -20.0f);
    glTexCoord2f(0.0f, s2);
    glVertex3f(-20.0f, 10.0f, -20.0f);
    // Ceiling.
    glTexCoord2f(0.0f, s2);
    glVertex3f(-20.0f, 10.0f, -20.0f);
    glTexCoord2f(1.0f, s2);
    glVertex3f(20.0f, 10.0f, -20.0f);
    glTexCoord2f(1.0f, s3);
    glVertex3f(20.0f, 10.0f, 20.0f);
    glTexCoord2f(0.0f, s3);
    glVertex3f(-20.0f, 10.0f, 20.0f);
    // Floor.
    glTexCoord2f(0.0f, s1);
    glVertex3f(-20.0f, -10.0f, -20.0f);
    glTexCoord2f(1.0f, s1);
    glVertex3f(20.0f, -10.0f, -20.0f);
    glTexCoord2f(1.0f, s0);
    glVertex3f(20.0f, -10.0f, 20.0f);
    glTexCoord2f(0.0f, s0);
    glVertex3f(-20.0f, -10.0f, 20.0f);
    glEnd();
}

void CameraTransform() {
    glTranslatef(0.0f, 0.0f, -kCameraDistance);
    glRotatef(cameraTiltX + 45.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(cameraTurnY, 0.0f, 1.0f, 0.0f);
}

void DrawRingChain() {
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    for (int i = 0; i < kRingCount; ++i) {
        // Each ring trails the one before it by 12 degrees, so ring 19 lags ring 0 by 228 degrees.
        // The angle is computed afresh from the time, not accumulated, so the frame rate does not
        // affect it.
        ringAngles[i] = 55.0f * musicTime - 12.0f * static_cast<float>(i);
    }
    glEnable(GL_BLEND);
    // The depth test stays on, so nearer arms still hide the rings, but the rings write no depth
    // and therefore do not hide one another.
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glBindTexture(GL_TEXTURE_2D, ringTexture);
    for (int i = 0; i < kRingCount; ++i) {
        glColor4f(1.0f, 1.0f, 1.0f, 0.33f);
        glPushMatrix();
        glRotatef(ringAngles[i], 1.0f, 0.0f, 0.0f);
        glRotatef(ringAngles[i], 0.0f, 1.0f, 0.0f);
        glCallList(ringList);
        glPopMatrix();
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
}

void DrawCaptureOverlay() {
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
    BeginScreenSpace();
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glBegin(GL_QUADS);
    // The alpha ramps up from 0 at 20.9 s and is capped at 0.74 from 21.64 s on. In the second
    // window the difference is already above 14, so the overlay starts at full strength.
    glColor4f(1.0f, 1.0f, 1.0f, std::min(musicTime - 20.9f, 0.74f));
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.0f, 480.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(640.0f, 480.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(640.0f, 0.0f);
    glEnd();
    EndScreenSpace();
    glPopAttrib();
}

} // namespace

bool Scene2InEchoWindow(float t) {
    return (t > 20.9f && t < 29.0f) || (t > 35.5f && t < 42.4f);
}

Scene2ArmLength Scene2ArmLengthAt(float t) {
    // The divisor falls from 30 at 14 s to 5 at 16 s. From 28.5 to 29 s it climbs from 5 to 140
    // while the burst grows from 0 to 1: t = 28.75 gives 0.25 * 270 + 5 = 72.5 and a burst of 0.5.
    // From 35.5 to 36 s both run back, to 6 and 0. A time in no row, such as exactly 16.0 s, asks
    // for no rebuild, and the star keeps its last divisor.
    if (t > 14.0f && t < 16.0f) {
        return {true, (16.0f - t) * 12.5f + 5.0f, 0.0f};
    }
    if (t > 16.0f && t < 16.5f) {
        return {true, 5.0f, 0.0f};
    }
    if (t > 28.5f && t <= 29.0f) {
        return {true, (t - 28.5f) * 270.0f + 5.0f, (t - 28.5f) * 2.0f};
    }
    if (t > 29.0f && t <= 35.5f) {
        return {true, 140.0f, 1.0f};
    }
    if (t > 35.5f && t <= 36.0f) {
        return {true, 140.0f - (t - 35.5f) * 268.0f, (36.0f - t) * 2.0f};
    }
    if (t > 36.0f && t <= 37.0f) {
        return {true, 6.0f, 0.0f};
    }
    return {false, 0.0f, 0.0f};
}

float Scene2ArmLengthDivisor() {
    return star.armLengthDivisor;
}

bool Scene2Load() {
    CreateCaptureTexture(CaptureTexture, 256);
    rayTexture = PackTexture(8);
    armTexture = PackTexture(9);
    ringTexture = PackTexture(10);
    tunnelTexture = PackTexture(1);
    tunnelTexture2 = PackTexture(11);
    star.build();
    star.buildRings();
    pulseTexture = MipmappedPackTexture(12);
    return true;
}

void Scene2FirstFrame() {
    KillTimer(nullptr, KeptParticleTimer());
    KeepParticleTimer(0);
    InitParticleField(4, 240, 1.0f);
    // Made once: the warm-up runs this step before the show runs it again.
    if (quadric == nullptr) {
        quadric = gluNewQuadric();
        gluQuadricNormals(quadric, GLU_SMOOTH);
        gluQuadricTexture(quadric, GL_TRUE);
    }
    // The ring's strip is the same every frame: built once, replayed for each ring.
    if (ringList == 0) {
        ringList = glGenLists(1);
        glNewList(ringList, GL_COMPILE);
        gluDisk(quadric, 2.4, 3.9, 46, 1);
        glEndList();
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The tiny near distance keeps geometry close to the eye from being clipped, such as the ray
    // burst centred 0.3 in front of it.
    gluPerspective(125.0, 1.33, 0.0001, 70.0);
    glMatrixMode(GL_MODELVIEW);
}

void Scene2Draw() {
    const float t = GetMusicTime();
    musicTime = t;
    const bool echo = Scene2InEchoWindow(t);

    scroll[0] = t / 6.0f;
    scroll[1] = scroll[0] + 0.33f;
    scroll[2] = scroll[0] + 0.66f;
    scroll[3] = scroll[0] + 1.0f;

    if (echo) {
        // The capture runs before the angles and the bend are updated, so it shows the arms with
        // the previous frame's camera and pose.
        glLoadIdentity();
        CameraTransform();
        CapturePeriodically(DrawTentacles, 256, 60.0f);
        cameraTiltX = cameraTurnY = (t - 20.9f) * 25.0f;
        // Only the second window gets here. It opens at 14.6 * 25 - 187.5 = 177.5 degrees, not
        // 365.
        if (t > 29.5f) {
            cameraTiltX -= 187.5f;
            cameraTurnY -= 187.5f;
        }
    }

    // The spin follows the system clock, not the music: 1000 ms / 60 is about 16.7 degrees per
    // second.
    tunnelSpin = static_cast<float>(GetTickCount()) / 60.0f;

    const Scene2ArmLength arms = Scene2ArmLengthAt(t);
    const float burst = arms.burst;
    if (arms.rebuild) {
        star.armLengthDivisor = arms.divisor;
        star.buildRings();
    }

    // Tunnel, first pass. It lies inside the far plane over a cleared depth buffer and writes
    // no depth, so the depth test would pass everywhere: it is left off.
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -kCameraDistance);
    glRotatef(tunnelSpin, 0.0f, 0.0f, 1.0f);
    glBindTexture(GL_TEXTURE_2D, tunnelTexture);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    TunnelQuads();
    glDepthMask(GL_TRUE);

    // Tunnel, second additive pass turning the other way.
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4f(1.0f, 1.0f, 1.0f, 0.8f);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -kCameraDistance);
    glRotatef(-tunnelSpin, 0.0f, 0.0f, 1.0f);
    glBindTexture(GL_TEXTURE_2D, tunnelTexture2);
    glDepthMask(GL_FALSE);
    TunnelQuads();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);

    // The arms; the model-view matrix stays as set here until the ring chain.
    glLoadIdentity();
    if (echo) {
        // These turns precede the translation in CameraTransform(), so they swing the star around
        // the eye rather than about its own centre.
        glRotatef(std::sin((t - 20.9f) * 2.0f) * 30.0f, 1.0f, 0.0f, 0.0f);
        glRotatef(std::sin((t - 20.9f) * 3.0f) * 20.0f, 0.0f, 1.0f, 0.0f);
    }
    CameraTransform();
    star.bend(t);
    star.transform();
    DrawTentacles();

    if (echo) {
        glBindTexture(GL_TEXTURE_2D, CaptureTexture);
        DrawCaptureOverlay();
    }

    if (t > 28.35f) {
        // The push saves the arms' matrix, which the ring chain still needs. While the burst is 0,
        // before 28.5 s and from 36 s on, the scale shrinks the rays to a point.
        glPushMatrix();
        glLoadIdentity();
        glTranslatef(0.0f, 0.0f, -0.3f);
        glRotatef(cameraTiltX + 45.0f, 1.0f, 0.0f, 0.0f);
        glRotatef(cameraTurnY, 0.0f, 1.0f, 0.0f);
        glScalef(burst, burst, burst);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glBlendFunc(GL_SRC_COLOR, GL_ONE);
        glBindTexture(GL_TEXTURE_2D, rayTexture);
        PlaceParticlesOnSpheres();
        DrawParticleRays();
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glPopMatrix();
    }

    if (t > 35.8f) {
        glPushAttrib(GL_CURRENT_BIT);
        // The 6.6 s up to 42.4 s hold eight half-waves, so the picture pulses eight times, once
        // every 0.825 s.
        glColor4f(1.0f, 1.0f, 1.0f, std::fabs(std::sin((t - 35.8f) / 6.6f * 8.0f * kScenePi)));
        glEnable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        DrawScreenQuad(0.0f, 0.0f, 640.0f, 480.0f, pulseTexture);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glPopAttrib();
    }

    // The rings shrink as the rays grow and vanish while the burst is 1, from 29 to 35.5 s.
    const float ringScale = 1.0f - burst;
    glScalef(ringScale, ringScale, ringScale);
    DrawRingChain();

    // The flashes use the blend function the ring chain left (GL_SRC_ALPHA, GL_ONE).
    if (t < 16.5f) {
        DrawWhiteFlash((16.5f - t) / 2.0f);
    }
    // Fades from 1 at 20.9 s to 0 at 21.4 s, covering the moment the echo and the camera turn set
    // in.
    if (t > 20.9f && t < 21.4f) {
        DrawWhiteFlash((21.4f - t) * 2.0f);
    }
}
