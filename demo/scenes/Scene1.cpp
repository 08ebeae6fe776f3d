/*
 * Draws the opening scene: a glowing ellipsoid, particles, a mesh revealed outward from a point,
 * and four titles. Scene1Load builds the unindexed mesh arrays and the textures and starts the
 * particle timer; Scene1Lights sets the light, projection and texture generation mode that the
 * draw code relies on. Each frame Scene1Draw turns the music time into values through
 * Scene1Values, stores the reveal radius for DrawRevealMesh and issues the passes in order. The
 * particles and the ellipsoid's outer layer follow the system clock instead, so the music time
 * alone does not fix a frame.
 */
#include "demo/scenes/Scene1.h"

#include "demo/Timeline.h"
#include "demo/scenes/Scene1Tables.h"
#include "demo/scenes/SharedObjects.h"
#include "resources/PackTexture.h"
#include "toolkit/StateSnapshot.h"
#include "effects/ScreenEffects.h"
#include "math/Vector3.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kCorners = kMeshFaceCount * 3; // 6600
constexpr int kTextureCount = 8;

// Pack pictures 0 .. 7: environment map of the mesh, ellipsoid base, its turning layer, the
// sprite, the fourth (zooming) title, then the first three titles.
uint32_t textures[kTextureCount] = {};

// The reveal arrays, one entry per triangle corner (built by the load step, never freed).
std::vector<float> cornerPositions;
std::vector<float> cornerNormals;
std::vector<float> cornerTextureCoordinates;
std::vector<float> revealDistances;
std::vector<float> wireColours;
std::vector<float> solidColours;
// The corners of the triangles with at least one visible wire corner, for this frame.
std::vector<unsigned int> wireCorners;

// Written by Scene1Draw before DrawRevealMesh reads it. It is compared with squared distances, so
// the visible front moves more slowly as it gets further out.
float revealRadius = 0.0f;
// Whether the particle timer ran when the start-up warm-up began.

void BuildRevealMesh() {
    const Scene1Tables& tables = Scene1EmbeddedTables();
    cornerPositions.assign(kCorners * 3, 0.0f);
    cornerNormals.assign(kCorners * 3, 0.0f);
    cornerTextureCoordinates.assign(kCorners * 2, 0.0f);
    revealDistances.assign(kCorners, 0.0f);
    wireColours.assign(kCorners * 4, 0.0f);
    solidColours.assign(kCorners * 4, 0.0f);
    int corner = 0;
    // A face holds three position indices followed by three normal indices. They are expanded to
    // one entry per corner because the reveal gives each corner its own alpha and the draws use a
    // single index for all arrays.
    for (const auto& face : tables.meshFaces) {
        for (int k = 0; k < 3; ++k, ++corner) {
            const float* normal = tables.meshNormals[face[3 + k]];
            const float* position = tables.meshPositions[face[k]];
            for (int axis = 0; axis < 3; ++axis) {
                cornerNormals[corner * 3 + axis] = normal[axis];
                cornerPositions[corner * 3 + axis] = position[axis];
            }
            cornerTextureCoordinates[corner * 2] = normal[0];
            cornerTextureCoordinates[corner * 2 + 1] = normal[1];
        }
    }
    // Squared distance of each corner from the point where the reveal starts, in mesh units before
    // the scale by 20. The positions do not change, so this is done once and only the radius moves
    // per frame.
    const Vector3 origin = MakeVector(0.0f, 1.0f, 1.0f);
    for (int k = 0; k < kCorners; ++k) {
        const Vector3 p = MakeVector(cornerPositions[k * 3], cornerPositions[k * 3 + 1],
                                     cornerPositions[k * 3 + 2]);
        const Vector3 d = SubtractVectors(origin, p);
        revealDistances[k] = d.x * d.x + d.y * d.y + d.z * d.z;
    }
}

void DrawEllipsoidMesh() {
    const Scene1Tables& tables = Scene1EmbeddedTables();
    // This call also enables the texture coordinate, normal and vertex arrays, disables the colour
    // array and leaves them so for whatever is drawn next.
    glInterleavedArrays(GL_T2F_N3F_V3F, 0, tables.ellipsoidVertices);
    glDrawElements(GL_TRIANGLES, kEllipsoidIndexCount, GL_UNSIGNED_INT, tables.ellipsoidIndices);
}

