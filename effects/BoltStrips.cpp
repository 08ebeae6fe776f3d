/*
 * Lays out jagged strips of quads between fixed pairs of points and draws them as already
 * transformed geometry. The end points are built once in world space; update then carries them
 * into eye space and rebuilds the quads with new random offsets, and draw only sends the stored
 * result. A bolt's place on screen therefore comes from the matrix given to the last update, not
 * from the one current in draw.
 */
#include "effects/BoltStrips.h"

#include "toolkit/StateSnapshot.h"

#include "common/SystemServices.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// With the class's jitter of 2 a component lies between -0.8 and 0.2, so the inner points lean
// towards the negative side of each axis.
float JitterComponent(float jitter) {
    return (static_cast<float>(CrtRand()) / 65534.0f - 0.4f) * jitter;
}

// The corners run round the outline, both at from and then both at to in reverse order, so the
// quad does not cross itself. Paired with kTexture, the first texture coordinate runs along the
// bolt and the second across it.
BoltQuad QuadBetween(Vector3 from, Vector3 to, float halfWidth) {
    return BoltQuad{{MakeVector(from.x - halfWidth, from.y, from.z),
                     MakeVector(from.x + halfWidth, from.y, from.z),
                     MakeVector(to.x + halfWidth, to.y, to.z),
                     MakeVector(to.x - halfWidth, to.y, to.z)}};
}

constexpr float kTexture[4][2] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};

} // namespace

void LayOutBolt(Vector3 a, Vector3 b, int segments, float halfWidth, float jitter, BoltQuad* out) {
    const Vector3 step = DivideVectorByInt(SubtractVectors(b, a), segments);
    Vector3 previous = a;
    for (int i = 0; i <= segments - 2; ++i) {
        // Drawn in the order x, y, z.
        const float jx = JitterComponent(jitter);
        // Separate statements fix the order of the random draws; as arguments of one call they
        // could be evaluated in any order.
        const float jy = JitterComponent(jitter);
        const float jz = JitterComponent(jitter);
        // Each point is measured from a, not from the previous point, so the offsets do not add up
        // along the bolt. With 35 segments, i = 0 gives the point 1/35 of the way and i = 33 the
        // one at 34/35.
        const Vector3 next =
            AddVectors(AddVectors(a, ScaleVectorByInt(step, i + 1)), MakeVector(jx, jy, jz));
        out[i] = QuadBetween(previous, next, halfWidth);
        previous = next;
    }
    out[segments - 1] = QuadBetween(previous, b, halfWidth);
}

// A draw before the first update finds all corners in one point and so shows nothing.
BoltStrips::BoltStrips() {
    const Vector3 zero = MakeVector(0.0f, 0.0f, 0.0f);
    for (int k = 0; k < kBolts; ++k) {
        starts_[k] = ends_[k] = eyeStarts_[k] = eyeEnds_[k] = zero;
        for (BoltQuad& quad : quads_[k]) {
            for (Vector3& corner : quad.corners) {
                corner = zero;
            }
        }
    }
}

void BoltStrips::buildEndpoints() {
    // The corners of the three squares, counter-clockwise from (+, +).
    const float signs[4][2] = {{1.0f, 1.0f}, {-1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, -1.0f}};
    const float heights[3] = {0.0f, 38.0f, -38.0f};
    int k = 0;
    for (float height : heights) {
        for (const auto& sign : signs) {
            starts_[k] = MakeVector(34.0f * sign[0], height, 34.0f * sign[1]);
            ends_[k] = MakeVector(0.0f, 0.0f, 0.0f);
            ++k;
        }
    }
    // Even eighths come first, then the odd ones: bolts 12 to 15 stand at 0, 90, 180 and 270
    // degrees, bolts 16 to 19 between them.
    const float eighths[8] = {0.0f, 2.0f, 4.0f, 6.0f, 1.0f, 3.0f, 5.0f, 7.0f};
    for (float eighth : eighths) {
        const float theta = eighth * kScenePi / 4.0f;
        starts_[k] = MakeVector(10.0f * std::sin(theta), 80.0f, 10.0f * std::cos(theta));
        ends_[k] = MakeVector(10.0f * std::sin(theta), -80.0f, 10.0f * std::cos(theta));
        ++k;
    }
}

void BoltStrips::update(const Matrix4& modelView) {
    for (int k = 0; k < kBolts; ++k) {
        eyeStarts_[k] = TransformPoint(starts_[k], modelView);
        eyeEnds_[k] = TransformPoint(ends_[k], modelView);
    }
    for (int k = 0; k < kBolts; ++k) {
        LayOutBolt(eyeStarts_[k], eyeEnds_[k], kSegments, kHalfWidth, kJitter, quads_[k]);
    }
}

void BoltStrips::draw(uint32_t texture) const {
    glBindTexture(GL_TEXTURE_2D, texture);
    for (int k = 0; k < kBolts; ++k) {
        Matrix4 modelView;
        glGetFloatv(GL_MODELVIEW_MATRIX, modelView.m);
        const Matrix4 inverse = InverseMatrix(modelView);
        glPushMatrix();
        // The current matrix times its inverse is the identity, so the eye-space corners pass
        // through unchanged and only the projection still acts on them. The pop restores the
        // caller's matrix before the next bolt reads it.
        glMultMatrixf(inverse.m);
        glBegin(GL_QUADS);
        for (const BoltQuad& quad : quads_[k]) {
            for (int c = 0; c < 4; ++c) {
                glTexCoord2f(kTexture[c][0], kTexture[c][1]);
                glVertex3f(quad.corners[c].x, quad.corners[c].y, quad.corners[c].z);
            }
        }
        glEnd();
        glPopMatrix();
    }
}

void BoltStrips::keepState(StateSnapshot& snapshot) {
    snapshot.keep(starts_, kBolts);
    snapshot.keep(ends_, kBolts);
    snapshot.keep(eyeStarts_, kBolts);
    snapshot.keep(eyeEnds_, kBolts);
    // The rows of the array lie one after another in memory, so all 20 * 35 = 700 quads go in as
    // one run.
    snapshot.keep(&quads_[0][0], static_cast<std::size_t>(kBolts) * kSegments);
}
