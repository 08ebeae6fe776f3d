/*
 * Draws a morphing knot inside a column and a shaft, with rising sparks, and changes character at
 * kDrop: before it come lit surfaces, a flickering shadow and title bars, after it bolts, a
 * sliding shaft picture and flashes on loud beats. Scene3Load() builds the textures, the column's
 * display list and the shaft arrays; Scene3FirstFrame() then sets projection, fog and light;
 * Scene3Draw() runs once per frame. Camera throws and the morph's progress carry over from frame
 * to frame, and so do GL colour, blend function and light settings, which makes the order of the
 * drawing steps matter.
 */
#include "demo/scenes/Scene3.h"

#include "common/SoundInterface.h"
#include "common/SystemServices.h"
#include "demo/Timeline.h"
#include "demo/scenes/Scene3Tables.h"
#include "demo/scenes/SharedObjects.h"
#include "resources/PackTexture.h"
#include "toolkit/ShowContext.h"
#include "toolkit/StateSnapshot.h"
#include "effects/BoltStrips.h"
#include "effects/KnotTube.h"
#include "effects/ScreenEffects.h"
#include "math/Matrix4.h"
#include "math/Vector3.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDrop = 57.0f;        // the lighting drops out, the bolts begin
constexpr float kTitleChange = 49.7f; // the second pair of title bars
constexpr int kShaftIndexCount = kShaftFaceCount * 3;

uint32_t shadowTexture = 0; // pack 13
uint32_t sparkTexture = 0;  // pack 14
uint32_t boltTexture = 0;   // pack 15
uint32_t knotTexture = 0;   // pack 16
uint32_t shaftTexture = 0;  // pack 17
// Packs 18 .. 25: additive top, bottom (before, from 49.7 s), then multiplied ones alike.
uint32_t titleTextures[8] = {};

KnotTube knot;
BoltStrips bolts;

// Stays at -6 until 48 s, when PlaceCamera() starts to recompute it in each frame.
float cameraDistance = -6.0f;
// Both jitters are in degrees. A loud beat replaces them, and they hold until the next one.
float pitchJitter = 0.0f;
float yawJitter = 0.0f;
float morphStart = 0.0f;
// False while a morph is running, so that a beat cannot start another one on top of it.
bool morphReady = true;
GLuint columnList = 0;
float shaftTextureCoordinates[kShaftPositionCount][2] = {};
Vector3 shaftNormals[kShaftPositionCount] = {};
uint32_t shaftIndices[kShaftIndexCount] = {};

void BuildColumnList() {
    const Scene3Tables& tables = Scene3EmbeddedTables();
    columnList = glGenLists(1);
    glNewList(columnList, GL_COMPILE);
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    glScalef(100.0f, 100.0f, 100.0f);
    // Light 0 sits at the column's centre whenever the list runs.
    const GLfloat centre[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, centre);
    glBegin(GL_TRIANGLES);
    for (const auto& face : tables.columnFaces) {
        for (int c = 0; c < 3; ++c) {
            const float* p = tables.columnPosition(face[c]);
            const float* n = tables.columnNormal(face[3 + c]);
            // The ratio is the same at opposite points of the column, so the angle covers half a
            // turn and the picture repeats on the other half.
            glTexCoord2f(40.0f * p[2], std::atan(p[1] / p[0] + 0.001f) / 2.0f);
            glNormal3f(n[0], n[1], n[2]);
            glVertex3f(p[0], p[1], p[2]);
        }
    }
    glEnd();
    // Undoes the scale and then the rotation, in reverse order, so the list leaves the matrix as
    // it found it, up to rounding, without a push. The shaft drawn next relies on this.
    glScalef(0.01f, 0.01f, 0.01f);
    glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    glEndList();
}

void BuildShaftMesh() {
    // glDrawElements() reads all arrays with a single index, while the tables index positions and
    // normals separately. The normals are therefore rearranged here to one per position.
    const Scene3Tables& tables = Scene3EmbeddedTables();
    for (int k = 0; k < kShaftPositionCount; ++k) {
        const float* p = tables.shaftPositions[k];
        shaftTextureCoordinates[k][0] = 4.0f * p[2];
        shaftTextureCoordinates[k][1] = 2.0f * std::atan(p[1] / p[0]);
    }
    // Later faces overwrite the normals earlier ones gave a shared position.
    for (int f = 0; f < kShaftFaceCount; ++f) {
        for (int c = 0; c < 3; ++c) {
            const int position = tables.shaftFaces[f][c];
            const float* n = tables.shaftNormals[tables.shaftNormalIndices[f][c]];
            shaftNormals[position] = MakeVector(n[0], n[1], n[2]);
            // Flattens the faces to three indices each: face 2, corner 1 goes to entry 7.
            shaftIndices[f * 3 + c] = static_cast<uint32_t>(position);
        }
    }
}