// The glow source before 11 s: the ellipsoid and its additive layer turning with wall-clock
// time.
void DrawEllipsoid() {
    glDisable(GL_LIGHTING);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBindTexture(GL_TEXTURE_2D, textures[1]);
    DrawEllipsoidMesh();
    glEnable(GL_BLEND);
    // Without the depth test the second layer is added over the base whatever its depth; alpha 0.7
    // scales how much it adds.
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4f(1.0f, 1.0f, 1.0f, 0.7f);
    glBindTexture(GL_TEXTURE_2D, textures[2]);
    glPushMatrix();
    // Milliseconds divided by 20 give 50 degrees per second, a full turn in 7.2 s.
    glRotatef(static_cast<float>(GetTickCount()) / 20.0f, 0.0f, 1.0f, 0.0f);
    DrawEllipsoidMesh();
    glPopMatrix();
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
}

// The wire front, then the solid surface. Corners of alpha 0 blend to nothing, so the wire
// draws only the triangles with a visible corner; the solid surface, which writes depth, is
// left out only when none of it shows and no later draw of the frame tests depth against it.
void DrawRevealMesh(bool depthTestedLater) {
    glEnable(GL_BLEND);
    // The blended lines must not write depth, or they could hide parts of the solid surface drawn
    // after them.
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glPushMatrix();
    glScalef(20.0f, 20.0f, 20.0f);
    for (int k = 0; k < kCorners; ++k) {
        float* wire = &wireColours[k * 4];
        wire[0] = wire[1] = wire[2] = 0.5f;
        wire[3] = Scene1WireAlpha(revealDistances[k], revealRadius);
    }
    wireCorners.clear();
    for (int k = 0; k < kCorners; k += 3) {
        // Alpha is the fourth of four floats per corner, so offsets 3, 7 and 11 are the alphas of
        // this triangle's three corners.
        if (wireColours[k * 4 + 3] > 0.0f || wireColours[k * 4 + 7] > 0.0f ||
            wireColours[k * 4 + 11] > 0.0f) {
            for (int corner = k; corner < k + 3; ++corner) {
                wireCorners.push_back(static_cast<unsigned int>(corner));
            }
        }
    }
    glDisable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, cornerPositions.data());
    glColorPointer(4, GL_FLOAT, 0, wireColours.data());
    glNormalPointer(GL_FLOAT, 0, cornerNormals.data());
    glTexCoordPointer(2, GL_FLOAT, 0, cornerTextureCoordinates.data());
    if (!wireCorners.empty()) {
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(wireCorners.size()), GL_UNSIGNED_INT,
                       wireCorners.data());
    }

    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textures[0]);
    glDepthMask(GL_TRUE);
    // Saves the enables, with blending and texturing on, so that the pop below undoes lighting,
    // colour material and texture generation. Client arrays are not covered by it and are switched
    // off by hand.
    glPushAttrib(GL_ENABLE_BIT);
    glEnable(GL_LIGHTING);
    // With lighting on, a vertex's alpha comes from the material, so the alphas in the colour
    // array take effect only through colour material.
    glEnable(GL_COLOR_MATERIAL);
    bool solidShows = false;
    for (int k = 0; k < kCorners; ++k) {
        float* solid = &solidColours[k * 4];
        solid[0] = solid[1] = solid[2] = 0.8f;
        solid[3] = Scene1SolidAlpha(revealDistances[k], revealRadius);
        solidShows = solidShows || solid[3] > 0.0f;
    }
    glColorPointer(4, GL_FLOAT, 0, solidColours.data());
    // Sphere map generation, enabled next, supplies the coordinates in place of the array.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    if (solidShows || depthTestedLater) {
        glDrawArrays(GL_TRIANGLES, 0, kCorners);
    }

    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    // Drawing with a colour array leaves the current colour undefined. Setting it while colour
    // material is still on also gives the material a known value again.
    glColor4f(1.0f, 1.0f, 1.0f, 0.8f);
    glPopAttrib();
    glPopMatrix();
}

void DrawSolidMesh() {
    glBindTexture(GL_TEXTURE_2D, textures[0]);
    glPushMatrix();
    glScalef(20.0f, 20.0f, 20.0f);
    // Keeps the caller's enables. Colour material is not touched here, so the caller decides
    // whether the current colour tints the mesh.
    glPushAttrib(GL_ENABLE_BIT);
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    // The ellipsoid's interleaved arrays leave texture coordinates (and colours off) set for
    // its 184 vertices; drawing 6600 corners with them would read past that table.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, cornerPositions.data());
    glNormalPointer(GL_FLOAT, 0, cornerNormals.data());
    glDrawArrays(GL_TRIANGLES, 0, kCorners);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glPopAttrib();
    glPopMatrix();
}

// Joins both shapes in one parameterless function, the form in which RenderGlow is given what to
// draw.
void DrawEllipsoidAndMesh() {
    DrawEllipsoid();
    glDisable(GL_LIGHTING);
    DrawSolidMesh();
    glEnable(GL_LIGHTING);
}

