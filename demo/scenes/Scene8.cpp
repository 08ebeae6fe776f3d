#include "demo/scenes/Scene8.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "demo/Timeline.h"
#include "demo/scenes/Scene8Motion.h"
#include "demo/scenes/SharedObjects.h"
#include "models/generated/Ellipsoid.h"
#include "resources/JpegTexture.h"
#include "resources/TempFile.h"
#include "resources/TextureRecord.h"
#include "toolkit/GraphicsSetup.h"
#include "toolkit/SharedTextures.h"
#include "toolkit/ShowContext.h"
#include "effects/CgReflection.h"
#include "math/Overlay2D.h"

namespace {

constexpr float kSceneStart = 143.0f;
constexpr float kPhaseRate = 0.024f;
constexpr uint16_t kBackgroundEntry = 7;

TextureRecord backgroundTexture;
Ellipsoid environmentSphere(20, 20, 7.0f, 7.0f, 7.0f, false, -1.0f, 1.0f);
// The environment sphere compiled once, so each cube face replays it as one draw instead of
// a strip per row.
GLuint environmentList = 0;
float screenWidth = 0.0f;
float screenHeight = 0.0f;
bool screenSizeRead = false;

// The renderer's size, read once, before its first use (the first-frame step's aspect).
void readScreenSize() {
    if (!screenSizeRead) {
        ShowScreenSize(screenWidth, screenHeight);
        screenSizeRead = screenWidth > 0.0f && screenHeight > 0.0f;
    }
}

// One translucent segment, back faces first (culling is on).
void drawRingPair(int i) {
    glCullFace(GL_FRONT);
    glCallList(DisplayListTable[i + 1]);
    glCullFace(GL_BACK);
    glCallList(DisplayListTable[i + 1]);
}

void drawRingGroup(int first, float scaleX) {
    glScalef(scaleX, 1.0f, 1.0f);
    for (int i = first; i < first + 6; i += 2) {
        drawRingPair(i);
    }
}

// The four ring groups; mirrored swaps the inner and outer ring between groups A, B and
// C, D. Leaves the rotation about X and group D's transform on the modelview matrix.
void drawRingSegments(bool mirrored) {
    const float t = reflectionPhase;
    const std::array<float, 4> scales = scene8RingScales(t);
    glEnable(GL_CULL_FACE);
    glPushMatrix();
    glRotatef(2500.0f * t, 0.0f, 0.0f, 1.0f);

    glPushMatrix();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glRotatef(-1000.0f * t, 0.0f, 1.0f, 0.0f);
    drawRingGroup(mirrored ? 6 : 0, scales[0]);
    glPopMatrix();

    glPushMatrix();
    glRotatef(2200.0f * t, 0.0f, 1.0f, 0.0f);
    drawRingGroup(mirrored ? 7 : 1, scales[1]);
    glPopMatrix();

    glPopMatrix();
    glRotatef(700.0f * t, 1.0f, 0.0f, 0.0f);

    glPushMatrix();
    glRotatef(1000.0f * t, 0.0f, 1.0f, 0.0f);
    drawRingGroup(mirrored ? 0 : 6, scales[2]);
    glPopMatrix();

    glRotatef(-1400.0f * t, 0.0f, 1.0f, 0.0f);
    drawRingGroup(mirrored ? 1 : 7, scales[3]);

    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// The surroundings the sphere reflects: the large textured sphere turned upside down (the
// still part, the same in every frame) and the rings enlarged (the moving part).
void drawEnvironmentSphere() {
    glPushMatrix();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, NormalRefmapTexture.name);
    glRotatef(180.0f, 1.0f, 0.0f, 0.0f);
    glCallList(environmentList);
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
}

// The environment sphere's depth alone; leaves the state drawEnvironmentSphere leaves.
void drawEnvironmentSphereDepth() {
    glPushMatrix();
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, NormalRefmapTexture.name);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glRotatef(180.0f, 1.0f, 0.0f, 0.0f);
    glCallList(environmentList);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPopMatrix();
}

void drawEnvironmentRings() {
    glDisable(GL_LIGHTING);
    glScalef(3.0f, 2.5f, 2.5f);
    drawRingSegments(true);
}

} // namespace

bool Scene8Load() {
    TempFile holder;
    const char* path = holder.Extract(kBackgroundEntry);
    bool loaded = loadJpegTexture(path, backgroundTexture.name, GL_LINEAR, GL_LINEAR, GL_TEXTURE_2D,
                                  GL_TEXTURE_2D);
    if (!loaded) {
        LastErrorText = jpegLoadFailureText(path);
    }
    SharedReflection().load();
    // The arrays the sphere sets are read into the list as it is compiled; the client state
    // they need is not kept.
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    environmentList = glGenLists(1);
    glNewList(environmentList, GL_COMPILE);
    environmentSphere.draw();
    glEndList();
    glPopClientAttrib();
    return loaded;
}

void Scene8FirstFrame() {
    readScreenSize();
    glEnable(GL_COLOR_MATERIAL);
    glDisable(GL_LIGHTING);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double aspect = screenHeight > 0.0f ? screenWidth / screenHeight : 1.0;
    gluPerspective(90.0, aspect, 0.1, 200.0);
    glMatrixMode(GL_MODELVIEW);
}

void Scene8Draw() {
    readScreenSize();
    const float t = (GetMusicTime() - kSceneStart) * kPhaseRate;
    reflectionPhase = t;
    SharedReflection().renderCubeMap(drawEnvironmentSphere, drawEnvironmentSphereDepth,
                                     drawEnvironmentRings);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    reflectionEye = scene8Eye(t);
    const float s = scene8Scroll(t);
    drawBackdrop(screenWidth, screenHeight, backgroundTexture.name, s, s + 0.2f);
    glDisable(GL_TEXTURE_2D);
    glLoadIdentity();
    glTranslatef(-reflectionEye.x, -reflectionEye.y, -reflectionEye.z);
    glPushMatrix();
    glDisable(GL_LIGHTING);
    SharedReflection().draw(false);
    glPopMatrix();
    drawRingSegments(false);
}