void DrawShaftArrays() {
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    glScalef(100.0f, 100.0f, 100.0f);
    glEnable(GL_LIGHTING);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // Stride 0 means tightly packed data, so Vector3 has to stay exactly three floats for the
    // normal array to be read correctly. The arrays are read from program memory at the draw call.
    glVertexPointer(3, GL_FLOAT, 0, Scene3EmbeddedTables().shaftPositions);
    glNormalPointer(GL_FLOAT, 0, shaftNormals);
    glTexCoordPointer(2, GL_FLOAT, 0, shaftTextureCoordinates);
    glDrawElements(GL_TRIANGLES, kShaftIndexCount, GL_UNSIGNED_INT, shaftIndices);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_LIGHTING);
    glScalef(0.01f, 0.01f, 0.01f);
    glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
}

// Sends the shaft vertex by vertex, so that a and b can shift the texture coordinates, a along the
// shaft and b around it, without touching the stored arrays. Lighting is left to the caller.
void DrawShaft(float a, float b) {
    const Scene3Tables& tables = Scene3EmbeddedTables();
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    glScalef(100.0f, 100.0f, 100.0f);
    glBegin(GL_TRIANGLES);
    for (uint32_t k : shaftIndices) {
        const float* p = tables.shaftPositions[k];
        const Vector3 n = shaftNormals[k];
        glTexCoord2f(shaftTextureCoordinates[k][0] + a, shaftTextureCoordinates[k][1] + b);
        glNormal3f(n.x, n.y, n.z);
        glVertex3f(p[0], p[1], p[2]);
    }
    glEnd();
    glScalef(0.01f, 0.01f, 0.01f);
    glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
}

void DrawBolts() {
    Matrix4 modelView;
    // Reads back the camera matrix, so this has to run while the one set by PlaceCamera() is still
    // current.
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView.m);
    bolts.update(modelView);
    bolts.draw(boltTexture);
}

void PlaceCamera(float t, float tick) {
    glLoadIdentity();
    // Transforms issued first act around the eye and those issued last around the scene's origin.
    // The yaw throw thus turns the view itself, while the pitch throw at the end tilts the scene
    // about its centre.
    glRotatef(yawJitter, 0.0f, 1.0f, 0.0f);
    if (t > 48.0f) {
        // Starts from -6 at 48 s without a jump, then swings between -16 and 4.
        cameraDistance = -6.0f - std::sin((t - 48.0f) / 9.5f) * 10.0f;
        glRotatef(std::sin((t - 48.0f) / 2.5f) * 18.0f, 1.0f, 0.0f, 0.0f);
    }
    if (t > 64.0f) {
        glRotatef(-20.0f * std::sin((t - 64.0f) / 29.0f), 0.0f, 1.0f, 0.0f);
    }
    if (t > 68.0f) {
        // Moves the scene towards and past the eye at 3 units per second, so by 6 units at 70 s.
        glTranslatef(0.0f, 0.0f, (t - 68.0f) * 3.0f);
    }
    glTranslatef(0.0f, 0.0f, std::sin(tick / 1000.0f) + cameraDistance);
    glRotatef(15.0f, 1.0f, 0.0f, 0.0f);
    // Turns by 10 degrees per second of system time, independently of the music.
    glRotatef(tick * -0.01f, 0.0f, 1.0f, 0.0f);
    glRotatef(pitchJitter, 1.0f, 0.0f, 0.0f);
}

void MorphOnBeat(float t) {
    // The beat test stays true for several frames, and morphReady lets only the first of them
    // start a morph. A morph begun at 44.16 s ends at 45.16 s, well before the next beat at 45.92
    // s.
    if (Scene3OnBeat(t) && morphReady) {
        const int p = CrtRand() % 14;
        int q = CrtRand() % 14;
        // Draws again until the two numbers differ, so a pair such as (5, 5) never reaches the
        // knot.
        while (q == p) {
            q = CrtRand() % 14;
        }
        knot.morphToKnot(p, q);
        morphStart = t;
        morphReady = false;
    }
    if (t - morphStart < 1.0f) {
        knot.stepMorph(t - morphStart);
    } else {
        morphReady = true;
    }
}