// One title at a grey level, added with the blend function (GL_SRC_COLOR, GL_ONE). A level
// of 0 or below (the colour is clamped to black) adds nothing, so the quad is not drawn; the
// colour and the texture binding are left as drawing it would leave them.
void DrawTitle(float level, float x, float y, float w, float h, uint32_t texture) {
    glColor3f(level, level, level);
    if (level > 0.0f) {
        DrawScreenQuad(x, y, w, h, texture);
    } else {
        glBindTexture(GL_TEXTURE_2D, texture);
    }
}

} // namespace

Scene1FrameValues Scene1Values(float t) {
    Scene1FrameValues v{};
    if (t < 0.5f) {
        v.cameraOffset = -6.0f;
    } else if (t < 1.0f) {
        v.cameraOffset = -4.0f;
    } else if (t < 12.3f) {
        v.cameraOffset = -1.15f;
    } else {
        // Starts from the same -1.15, so the camera does not jump at 12.3 s; by 14.3 s the offset
        // has reached 4.85.
        v.cameraOffset = (t - 12.3f) * 3.0f - 1.15f;
    }
    const struct {
        float from, to, amount;
    } beats[] = {{0.025f, 0.125f, 0.8f}, {0.53f, 0.6f, 0.8f}, {1.0f, 1.1f, 0.8f},
                 {1.5f, 1.6f, 0.5f},     {2.0f, 2.1f, 0.4f},  {2.5f, 2.6f, 0.3f}};
    // The windows do not overlap, so at most one sets the flash. At 1.05 s it is 0.8, which makes
    // earlyGlowLayers 9; between beats that value is 1.
    v.flash = 0.0f;
    for (const auto& beat : beats) {
        if (t >= beat.from && t < beat.to) {
            v.flash = beat.amount;
        }
    }
    // The first three levels fall from 1 to 0 in four seconds and then go negative, which
    // DrawTitle treats as nothing to draw. The fourth rises instead and passes 1 at about 9.07 s,
    // where GL clamps the colour.
    v.titleLevels[0] = t >= 0.025f ? 1.0f - (t - 0.025f) * 0.25f : 0.0f;
    v.titleLevels[1] = t >= 0.5f ? 1.0f - (t - 0.5f) * 0.25f : 0.0f;
    v.titleLevels[2] = t >= 1.1f ? 1.0f - (t - 1.1f) * 0.25f : 0.0f;
    v.titleLevels[3] = t >= 2.4f ? (t - 2.4f) * 0.15f : 0.0f;
    // Negative before 4 s; at 10 s it is 5.
    v.revealRadius = (t - 4.0f) / 1.2f;
    // A swing of 8 on a ramp of 6 per second: 0 at 11 s, about 19.6 at 13 s. Scene1Draw uses it
    // only from 11 s on.
    v.lateGlowLayers = std::sin((t - 11.0f) * kScenePi * 1.3f) * 8.0f + (t - 11.0f) * 6.0f;
    v.angleDegrees = t * 10.0f;
    v.earlyGlowLayers = 10.0f * v.flash + 1.0f;
    return v;
}

float Scene1WireAlpha(float d, float radius) {
    // True while d - radius lies from -0.14 up to, but not including, 0.4. With radius 1 the wire
    // covers squared distances from 0.86 to 1.4.
    return (1.1f - d + radius > 0.7f && 0.56f - d + radius <= 0.7f) ? 1.0f : 0.0f;
}

float Scene1SolidAlpha(float d, float radius) {
    // Takes over exactly where the wire band ends, below -0.14, so a corner is never both wire and
    // solid.
    return (0.56f - d + radius > 0.7f) ? 1.0f : 0.0f;
}

bool Scene1Load() {
    // A timer without a window calls Scene1TimerTick from this thread's message dispatch. Windows
    // raises the interval of 0 to its minimum.
    KeepParticleTimer(SetTimer(nullptr, 0, 0, Scene1TimerTick));
    InitParticleField(2, 150, 1.9f);
    CreateCaptureTexture(GlowTexture, 128);
    BuildRevealMesh();
    for (int id = 0; id < kTextureCount; ++id) {
        textures[id] = PackTexture(static_cast<uint16_t>(id));
    }
    return true;
}

void Scene1Lights() {
    const GLfloat ambient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const GLfloat position[4] = {10.0f, 0.5f, 10.0f, 1.0f};
    const GLfloat diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat material[4] = {1.0f, 1.0f, 1.0f, 0.8f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    // GL transforms the position by the model-view matrix current at this call, so the camera turn
    // in Scene1Draw does not move the light.
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, white);
    // Attenuation divides the light, so with the other factors at their default of 0 this makes it
    // 20 times stronger.
    glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 0.05f);
    glEnable(GL_LIGHT0);
    glMaterialf(GL_FRONT, GL_SHININESS, 100.0f);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, material);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, white);
    glDisable(GL_COLOR_MATERIAL);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(80.0, 1.33, 0.0001, 70.0);
    // Scene1Draw loads its matrix without choosing a mode, so model-view has to stay selected.
    glMatrixMode(GL_MODELVIEW);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
}

