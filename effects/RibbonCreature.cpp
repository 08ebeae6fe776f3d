/*
 * Builds and draws a turning body with cloth strips whose pinned edges follow it. load fetches the
 * pictures, the body and then the ribbons, and only full success lets draw show anything. Each
 * draw turns the caller's frame, puts the pinned vertices where that frame says, steps the springs
 * and draws the cloth; it then applies the same turn to the GL matrix for the body. Frame and GL
 * matrix therefore have to stay in step, or the cloth leaves the body.
 */
#include "effects/RibbonCreature.h"

#include "toolkit/StateSnapshot.h"

#include "resources/JpegTexture.h"
#include "resources/LoadFailureText.h"
#include "resources/TempFile.h"

#include <GL/gl.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerDegree = 0.017453292519943295;

// The roots as the creature's table gives them (radius 2.7375 at 22.5 + 45 k degrees).
constexpr float kRoots[RibbonCreature::kRibbons][2] = {
    {2.52912f, 1.04759f},   {1.04759f, 2.52912f},   {-1.04759f, 2.52912f}, {-2.52912f, 1.04759f},
    {-2.52912f, -1.04759f}, {-1.04759f, -2.52912f}, {1.04759f, -2.52912f}, {2.52912f, -1.04759f},
};

// False with failure naming the entry when the picture cannot be loaded.
bool loadPicture(TempFile& holder, uint16_t entry, TextureRecord& texture, const char*& failure) {
    const char* path = holder.Extract(entry);
    if (loadJpegTexture(path, texture.name, GL_LINEAR, GL_LINEAR, GL_TEXTURE_2D, GL_TEXTURE_2D)) {
        return true;
    }
    failure =
        EntryFailureText(path, "JPEG picture", "it is not a JPEG picture the decoder can read");
    return false;
}

} // namespace

Vec3 RibbonCreature::root(int k) {
    return Vec3(kRoots[k][0], kRoots[k][1], 0.0f);
}

bool RibbonCreature::load(const Mat4& placement) {
    ready_ = false;
    failureText_ = "";
    TempFile holder;
    // The second picture is not tried when the first fails, so the failure text names the first
    // entry that went wrong. Ribbons are not built on this path, while a body failure below still
    // builds them.
    if (!loadPicture(holder, kRibbonTextureEntry, ribbonTexture_, failureText_) ||
        !loadPicture(holder, kBodyTextureEntry, bodyTexture_, failureText_)) {
        return false;
    }
    const char* bodyPath = holder.Extract(kBodyEntry);
    const bool body = buildBody(bodyPath);
    if (!body) {
        failureText_ =
            EntryFailureText(bodyPath, "LightWave object",
                             body_.failureReason().empty() ? "it has no layer with points"
                                                           : body_.failureReason().c_str());
    }
    buildRibbons(placement);
    ready_ = body;
    return body;
}

bool RibbonCreature::buildBody(const char* fileName) {
    if (!body_.load(fileName)) {
        return false;
    }
    Mat4 turn;
    turn.setRotationAxis(kPi / 2.0, 1.0f, 0.0f, 0.0f);
    for (Vec3& p : body_.layers[0].points) {
        turn.transformPoint(p);
    }
    return true;
}