void DrawKnot(float t) {
    if (t < kDrop) {
        glEnable(GL_LIGHTING);
    }
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glBindTexture(GL_TEXTURE_2D, knotTexture);
    knot.draw();
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_LIGHTING);
}

void DrawColumnAndShaft(float t) {
    glBindTexture(GL_TEXTURE_2D, shaftTexture);
    // Fog stays on after this function, so the shadow, bolts and sparks fade with distance too.
    // Scene3Draw() turns it off before the title bars.
    glEnable(GL_FOG);
    if (t < kDrop) {
        glEnable(GL_LIGHTING);
        glCallList(columnList);
        DrawShaftArrays();
        glDisable(GL_LIGHTING);
    } else {
        glCallList(columnList);
        glEnable(GL_LIGHTING);
        // From the drop on, the picture slides along the shaft by 1.5 per second: at 59 s the
        // offset is -3.
        DrawShaft((kDrop - t) * 1.5f, 0.0f);
        glDisable(GL_LIGHTING);
    }
}

void DrawFlickeringShadow() {
    glPushMatrix();
    // Shrinks the copy slightly so that it does not coincide with the shaft's own surface and
    // fight it in the depth test.
    glScalef(0.99f, 0.99f, 0.99f);
    glColor3f(0.75f, 0.75f, 0.75f);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    // Multiplies what is already on the screen by the shadow picture, which can only darken it.
    // The caller has to have blending on.
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    for (int pass = 0; pass < 2; ++pass) {
        // 131068 is 4 * 32767, so a random value of 0 gives -0.125 and 32767 gives 0.125. Each
        // pass gets its own shift around the shaft.
        DrawShaft(0.0f, static_cast<float>(CrtRand()) / 131068.0f - 0.125f);
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor3f(1.0f, 1.0f, 1.0f);
    glPopMatrix();
}

// Whether bin 1 of the sound system's spectrum, updated for this frame, is above 0.2.
bool OnLoudBeat() {
    SoundInterface* sound = ShowSound();
    // Without a sound system there are no flashes and no camera throws.
    if (sound == nullptr) {
        return false;
    }
    sound->UpdateSpectrum();
    return sound->GetSpectrumValue(1) > 0.2f;
}

// The white flash over the band and a new camera throw.
void FlashAndThrowCamera() {
    glDisable(GL_TEXTURE_2D);
    DrawScreenQuad(0.0f, 0.0f, 640.0f, 480.0f, 0);
    glEnable(GL_TEXTURE_2D);
    // Gives -45 to 44 degrees here and -15 to 14 below. The camera is already placed for this
    // frame, so the throw shows from the next one.
    pitchJitter = static_cast<float>(CrtRand() % 90 - 45);
    yawJitter = static_cast<float>(CrtRand() % 30 - 15);
}

void DrawTitleBars(float t) {
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    const float c = Scene3TitleLevel(t);
    const bool late = t >= kTitleChange;
    const int pair = late ? 2 : 0;
    const GLenum passes[2][2] = {{GL_DST_COLOR, GL_ZERO}, {GL_SRC_COLOR, GL_ONE}};
    for (int pass = 0; pass < 2; ++pass) {
        // The first pass multiplies to darken the area under each bar, and the second adds the
        // bar's picture there, so the order matters. In the late pair, pass 0 uses entries 6 and 7
        // (packs 24 and 25) and pass 1 entries 2 and 3 (packs 20 and 21).
        glBlendFunc(passes[pass][0], passes[pass][1]);
        // The multiplied pictures are packs 22 .. 25, the additive ones 18 .. 21.
        const uint32_t top = titleTextures[(pass == 0 ? 4 : 0) + pair];
        const uint32_t bottom = titleTextures[(pass == 0 ? 4 : 0) + pair + 1];
        if (!late) {
            // The early bars slide in vertically: c = 0 puts the top one at y = -67 and the bottom
            // one at 480, both out of view, and c = 1 at 0 and 413. The late bars slide in from
            // the sides.
            DrawScreenQuad(0.0f, 67.0f * c - 67.0f, 516.0f, 68.0f, top);
            DrawScreenQuadTrimmed(132.0f, 480.0f - 67.0f * c, 508.0f, 67.0f, bottom);
        } else {
            DrawScreenQuad(596.0f * c - 596.0f, 0.0f, 596.0f, 69.0f, top);
            DrawScreenQuadTrimmed(640.0f - 640.0f * c, 411.0f, 640.0f, 69.0f, bottom);
        }
    }
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

} // namespace

float Scene3TitleLevel(float t) {
    // The level leaves 0 at 42.4 s, reaches the cap after about 0.79 s, when the sine passes 1/3,
    // and is back at 0 at 49.7 s and 57 s. The bars are therefore out of view both when the
    // pictures change and when the drop ends them.
    return std::min(3.0f * std::fabs(std::sin((t - 42.4f) / 7.3f * kScenePi)), 1.0f);
}

bool Scene3OnBeat(float t) {
    // Beats are 1.76 s apart, and the first tenth of each, 0.176 s, counts as on the beat.
    const float u = (t - 42.4f) / 1.76f;
    return u - std::trunc(u) < 0.1f;
}

bool Scene3Load() {
    shadowTexture = PackTexture(13);
    sparkTexture = PackTexture(14);
    boltTexture = PackTexture(15);
    knotTexture = PackTexture(16);
    shaftTexture = PackTexture(17);
    BuildColumnList();
    BuildShaftMesh();
    for (int k = 0; k < 8; ++k) {
        titleTextures[k] = MipmappedPackTexture(static_cast<uint16_t>(18 + k));
    }
    return true;
}

void Scene3FirstFrame() {
    InitParticleField(3, 150, 0.1f);
    bolts.buildEndpoints();
    knot.setCrossSection(0.35f);
    knot.morphToKnot(1, 2);
    knot.buildTube();
    knot.morphToKnot(7, 3);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(70.0, 1.33, 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);

    const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Linear fog uses only the start and end distances, so at 35 units a surface is halfway to
    // black. The density has no effect in this mode.
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, black);
    glFogf(GL_FOG_DENSITY, 0.35f);
    glHint(GL_FOG_HINT, GL_DONT_CARE);
    glFogf(GL_FOG_START, 10.0f);
    glFogf(GL_FOG_END, 60.0f);

    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4f(1.0f, 1.0f, 1.0f, 0.5f);

    const GLfloat ambient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const GLfloat centre[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const GLfloat diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat material[4] = {1.0f, 1.0f, 1.0f, 0.8f};
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_POSITION, centre);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, white);
    // With GL's default quadratic term of 0, the light at distance 10 is scaled by 1 / (0.0005 +
    // 0.005), about 182.
    glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 0.0005f);
    glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 0.0005f);
    glEnable(GL_LIGHT0);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, material);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, white);
}

