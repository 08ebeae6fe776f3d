#include "demo/scenes/Scene4.h"

#include "common/SystemServices.h"
#include "demo/Timeline.h"
#include "demo/scenes/BlobJolt.h"
#include "demo/scenes/RibbonCycle.h"
#include "demo/scenes/Scene4Tables.h"
#include "resources/PackTexture.h"
#include "effects/Metaballs.h"
#include "toolkit/StateSnapshot.h"
#include "effects/ScreenEffects.h"
#include "effects/TextureTarget.h"
#include "math/Vector3.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

namespace {

constexpr int kPanelCopySize = 256;

uint32_t blobTexture = 0;       // pack 26
uint32_t ribbonTexture = 0;     // pack 27, sphere-mapped
uint32_t backgroundTexture = 0; // pack 28, mipmapped
uint32_t panelGlowTexture = 0;  // pack 29, added onto the panel
uint32_t copyShadeTexture = 0;  // pack 30, multiplied over the panel's copy
uint32_t panelShadeTexture = 0; // pack 31, multiplied under the panel
uint32_t panelCopyTexture = 0;  // the panel's copy of the ribbons

Metaballs blob;
RibbonCycle ribbons;
BlobJolt jolt;
float lastJoltStretch = 0.0f;
TextureTarget panelTarget;
bool panelCopyMirrored = false; // the copy holds its top in texture row 0

// Three passes of the current shape as one strip each, the positions serving as normals for
// the sphere map; each pass 1.2 times larger than the one before. The scaling stays on the
// model-view matrix.
void DrawRibbons() {
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, ribbons.current());
    glNormalPointer(GL_FLOAT, 0, ribbons.current());
    glColor4f(0.87f, 0.76f, 0.3f, 0.125f);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, kRibbonVertexCount);
    glScalef(1.2f, 1.2f, 1.2f);
    glColor4f(0.7f, 0.31f, 0.04f, 0.125f);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, kRibbonVertexCount);
    glScalef(1.2f, 1.2f, 1.2f);
    glColor4f(0.89f, 0.67f, 0.23f, 0.125f);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, kRibbonVertexCount);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
}

// A w x h quad centred on the origin in the x-y plane, texture row 0 along its top edge (its
// bottom edge when mirrored).
void DrawCenteredQuad(float w, float h, uint32_t texture, bool mirrored = false) {
    const float top = mirrored ? 1.0f : 0.0f;
    const float bottom = mirrored ? 0.0f : 1.0f;
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, top);
    glVertex3f(-w / 2.0f, h / 2.0f, 0.0f);
    glTexCoord2f(1.0f, top);
    glVertex3f(w / 2.0f, h / 2.0f, 0.0f);
    glTexCoord2f(1.0f, bottom);
    glVertex3f(w / 2.0f, -h / 2.0f, 0.0f);
    glTexCoord2f(0.0f, bottom);
    glVertex3f(-w / 2.0f, -h / 2.0f, 0.0f);
    glEnd();
}

