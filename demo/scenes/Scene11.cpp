/*
 * Draws three tumbling ribbon creatures in front of a rippling sheet, their turns taken from the
 * music time. Loading fixes the creatures' positions; each frame then computes one set of angles,
 * which drives both the OpenGL modelview stack and a matching matrix handed to the creatures. The
 * load step comes first, then the first-frame setup, then the draws.
 */
#include "demo/scenes/Scene11.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "common/Log.h"
#include "demo/Timeline.h"
#include "resources/JpegTexture.h"
#include "resources/TempFile.h"
#include "resources/TextureRecord.h"
#include "toolkit/ShowContext.h"
#include "toolkit/StateSnapshot.h"
#include "effects/RibbonCreature.h"
#include "effects/RippleSurface.h"
#include "effects/ScreenEffects.h"

namespace {

constexpr float kSceneStart = 213.5f;
constexpr float kDegreesPerSecond = 36.0f;
constexpr uint16_t kRippleEntry = 24;
constexpr float kCircleRadius = 6.3f;
constexpr double kThirdTurn = 2.0943951023931953;
constexpr double kRadiansPerDegree = 0.017453292519943295;

TextureRecord rippleTexture;
RippleSurface ripple(80, 80, 1.0f, 1.0f, 400.0f, 10.0f, 0.0f, 0.1f);
Vec3 positions[3] = {};
RibbonCreature creatures[3];

void drawRipple(float t) {
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, -32.0f);
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    glBindTexture(GL_TEXTURE_2D, rippleTexture.name);
    glEnable(GL_BLEND);
    ripple.draw(t);
    glDisable(GL_BLEND);
    glPopMatrix();
}

// Creature k from the group frame: F = S x translation (x, y, 0) of its position, the same
// translation on the modelview matrix.
void drawCreature(int k, const Mat4& group, const Scene11Angles& angles) {
    // Changes the modelview matrix without saving it, so a caller that draws another creature
    // afterwards must push and pop around the call.
    const Vec3& p = positions[k];
    Mat4 move;
    move.setTranslation(p.x, p.y, 0.0f);
    Mat4 frame = group;
    frame.multiply(move);
    glTranslatef(p.x, p.y, 0.0f);
    creatures[k].draw(angles.ownX, angles.ownY, angles.ownZ, frame);
}

} // namespace

Vec3 scene11CreaturePosition(int creature) {
    Vec3 p(0.0f, kCircleRadius, 0.0f);
    if (creature == 1) {
        // As rotateZ turns by minus the angle, creature 1 lands at about (5.46, -3.15, 0) and
        // creature 2 at (-5.46, -3.15, 0).
        p.rotateZ(kThirdTurn);
    } else if (creature == 2) {
        p.rotateZ(-kThirdTurn);
    }
    return p;
}

Scene11Angles scene11Angles(float musicTime) {
    // groupY, ownY and ownZ turn steadily, once in 10 s. The others are p times a slow sine of p,
    // so their swing can widen as p grows; the factors are 0.01, 0.003 and 0.06 degrees in
    // radians. At 227.5 s p is 504: groupX = -504 sin(5.04 degrees), about -44, groupZ about 13,
    // ownX about 254.
    const float p = (musicTime - kSceneStart) * kDegreesPerSecond;
    const double pd = p;
    Scene11Angles a;
    a.groupY = p;
    a.groupX = static_cast<float>(-pd * std::sin(pd * 0.00017453292519943296));
    a.groupZ = static_cast<float>(pd * std::sin(pd * 0.00005235987755982989));
    a.ownX = static_cast<float>(pd * std::sin(pd * 0.0010471975511965976));
    a.ownY = -p;
    a.ownZ = p;
    return a;
}

Mat4 scene11GroupFrame(const Scene11Angles& angles) {
    // Keep this order equal to the glRotatef calls in Scene11Draw. The shift by -12 along z is on
    // the modelview stack only, not in this frame.
    Mat4 s;
    s.setRotationAxis(angles.groupY * kRadiansPerDegree, 0.0f, 1.0f, 0.0f);
    Mat4 turn;
    turn.setRotationAxis(angles.groupX * kRadiansPerDegree, 1.0f, 0.0f, 0.0f);
    s.multiply(turn);
    turn.setRotationAxis(angles.groupZ * kRadiansPerDegree, 0.0f, 0.0f, 1.0f);
    s.multiply(turn);
    return s;
}

bool Scene11Load() {
    TempFile holder;
    const char* ripplePath = holder.Extract(kRippleEntry);
    if (!loadJpegTexture(ripplePath, rippleTexture.name, GL_LINEAR, GL_LINEAR, GL_TEXTURE_2D,
                         GL_TEXTURE_2D)) {
        LastErrorText = jpegLoadFailureText(ripplePath);
        return false;
    }
    for (int k = 0; k < 3; ++k) {
        positions[k] = scene11CreaturePosition(k);
        Mat4 placement;
        placement.setTranslation(positions[k]);
        // The scene draws on without a creature that did not load: one line says so.
        if (!creatures[k].load(placement)) {
            LogNote("%s; scene 11 draws without creature %d", creatures[k].failureText(), k);
        }
    }
    return true;
}

void Scene11FirstFrame() {
    float w = 0.0f;
    float h = 0.0f;
    ShowScreenSize(w, h);
    const ViewportRect viewport = LetterboxViewport(w, h);
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double band = 0.7 * static_cast<double>(h);
    gluPerspective(90.0, band > 0.0 ? static_cast<double>(w) / band : 1.0, 0.1, 200.0);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_LIGHT0);
    glEnable(GL_LIGHT7);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    const GLfloat lightPosition[4] = {0.0f, 0.0f, 40.0f, 1.0f};
    // OpenGL transforms the position by the modelview matrix current at this call; the turns made
    // later in Scene11Draw do not move the light.
    glLightfv(GL_LIGHT7, GL_POSITION, lightPosition);
}

void Scene11Draw() {
    const float t = GetMusicTime();
    // Drawn before the group's turns reach the stack, so the sheet does not tumble with the
    // creatures.
    drawRipple(t);
    const Scene11Angles angles = scene11Angles(t);
    const Mat4 group = scene11GroupFrame(angles);
    glTranslatef(0.0f, 0.0f, -12.0f);
    glRotatef(angles.groupY, 0.0f, 1.0f, 0.0f);
    glRotatef(angles.groupX, 1.0f, 0.0f, 0.0f);
    glRotatef(angles.groupZ, 0.0f, 0.0f, 1.0f);
    glPushMatrix();
    drawCreature(0, group, angles);
    glPopMatrix();
    glPushMatrix();
    drawCreature(1, group, angles);
    glPopMatrix();
    // Nothing follows, so there is no push; this transform stays on the modelview matrix.
    drawCreature(2, group, angles);
}

void Scene11KeepState(StateSnapshot& snapshot) {
    ripple.keepState(snapshot);
    for (RibbonCreature& creature : creatures) {
        creature.keepState(snapshot);
    }
}
