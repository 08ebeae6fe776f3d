/*
 * Draws a textured backdrop and, in front of it, eight copies of one plate whose shape is
 * recomputed from the music time. Each frame deforms a single shared vertex table once, then both
 * clusters draw from it, so the plates all have the same shape at any moment. Scene12Draw builds
 * on the modelview matrix it finds and leaves it changed.
 */
#include "demo/scenes/Scene12.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "demo/Timeline.h"
#include "demo/scenes/Scene12Plate.h"
#include "resources/JpegTexture.h"
#include "resources/TempFile.h"
#include "resources/TextureRecord.h"
#include "toolkit/ShowContext.h"
#include "math/Mat4.h"
#include "math/Overlay2D.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct PlateOffset {
    float x;
    float y;
    float z;
};

constexpr PlateOffset kRightOffsets[4] = {
    {1.0f, 0.0f, 0.0f}, {-0.8f, 0.0f, 0.04f}, {-0.1f, 0.0f, 0.8f}, {-0.4f, 0.0f, -0.7f}};
constexpr PlateOffset kLeftOffsets[4] = {
    {-1.0f, 0.0f, 0.0f}, {0.8f, 0.0f, 0.04f}, {0.1f, 0.0f, 0.8f}, {0.4f, 0.0f, -0.7f}};

TextureRecord backgroundTexture;
TextureRecord plateTexture;
Vec3 vertexTable[kPlatePositionCount];
// Written only by takePositions. Each deformation starts from these, so rounding errors do not
// build up from frame to frame.
Vec3 basePositions[kPlatePositionCount];
bool positionsTaken = false;
float screenWidth = 0.0f;
float screenHeight = 0.0f;

void takePositions() {
    for (std::size_t i = 0; i < kPlatePositionCount; ++i) {
        const float* p = kPlatePositions[i];
        basePositions[i].set(p[0], p[1], p[2]);
        vertexTable[i] = basePositions[i];
    }
    positionsTaken = true;
}

// Four plates of one cluster: each but the last inside its own push / pop.
void drawCluster(const PlateOffset (&offsets)[4]) {
    for (int k = 0; k < 4; ++k) {
        // The last plate's transform stays on the modelview matrix, so whatever is drawn next must
        // reset it, as Scene12Draw does between the clusters.
        const bool last = (k == 3);
        if (!last) {
            glPushMatrix();
        }
        glTranslatef(offsets[k].x, offsets[k].y, offsets[k].z);
        // Turns the plate's z axis to the cluster's -y, so the lift from deformPlate moves along
        // the cluster's y axis.
        glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
        drawPlate();
        if (!last) {
            glPopMatrix();
        }
    }
}

} // namespace

bool Scene12Load() {
    TempFile holder;
    loadJpegTexture(holder.Extract(16), backgroundTexture.name, GL_LINEAR, GL_LINEAR, GL_TEXTURE_2D,
                    GL_TEXTURE_2D);
    loadJpegTexture(holder.Extract(28), plateTexture.name, GL_LINEAR, GL_LINEAR, GL_TEXTURE_2D,
                    GL_TEXTURE_2D);
    takePositions();
    return true;
}

void Scene12FirstFrame() {
    // The size is needed right here, before the first draw.
    ShowScreenSize(screenWidth, screenHeight);
    glDisable(GL_LIGHTING);
    // The scene before this one normally leaves texturing on; switching it on here keeps the
    // finale textured whatever ran before it.
    glEnable(GL_TEXTURE_2D);
    glViewport(0, 0, static_cast<GLsizei>(screenWidth), static_cast<GLsizei>(screenHeight));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double aspect = screenHeight > 0.0f
                              ? static_cast<double>(screenWidth) / static_cast<double>(screenHeight)
                              : 1.0;
    gluPerspective(90.0, aspect, 0.1, 200.0);
    glMatrixMode(GL_MODELVIEW);
}

void deformPlate(float x0) {
    if (!positionsTaken) {
        takePositions();
    }
    const double t = GetMusicTime();
    Mat4 turn;
    for (std::size_t i = 0; i < kPlatePositionCount; ++i) {
        const Vec3& base = basePositions[i];
        // Turn and lift depend on t - c, so a vertex repeats the centre's motion c seconds later:
        // base (0.5, 0, 0) has c = 0.25 and lags a quarter second. The turn peaks at 120 degrees
        // either way.
        const double c =
            static_cast<double>(base.x * base.x + base.y * base.y + 2.0f * base.z * base.z);
        turn.setRotationZ(std::sin(2.0 * t - 2.0 * c + x0) * kPi / 1.5);
        const float lift = static_cast<float>(std::sin(x0 + 3.0 * t - 3.0 * c) * 0.6);
        vertexTable[i] = transformDirection(turn, base) + Vec3(0.0f, 0.0f, lift);
    }
}

void drawPlate() {
    glBindTexture(GL_TEXTURE_2D, plateTexture.name);
    glBegin(GL_TRIANGLES);
    for (const PlateTriangle& row : kPlateTriangles) {
        for (int corner = 0; corner < 3; ++corner) {
            // Normals come unchanged from the constant table although the positions move. No
            // texture coordinates are sent: S and T come from the generation that Scene12Draw
            // enables.
            glNormal3fv(kPlateNormals[row.normal[corner]]);
            glVertex3fv(&vertexTable[row.vertex[corner]].x);
        }
    }
    glEnd();
}

void Scene12Draw() {
    // Covers a draw without a first frame, or one that read an empty size.
    if (screenWidth <= 0.0f || screenHeight <= 0.0f) {
        ShowScreenSize(screenWidth, screenHeight);
    }
    const float w = screenWidth;
    const float h = screenHeight;
    const GLfloat ambient[4] = {0.9f, 0.9f, 0.9f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    // Generated coordinates would replace the backdrop's own, so generation is off until it is
    // drawn.
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);

    drawBackdrop(w, h, backgroundTexture.name);

    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glScalef(1.2f, 1.2f, 1.2f);
    deformPlate(0.0f);

    // The scale was applied first, so it also stretches this offset: the cluster sits at (3.6,
    // -1.8, -5.04).
    glTranslatef(3.0f, -1.5f, -4.2f);
    glRotatef(6.0f, 0.0f, 1.0f, 0.0f);
    glRotatef(30.0f, 1.0f, 0.0f, 1.0f);
    drawCluster(kRightOffsets);

    glLoadIdentity();
    glScalef(1.2f, 1.2f, 1.2f);
    glTranslatef(-3.0f, -1.5f, -4.2f);
    glRotatef(-6.0f, 0.0f, 1.0f, 0.0f);
    // Mirroring in x keeps the angle and flips the axis's z part, hence (1, 0, -1) against (1, 0,
    // 1) on the right.
    glRotatef(30.0f, 1.0f, 0.0f, -1.0f);
    drawCluster(kLeftOffsets);
}

const Vec3* scene12PlateVertices() {
    // Points at the live table, so the contents change with the next deformPlate call.
    return vertexTable;
}

float scene12Width() {
    return screenWidth;
}

float scene12Height() {
    return screenHeight;
}