void Scene3Draw() {
    const float t = GetMusicTime();
    const float tick = static_cast<float>(GetTickCount());

    PlaceCamera(t, tick);
    PlaceParticlesRising();
    MorphOnBeat(t);
    // Every loud beat after the drop flashes the band white (bin 1 of the spectrum above
    // 0.2), over everything drawn before it.
    const bool flash = t > kDrop && OnLoudBeat();
    DrawKnot(t);
    DrawColumnAndShaft(t);

    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    if (t < kDrop) {
        DrawFlickeringShadow();
    }
    if (t > kDrop) {
        if (t < 58.0f) {
            // Raises the factor at distance 10 from about 182 to about 1667. Light settings
            // persist, so it stays that way after 58 s.
            glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 0.00001f);
        }
        // No blend function or colour of their own: the bolts take what the earlier steps
        // left, colour (1, 1, 1, 0.5) from the end of the last frame and the title bars'
        // additive (GL_SRC_COLOR, GL_ONE) from the last frame before the drop.
        DrawBolts();
    }

    glBindTexture(GL_TEXTURE_2D, sparkTexture);
    glColor4f(1.0f, 1.0f, 1.0f, 0.9f);
    DrawParticleSprites(11.0f, 0.21f);
    glColor4f(1.0f, 1.0f, 1.0f, 0.7f);

    if (flash) {
        FlashAndThrowCamera();
    }

    // This colour carries over into the next frame. Depth writes have to be back on as well,
    // because glClear() obeys the depth mask.
    glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_FOG);

    if (t < kDrop) {
        DrawTitleBars(t);
    }
}

void Scene3KeepState(StateSnapshot& snapshot) {
    // Covers what one drawn frame hands on to the next. The textures, the column list and the
    // shaft arrays are left out, since only Scene3Load() sets them.
    knot.keepState(snapshot);
    bolts.keepState(snapshot);
    snapshot.keep(cameraDistance);
    snapshot.keep(pitchJitter);
    snapshot.keep(yawJitter);
    snapshot.keep(morphStart);
    snapshot.keep(morphReady);
}
