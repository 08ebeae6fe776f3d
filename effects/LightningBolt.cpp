/*
 * Builds a jagged bolt and draws it with OpenGL. The constructor sizes the arrays and prepares
 * three fin vectors; shape then moves the stored offsets by one random step, adds them to evenly
 * spaced nodes and places the fin points around the result. emit only reads those arrays, so it
 * repeats the last shape without advancing the walk, while draw does both. The offsets carry over
 * between calls; nodes and fin points are rebuilt from them.
 */
#include "effects/LightningBolt.h"

#include "toolkit/StateSnapshot.h"

#include "common/SystemServices.h"
#include "toolkit/SharedTextures.h"
#include "math/Angles.h"
#include "math/Mat4.h"

#include <GL/gl.h>

namespace {

constexpr float kJitter = 0.01f;
constexpr float kNeighbourScale = 0.00625f;
constexpr float kLimit = 0.5f;

// One component's random step, then the limits against both neighbours and the clamp.
float wander(float value, float before, float after, float g) {
    // The step lies between -0.16 and 0.15. The limit against after is applied later and so wins
    // over the one against before: with g 0.1, before 0 and after -0.05, a value stepped to 0.2 is
    // cut to 0.1, then to 0.05.
    value += static_cast<float>((CrtRand() & 31) - 16) * kJitter;
    if (before + g < value) {
        value = before + g;
    }
    if (before - g > value) {
        value = before - g;
    }
    if (after + g < value) {
        value = after + g;
    }
    if (after - g > value) {
        value = after - g;
    }
    return value < -kLimit ? -kLimit : (value > kLimit ? kLimit : value);
}

} // namespace

// Raising the count to at least 2 keeps the divisor of taperStep_ from being 0.
LightningBolt::LightningBolt(uint32_t nodeCount, float radius)
    : radius_(radius), nodeCount_(nodeCount < 2 ? 2 : nodeCount),
      taperStep_(1.0f / static_cast<float>((nodeCount < 2 ? 2 : nodeCount) - 1)) {
    offsets_.reset(new Vec3[nodeCount_]);
    finPoints_.reset(new Vec3[3 * nodeCount_]);
    nodes_.reset(new Vec3[nodeCount_]);
    for (uint32_t i = 0; i < nodeCount_; ++i) {
        offsets_[i].setAll(0.0f);
        nodes_[i].setAll(0.0f);
    }
    for (uint32_t i = 0; i < 3 * nodeCount_; ++i) {
        finPoints_[i].setAll(0.0f);
    }
    for (int k = 0; k < 3; ++k) {
        const float a = 120.0f * static_cast<float>(k);
        finVectors_[k].set(waveSin(a, radius, 0.0f), waveCos(a, radius, 0.0f), 0.0f);
    }
}

bool LightningBolt::shape(const Vec3& end, const Vec3& start, float amplitude, bool taper) {
    const Vec3 span = end - start;
    if (span.x == 0.0f && span.y == 0.0f && span.z == 0.0f) {
        return false;
    }
    const uint32_t n = nodeCount_;
    const Vec3 step = span * (1.0f / static_cast<float>(n - 1));
    nodes_[0] = start;
    nodes_[n - 1] = end;
    for (uint32_t i = 1; i + 1 < n; ++i) {
        nodes_[i] = start + step * static_cast<float>(i);
    }

    const float g = amplitude * kNeighbourScale;
    // The two end offsets are never stepped and stay 0, which pins the bolt to start and end. In
    // this order before already holds its new value, while after still holds the one from the last
    // call.
    for (uint32_t i = 1; i + 1 < n; ++i) {
        Vec3& o = offsets_[i];
        const Vec3& before = offsets_[i - 1];
        const Vec3& after = offsets_[i + 1];
        o.x = wander(o.x, before.x, after.x, g);
        o.y = wander(o.y, before.y, after.y, g);
        o.z = wander(o.z, before.z, after.z, g);
    }
    for (uint32_t i = 0; i < n; ++i) {
        nodes_[i] += offsets_[i];
    }

    float s = 1.0f;
    Vec3 d(0.0f, 0.0f, 1.0f);
    Vec3 side(1.0f, 0.0f, 0.0f);
    Vec3 up(0.0f, 1.0f, 0.0f);
    for (uint32_t i = 0; i < n; ++i) {
        if (i + 1 < n) {
            // The scale drops before the node uses it, and the last node keeps the previous scale
            // and frame because no segment follows it: five nodes get 0.75, 0.5, 0.25, 0, 0.
            if (taper) {
                s -= taperStep_;
            }
            d = normalized(nodes_[i + 1] - nodes_[i]);
            side = normalized(cross(d, Vec3(0.0f, 1.0f, 0.0f)));
            up = normalized(cross(d, side));
        }
        // The fin vectors scaled by s, turned into the segment's frame at the node.
        Mat4 m;
        m.setFrame(side, up, d, nodes_[i]);
        Mat4 scale;
        scale.setScale(s, s, s);
        m.multiply(scale);
        for (int k = 0; k < 3; ++k) {
            // transformPoint changes its argument, so a copy keeps finVectors_ intact for the next
            // node.
            Vec3 p = finVectors_[k];
            m.transformPoint(p);
            finPoints_[3 * i + k] = p;
        }
    }
    return true;
}

void LightningBolt::emitStrips(const Vec3* nodes, const Vec3* finPoints, uint32_t nodeCount) {
    glPushMatrix();
    glBindTexture(GL_TEXTURE_2D, SparkTexture.name);
    // Each fin quad is the strip fin i, node i, fin i + 1, node i + 1, given as its two
    // triangles in the order and corner order the renderer splits that strip into, all in one
    // primitive rather than one strip each.
    glBegin(GL_TRIANGLES);
    // Each segment spans the full texture width, with the second coordinate 0 at the fin's outer
    // edge and 1 on the node chain. Fewer than two nodes draw nothing.
    for (uint32_t i = 0; i + 1 < nodeCount; ++i) {
        for (uint32_t k = 0; k < 3; ++k) {
            const float* fin = &finPoints[3 * i + k].x;
            const float* nextFin = &finPoints[3 * (i + 1) + k].x;
            glTexCoord2f(0.0f, 0.0f);
            glVertex3fv(fin);
            glTexCoord2f(0.0f, 1.0f);
            glVertex3fv(&nodes[i].x);
            glTexCoord2f(1.0f, 0.0f);
            glVertex3fv(nextFin);
            glTexCoord2f(1.0f, 0.0f);
            glVertex3fv(nextFin);
            glTexCoord2f(0.0f, 1.0f);
            glVertex3fv(&nodes[i].x);
            glTexCoord2f(1.0f, 1.0f);
            glVertex3fv(&nodes[i + 1].x);
        }
    }
    glEnd();
    glPopMatrix();
}

void LightningBolt::emit() const {
    emitStrips(nodes_.get(), finPoints_.get(), nodeCount_);
}

void LightningBolt::draw(const Vec3& end, const Vec3& start, float amplitude, bool taper) {
    if (shape(end, start, amplitude, taper)) {
        emit();
    }
}

// The next shape continues from the offsets; the other two arrays are what emit reads.
void LightningBolt::keepState(StateSnapshot& snapshot) {
    snapshot.keep(offsets_.get(), nodeCount_);
    snapshot.keep(finPoints_.get(), 3 * static_cast<std::size_t>(nodeCount_));
    snapshot.keep(nodes_.get(), nodeCount_);
}