// The ribbons tumbling with wall-clock time T (milliseconds), translucent, over what is drawn.
void DrawTumblingRibbons(uint32_t tick) {
    glLoadIdentity();
    glTranslatef(0.55f, 0.0f, -0.9f);
    glRotatef(static_cast<float>(tick) / 70.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(static_cast<float>(tick) / 80.0f, 0.0f, 1.0f, 0.0f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBindTexture(GL_TEXTURE_2D, ribbonTexture);
    DrawRibbons();
}

void DrawShadedRibbons(uint32_t tick) {
    DrawTumblingRibbons(tick);
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    DrawScreenQuad(0.0f, 0.0f, 640.0f, 480.0f, copyShadeTexture);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

// The ribbons darkened by picture 30, drawn 256 x 256 straight into the panel's texture, or in
// a corner of the frame buffer and copied when the frame-buffer object cannot be used.
void RenderPanelCopy(uint32_t tick) {
    panelCopyMirrored = panelTarget.begin(panelCopyTexture, kPanelCopySize);
    if (panelCopyMirrored) {
        DrawShadedRibbons(tick);
        panelTarget.end();
        return;
    }
    glViewport(0, 0, kPanelCopySize, kPanelCopySize);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawShadedRibbons(tick);
    glBindTexture(GL_TEXTURE_2D, panelCopyTexture);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, kPanelCopySize, kPanelCopySize, 0);
}

void DrawBackground() {
    SetLetterboxViewport();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Over the cleared depth every texel passes the test and none is written: the quad draws
    // without the depth test.
    glDisable(GL_DEPTH_TEST);
    DrawScreenQuad(0.0f, 0.0f, 640.0f, 480.0f, backgroundTexture);
    glEnable(GL_DEPTH_TEST);
}

// The blob, polygonised for this frame and stretched upwards while a jolt runs (a new one
// starts at random, one in eight frames, once the last has ended).
void DrawBlob(uint32_t tick, float t) {
    glLoadIdentity();
    glTranslatef(-0.15f, 0.0f, -0.7f);
    glScalef(0.1f, 0.1f, 0.1f);
    blob.move(tick);
    blob.polygonise();
    glBindTexture(GL_TEXTURE_2D, blobTexture);
    glPushMatrix();
    lastJoltStretch = jolt.frame(t, CrtRand());
    glScalef(1.0f, 6.0f * lastJoltStretch + 1.0f, 1.0f);
    blob.draw(GL_TRIANGLES);
    glPopMatrix();
}

// The tilted panel swaying with the music time: darkened by picture 31, then picture 29 and
// the live copy added.
void DrawPanel(float t) {
    glLoadIdentity();
    glTranslatef(0.34f, -0.2f, -1.3f);
    glRotatef(std::sin(t / 2.0f) * 10.0f - 11.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(std::sin(t / 1.5f) * 20.0f - 25.0f, 0.0f, 1.0f, 0.0f);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    DrawCenteredQuad(0.7f, 0.5f, panelShadeTexture);
    glBlendFunc(GL_SRC_COLOR, GL_ONE);
    DrawCenteredQuad(0.7f, 0.5f, panelGlowTexture);
    DrawCenteredQuad(0.7f, 0.5f, panelCopyTexture, panelCopyMirrored);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

} // namespace

const Metaballs& Scene4Blob() {
    return blob;
}

const RibbonCycle& Scene4Ribbons() {
    return ribbons;
}

float Scene4LastJoltStretch() {
    return lastJoltStretch;
}

bool Scene4Load() {
    blob.build(2.2f);
    const Scene4Tables& tables = Scene4EmbeddedTables();
    ribbons.init(tables.ribbonShapes[0], tables.ribbonShapes[1], tables.ribbonShapes[2]);
    blobTexture = PackTexture(26);
    ribbonTexture = PackTexture(27);
    backgroundTexture = MipmappedPackTexture(28);
    panelGlowTexture = PackTexture(29);
    copyShadeTexture = PackTexture(30);
    panelShadeTexture = PackTexture(31);
    panelCopyTexture = BlankTexture(kPanelCopySize);
    return true;
}

void Scene4FirstFrame() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 1.33, 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
}

void Scene4Draw() {
    const uint32_t tick = GetTickCount();
    const float t = GetMusicTime();

    // Textures replace the vertex colours while the scene draws; the next scene gets the
    // modulating environment back.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    ribbons.step();
    ribbons.step();
    RenderPanelCopy(tick);
    DrawBackground();

    DrawTumblingRibbons(tick);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);

    DrawBlob(tick, t);
    DrawPanel(t);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void Scene4KeepState(StateSnapshot& snapshot) {
    ribbons.keepState(snapshot);
    jolt.keepState(snapshot);
    snapshot.keep(lastJoltStretch);
}