void Scene1KeepState(StateSnapshot& snapshot) {
    // With no timer running at the snapshot, nothing is registered and restoring starts none.
    if (KeptParticleTimer() == 0) {
        return;
    }
    // Scene 2's first-frame step kills the timer; it starts again at the same clock time.
    snapshot.afterRestore([] {
        // A timer that is still running is left alone; a second one would step the particles twice
        // as often.
        if (KeptParticleTimer() == 0) {
            KeepParticleTimer(SetTimer(nullptr, 0, 0, Scene1TimerTick));
        }
    });
}

void Scene1TimerTick(HWND /*window*/, UINT /*message*/, UINT_PTR /*id*/, DWORD /*time*/) {
    StepParticleOrbits();
}

void Scene1Draw() {
    const float t = GetMusicTime();
    const Scene1FrameValues v = Scene1Values(t);
    revealRadius = v.revealRadius;

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, v.cameraOffset - 13.4f);
    glRotatef(v.angleDegrees, 0.0f, 1.0f, 0.0f);

    if (t < 11.0f) {
        glEnable(GL_LIGHTING);
        RenderGlow(DrawEllipsoid, 1, GL_RGBA, 128, 0.015f, v.earlyGlowLayers);
        glDisable(GL_LIGHTING);
        glEnable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        // The source colour is multiplied by itself before it is added, so black parts of the
        // sprite leave the picture unchanged.
        glBlendFunc(GL_SRC_COLOR, GL_ONE);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glBindTexture(GL_TEXTURE_2D, textures[3]);
        DrawParticleSprites(2.4f, 0.45f);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        // After 8 s the transparent shells below are drawn with the depth test on, so the solid
        // surface must have written its depth even where it is invisible.
        DrawRevealMesh(t > 8.0f);
    } else {
        // The white colour reaches the material while colour material is on.
        glEnable(GL_COLOR_MATERIAL);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glDisable(GL_COLOR_MATERIAL);
        glEnable(GL_LIGHTING);
        RenderGlow(DrawEllipsoidAndMesh, 1, GL_RGBA, 128, 0.015f, v.lateGlowLayers);
        glDisable(GL_LIGHTING);
    }

    if (t > 8.0f && t < 11.0f) {
        glEnable(GL_COLOR_MATERIAL);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(1.0f, 1.0f, 1.0f, 0.25f);
        glPushMatrix();
        // Starts at 1.1, peaks at 1.225 at 9.2 s and falls to about 1.01 by 11 s.
        const float s = std::sin((t - 8.0f) * kScenePi / 2.4f) / 8.0f + 1.1f;
        glScalef(s, s, s);
        DrawSolidMesh();
        // Multiplies the scale already in place, so the second shell has s squared: 1.21 when the
        // first has 1.1.
        glScalef(s, s, s);
        DrawSolidMesh();
        glPopMatrix();
        glDisable(GL_BLEND);
        // The material keeps the last colour it was given, so alpha goes back to 0.8 before colour
        // material is switched off.
        glColor4f(1.0f, 1.0f, 1.0f, 0.8f);
        glDisable(GL_COLOR_MATERIAL);
    }

    glBlendFunc(GL_SRC_COLOR, GL_ONE);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    // Zero until 8 s, then 8 per second. At 9 s the fourth title is 576 by 144 at (32, 168), still
    // centred on (320, 240) as at its first size of 512 by 128.
    const float h = (t - 8.0f) * 8.0f > 0.0f ? (t - 8.0f) * 8.0f : 0.0f;
    const float* level = v.titleLevels;
    DrawTitle(level[0], 20.0f - (t - 0.025f) * 16.0f, 50.0f + (t - 0.025f) * 16.0f, 512.0f, 128.0f,
              textures[5]);
    DrawTitle(level[1], 130.0f + (t - 0.5f) * 16.0f, 180.0f + (t - 0.5f) * 16.0f, 512.0f, 128.0f,
              textures[6]);
    DrawTitle(level[2], 30.0f + (t - 1.1f) * 16.0f, 360.0f - (t - 1.1f) * 16.0f, 512.0f, 128.0f,
              textures[7]);
    DrawTitle(level[3], 64.0f - 4.0f * h, 176.0f - h, 512.0f + 8.0f * h, 128.0f + 2.0f * h,
              textures[4]);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}