void RibbonCreature::buildRibbons(const Mat4& placement) {
    const Vec3 down(0.0f, 0.0f, -1.0f);
    for (int k = 0; k < kRibbons; ++k) {
        Grid& grid = ribbons_[k];
        grid.generate(kCellsAlong, kCellsAcross, kCellSize, kCellSize);
        const Vec3 r = root(k);
        Vec3 outward = r;
        outward.normalize();
        // For a root (x, y, 0) this gives (-y, x, 0), the tangent of the ring. Ribbon 0 gets
        // outward (0.924, 0.383, 0) and side (-0.383, 0.924, 0); with down they form three
        // perpendicular unit axes.
        Vec3 side = cross(r, down);
        side.normalize();
        Mat4 place;
        place.setTranslation(r);
        Mat4 basis;
        basis.setBasis(outward, side, down);
        // Translation times basis: a grid point is first turned onto the axes, then moved to the
        // root. The other order would turn the root offset as well.
        place.multiply(basis);
        for (int32_t v = 0; v < grid.vertexCount; ++v) {
            place.transformPoint(grid.vertices[v].position);
        }
        // Anchors are copied before placement is applied, because stepRibbons multiplies them by
        // the full frame each time. Copied later, they would carry the placement twice. The
        // caller's frame should start equal to placement, or the pinned row jumps on the first
        // step.
        for (int i = 0; i < kAnchors; ++i) {
            anchors_[k][i] = grid.vertices[i].position;
        }
        for (int32_t v = 0; v < grid.vertexCount; ++v) {
            placement.transformPoint(grid.vertices[v].position);
        }
        sheets_[k].build(grid, kAnchors, Vec3(0.0f, kGravity, 0.0f), kStiffness, kDamping);
    }
}

// A point is turned about Z first, then Y, then X, matching the order of the glRotatef calls in
// draw. With 90, 0, 90 the point (1, 0, 0) goes to (0, 1, 0) and then to (0, 0, 1).
Mat4 RibbonCreature::turnXYZ(float ax, float ay, float az) {
    Mat4 q;
    q.setRotationAxis(ax * kRadiansPerDegree, 1.0f, 0.0f, 0.0f);
    Mat4 turn;
    turn.setRotationAxis(ay * kRadiansPerDegree, 0.0f, 1.0f, 0.0f);
    q.multiply(turn);
    turn.setRotationAxis(az * kRadiansPerDegree, 0.0f, 0.0f, 1.0f);
    q.multiply(turn);
    return q;
}

void RibbonCreature::stepRibbons(float ax, float ay, float az, Mat4& frame) {
    frame.multiply(turnXYZ(ax, ay, az));
    for (int k = 0; k < kRibbons; ++k) {
        Grid& grid = ribbons_[k];
        // Keeps the anchor writes inside the vertex array when a grid has fewer than 17 vertices.
        if (grid.vertexCount < kAnchors) {
            continue;
        }
        for (int i = 0; i < kAnchors; ++i) {
            // Starting from the stored anchor each time, not from last step's position, avoids
            // turning the pinned row twice.
            grid.vertices[i].position = anchors_[k][i];
            frame.transformPoint(grid.vertices[i].position);
        }
        sheets_[k].step();
    }
}

void RibbonCreature::draw(float ax, float ay, float az, Mat4& frame) {
    if (!ready_) {
        // The frame turns even when nothing is drawn, so its orientation does not depend on
        // whether loading succeeded.
        frame.multiply(turnXYZ(ax, ay, az));
        return;
    }
    glBindTexture(GL_TEXTURE_2D, ribbonTexture_.name);
    glPushMatrix();
    // The ribbon vertices already include the frame's turn, so the caller's matrix must not act on
    // them again; only the view distance is added.
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -12.0f);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    stepRibbons(ax, ay, az, frame);
    for (Grid& grid : ribbons_) {
        grid.drawWithNormals();
    }
    glPopMatrix();
    // These turns come after the pop and are not undone, so they add up in the caller's matrix
    // just as they do in frame.
    glRotatef(ax, 1.0f, 0.0f, 0.0f);
    glRotatef(ay, 0.0f, 1.0f, 0.0f);
    glRotatef(az, 0.0f, 0.0f, 1.0f);
    glBindTexture(GL_TEXTURE_2D, bodyTexture_.name);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    body_.drawLayers();
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
}

// The anchors are left out because they do not change after buildRibbons. The frame belongs to the
// caller, who has to restore it alongside, or the pinned rows jump on the next step.
void RibbonCreature::keepState(StateSnapshot& snapshot) {
    for (int k = 0; k < kRibbons; ++k) {
        Grid& grid = ribbons_[k];
        snapshot.keep(grid.vertices,
                      grid.vertexCount > 0 ? static_cast<std::size_t>(grid.vertexCount) : 0);
        sheets_[k].keepState(snapshot);
    }
}
