/*
 * Lays a closed tube around a parametric curve and blends its corners from one shape to the next.
 * setCrossSection comes first, since the corners are built from its values; morphToKnot then fixes
 * the start shape in base_ and the way to go in delta_. stepMorph computes drawn_ from those two
 * each time, so steps do not accumulate and progress may be given in any order. draw sends drawn_
 * with the normals that stepMorph wrote.
 */
#include "effects/KnotTube.h"

#include "toolkit/StateSnapshot.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// The curve and the cross-section use this value of pi; the easing uses kScenePi.
constexpr float kCurvePi = 3.14f;

// The usual a x b. (CrossProduct gives b x a.)
Vector3 Cross(Vector3 a, Vector3 b) {
    return CrossProduct(b, a);
}

} // namespace

// With base_ and delta_ at zero, the first morph grows the tube out of the origin.
KnotTube::KnotTube() {
    const Vector3 zero = MakeVector(0.0f, 0.0f, 0.0f);
    for (Vector3& point : path_) {
        point = zero;
    }
    for (int j = 0; j < kCorners; ++j) {
        crossX_[j] = 0.0f;
        crossY_[j] = 0.0f;
    }
    for (int k = 0; k < kPoints; ++k) {
        drawn_[k] = zero;
        base_[k] = zero;
        delta_[k] = zero;
        normals_[k] = zero;
    }
    int next = 0;
    for (int i = 0; i < kRings; ++i) {
        // The wrap closes the tube both ways: the last quad, ring 359 and corner 11, uses 4319,
        // 4308, 0 and 11.
        const int i1 = (i + 1) % kRings;
        for (int j = 0; j < kCorners; ++j) {
            const int j1 = (j + 1) % kCorners;
            quadIndices_[next++] = static_cast<uint32_t>(i * kCorners + j);
            quadIndices_[next++] = static_cast<uint32_t>(i * kCorners + j1);
            quadIndices_[next++] = static_cast<uint32_t>(i1 * kCorners + j1);
            quadIndices_[next++] = static_cast<uint32_t>(i1 * kCorners + j);
        }
    }
}

void KnotTube::setCrossSection(float radius) {
    for (int j = 0; j < kCorners; ++j) {
        const float angle = static_cast<float>(j) * kCurvePi / 6.0f;
        crossX_[j] = std::cos(angle) * radius;
        crossY_[j] = std::sin(angle) * radius;
    }
}

Vector3 KnotTube::knotPoint(int p, int q, int ring) {
    const float c = static_cast<float>(ring) * kCurvePi / 180.0f;
    const float fp = static_cast<float>(p);
    const float fq = static_cast<float>(q);
    // r stays between 5 and 15, so after the division by 4 the curve keeps 1.25 to 3.75 away from
    // the y axis.
    const float r = (std::sin(fq * c) + 2.0f) * 5.0f;
    return MakeVector(std::cos(fp * c) * r / 4.0f, std::cos(fq * c) * r / 4.0f,
                      std::sin(fp * c) * r / 4.0f);
}

void KnotTube::ringCorners(int ring, Vector3* corners) const {
    const Vector3 point = path_[ring];
    const Vector3 next = path_[(ring + 1) % kRings];
    const Vector3 tangent = SubtractVectors(next, point);
    // The sum of the two points points away from the origin and serves as the reference direction,
    // so each ring's frame needs nothing from the ring before. It must not be parallel to the
    // tangent, or the cross product vanishes.
    const Vector3 sum = AddVectors(next, point);
    const Vector3 b1 = Cross(tangent, sum);
    const Vector3 b2 = NormalizeVector(Cross(b1, tangent));
    const Vector3 unitB1 = NormalizeVector(b1);
    for (int j = 0; j < kCorners; ++j) {
        corners[j] = AddVectors(
            point, AddVectors(ScaleVector(b2, crossX_[j]), ScaleVector(unitB1, crossY_[j])));
    }
}

void KnotTube::morphToKnot(int p, int q) {
    for (int k = 0; k < kPoints; ++k) {
        // delta_ still belongs to the previous morph here, so it has to be added before the loop
        // below overwrites it. A morph cut short jumps to its end shape.
        base_[k] = AddVectors(base_[k], ScaleVector(delta_[k], 100.0f));
        drawn_[k] = base_[k];
    }
    for (int i = 0; i < kRings; ++i) {
        path_[i] = knotPoint(p, q, i);
    }
    Vector3 corners[kCorners];
    for (int i = 0; i < kRings; ++i) {
        ringCorners(i, corners);
        for (int j = 0; j < kCorners; ++j) {
            const int k = i * kCorners + j;
            // A coordinate going from 1 to 3 gets a delta of 0.02, which the factor 100 turns back
            // into 2.
            delta_[k] = DivideVector(SubtractVectors(corners[j], drawn_[k]), 100.0f);
        }
    }
}

// base_, delta_ and the normals stay as they were, so the next stepMorph or morphToKnot replaces
// this shape.
void KnotTube::buildTube() {
    for (int i = 0; i < kRings; ++i) {
        ringCorners(i, &drawn_[i * kCorners]);
    }
}

void KnotTube::stepMorph(float progress) {
    // The sine starts fast and settles slowly: halfway through the time, about 0.71 of the way is
    // done.
    const float ease = std::sin(progress * kScenePi / 2.0f);
    for (int k = 0; k < kPoints; ++k) {
        const Vector3 full = ScaleVector(delta_[k], 100.0f);
        drawn_[k] = AddVectors(base_[k], ScaleVector(full, ease));
    }
    for (int i = 0; i < kRings; ++i) {
        const Vector3* ring = &drawn_[i * kCorners];
        for (int j = 0; j < kCorners; ++j) {
            // Corner 8 is paired with corner 2. The difference runs through the ring's middle, so
            // it points outwards; it needs the whole ring already moved by the loop above.
            const Vector3 opposite = ring[(j + kCorners / 2) % kCorners];
            normals_[i * kCorners + j] = NormalizeVector(SubtractVectors(ring[j], opposite));
        }
    }
}

void KnotTube::draw() const {
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    // Only positions and normals come from arrays, whatever other arrays the caller left on.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    // Stride 0 means tightly packed, so Vector3 has to be exactly three floats.
    glVertexPointer(3, GL_FLOAT, 0, drawn_);
    glNormalPointer(GL_FLOAT, 0, normals_);
    glDrawElements(GL_QUADS, kQuadIndexCount, GL_UNSIGNED_INT, quadIndices_);
    glPopClientAttrib();
}

// quadIndices_ is left out because it is fixed once constructed.
void KnotTube::keepState(StateSnapshot& snapshot) {
    snapshot.keep(path_, kRings);
    snapshot.keep(crossX_, kCorners);
    snapshot.keep(crossY_, kCorners);
    snapshot.keep(drawn_, kPoints);
    snapshot.keep(base_, kPoints);
    snapshot.keep(delta_, kPoints);
    snapshot.keep(normals_, kPoints);
}
