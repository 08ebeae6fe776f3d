/*
 * Slides a tapering tube along a spline and draws the stretches of it that can be seen. After
 * init, build lays out the vertices, strips and starting parameters; each grow then advances the
 * rings' path parameters, reads their centres from the spline and places the flat circles kept in
 * offsets_ around those centres. draw uses only the vertices and the triangle list that build
 * made, so build has to run between init and the first grow or draw.
 */
#include "effects/GrowingTube.h"

#include "toolkit/StateSnapshot.h"

#include "toolkit/SharedTextures.h"
#include "toolkit/ViewVolume.h"
#include "effects/LockedStrips.h"
#include "effects/TubeFrame.h"
#include "math/Angles.h"
#include "math/Mat4.h"

#include <GL/gl.h>

#include <algorithm>

namespace {

// Bound on the y part of the unit tangent. Beyond 0.994 the path is within about 6 degrees of
// vertical, where its cross product with the up vector is too short to give a steady side
// direction.
constexpr float kVertical = 0.994f;

} // namespace

GrowingTube::GrowingTube() = default;

// The path is kept as a plain pointer that build and grow read later, so it has to outlive those
// calls.
void GrowingTube::init(const Spline* path, float radius, uint32_t ringCount, uint32_t ringSize,
                       const MeshVertex* meshVertices, int32_t meshVertexCount,
                       const uint32_t* meshIndices, int32_t meshIndexCount) {
    path_ = path;
    radius_ = radius;
    ringCount_ = ringCount;
    ringSize_ = ringSize;
    finished_ = 0;
    stepAlong_ = 1.0f;
    stepAround_ = 1.0f;
    centres_.reset();
    ringParams_.reset();
    offsets_.reset();
    // build divides by ringCount - 1 and ringSize - 1, so a count of 1 would divide by zero. The
    // counts are zeroed to match the released arrays, which leaves keepState no ring elements to
    // list.
    if (path == nullptr || path->count() < 2 || ringCount < 2 || ringSize < 2) {
        allocate(0, 0);
        ringCount_ = 0;
        ringSize_ = 0;
        return;
    }
    // ringSize - 1 strips of 2 x ringCount indices.
    allocate(static_cast<int32_t>(ringCount * ringSize),
             static_cast<int32_t>((ringSize - 1) * ringCount * 2));
    centres_.reset(new Vec3[ringCount]);
    ringParams_.reset(new float[ringCount]);
    offsets_.reset(new Vec3[ringCount * ringSize]);
    decal_.init(10, 10, 1.4f, 1.0f, 0.01f, 0.001f, meshVertices, meshVertexCount, meshIndices,
                meshIndexCount, path);
}

void GrowingTube::build() {
    if (vertices == nullptr) {
        return;
    }
    const uint32_t rings = ringCount_;
    const uint32_t size = ringSize_;
    for (int32_t k = 0; k < vertexCount; ++k) {
        vertices[k].normal.setAll(0.0f);
    }

    // All rings start as concentric circles at the path's first point.
    const float dt = 1.0f / static_cast<float>(rings - 1);
    const Vec3 first = path_->evaluate(0.0f);
    for (uint32_t i = 0; i < rings; ++i) {
        centres_[i] = first;
    }
    Vec3 tangent = normalized(path_->evaluate(dt) - first);
    const Vec3 up(0.0f, 1.0f, 0.0f);
    Vec3 side(1.0f, 0.0f, 0.0f);
    Vec3 binormal;
    // Near the vertical the tangent is snapped to the exact y axis and the frame is built from the
    // x axis instead of from up.
    if (tangent.y < -kVertical || tangent.y > kVertical) {
        tangent.set(0.0f, tangent.y < 0.0f ? -1.0f : 1.0f, 0.0f);
        binormal = normalized(cross(side, tangent));
        side = normalized(cross(tangent, binormal));
    } else {
        side = normalized(cross(tangent, up));
        binormal = normalized(cross(side, tangent));
    }
    Mat4 start;
    start.setFrame(side, binormal, tangent, first);

    // Dividing by size - 1 makes the last vertex of a ring fall on the first: 13 vertices stand 30
    // degrees apart, from 0 to 360. The strips therefore close the tube without wrapping their
    // indices.
    const float step = 360.0f / static_cast<float>(size - 1);
    const float shrink = radius_ / static_cast<float>(rings - 1);
    float r = radius_;
    for (uint32_t i = 0; i < rings; ++i) {
        for (uint32_t j = 0; j < size; ++j) {
            const float a = static_cast<float>(j) * step;
            const Vec3 ring(waveSin(a, r, 0.0f), waveCos(a, r, 0.0f), 0.0f);
            // The untransformed circle is kept so that grow can place the ring afresh at each
            // step.
            offsets_[i * size + j] = ring;
            Vec3& position = vertices[i * size + j].position;
            position = ring;
            start.transformPoint(position);
        }
        // A radius of 2 over 5 rings gives 2, 1.5, 1, 0.5 and 0.
        r -= shrink;
    }

    for (uint32_t i = 0; i < rings; ++i) {
        // With 5 rings the parameters are -1, -0.75, -0.5, -0.25 and 0: the tip stands at the
        // path's start, while ring 0 has a whole path length to wait.
        ringParams_[i] = -dt * static_cast<float>(rings - 1 - i);
    }
    for (uint32_t i = 0; i < rings; ++i) {
        for (uint32_t j = 0; j < size; ++j) {
            vertices[i * size + j].texCoord.set(static_cast<float>(i + 1) * stepAlong_,
                                                static_cast<float>(j) * stepAround_);
        }
    }
    uint32_t next = 0;
    for (uint32_t i = 0; i + 1 < size; ++i) {
        for (uint32_t j = 0; j < rings; ++j) {
            // Each strip joins two neighbouring columns of vertices along all the rings; with
            // ringSize 4 the first one runs 1, 0, 5, 4, 9, 8 and so on.
            indices[next++] = i + j * size + 1;
            indices[next++] = i + j * size;
        }
    }
    triangles_ = StripTriangles(indices, size - 1, 2 * rings);
    TubeRingNormals(vertices, rings, size);
}

bool GrowingTube::grow(float speed, float threshold) {
    if (finished_ != 0 || vertices == nullptr) {
        return false;
    }
    const uint32_t rings = ringCount_;
    const uint32_t size = ringSize_;
    // The tip's parameter runs 1 ahead of ring 0's, so when ring 0 stands at 0.01 the tip is at
    // 1.01. Setting both before the loop below keeps the tip from being evaluated past the end of
    // the path.
    if (ringParams_[0] > 0.0f) {
        ringParams_[0] = 0.0f;
        ringParams_[rings - 1] = 1.0f;
        finished_ = 1;
    }
    for (uint32_t i = 0; i < rings; ++i) {
        // Rings still below 0 stay at the path's first point, but their parameters advance too,
        // which is what brings them out later. The centre comes from the parameter before the
        // advance.
        if (ringParams_[i] >= 0.0f) {
            centres_[i] = path_->evaluate(ringParams_[i]);
        }
        ringParams_[i] += speed;
    }
    TubeFrame frames(Vec3(1.0f, 0.0f, 0.0f));
    // The direction of a ring is taken towards the next centre, so all centres must be updated
    // first and the last ring is left out.
    for (uint32_t i = 0; i + 1 < rings; ++i) {
        if (ringParams_[i] < threshold) {
            continue;
        }
        const Mat4 frame = frames.next(centres_[i + 1] - centres_[i], centres_[i]);
        for (uint32_t j = 0; j < size; ++j) {
            Vec3& position = vertices[i * size + j].position;
            // transformPoint works in place, so each step starts again from the flat circle;
            // otherwise the transforms would pile up.
            position = offsets_[i * size + j];
            frame.transformPoint(position);
        }
    }
    for (uint32_t j = 0; j < size; ++j) {
        vertices[(rings - 1) * size + j].position = centres_[rings - 1];
    }
    TubeRingNormals(vertices, rings, size);
    return true;
}

void GrowingTube::draw() const {
    if (vertices == nullptr) {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, RefmapTexture.name);
    // The triangles run strip by strip round the tube, each strip along all the rings (two
    // triangles per ring pair). Stretches of kPairsPerChunk ring pairs wholly outside the view
    // are left out of every strip.
    const ViewVolume view = ViewVolume::current();
    const uint32_t rings = ringCount_;
    const uint32_t size = ringSize_;
    std::vector<bool> seen;
    for (uint32_t first = 0; first + 1 < rings; first += kPairsPerChunk) {
        // Neighbouring stretches share their boundary ring: 60 rings give 0 to 25, 25 to 50 and 50
        // to 59.
        const uint32_t last = std::min(first + kPairsPerChunk, rings - 1);
        Vec3 low = vertices[first * size].position;
        Vec3 high = low;
        for (uint32_t k = first * size; k < (last + 1) * size; ++k) {
            const Vec3& p = vertices[k].position;
            low.set(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
            high.set(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
        }
        // The sphere is centred on the bounding box and reaches the farthest vertex, so it also
        // encloses every triangle between those vertices.
        const Vec3 middle = (low + high) * 0.5f;
        float radius = 0.0f;
        for (uint32_t k = first * size; k < (last + 1) * size; ++k) {
            radius = std::max(radius, (vertices[k].position - middle).length());
        }
        seen.push_back(!view.outside(middle, radius));
    }
    // Must match the layout of triangles_: a strip of 2 x rings indices gives 2 x rings - 2
    // triangles. With 60 rings that is 354 indices, and the third stretch covers 300 to 353.
    const uint32_t perStrip = (2 * rings - 2) * 3;
    std::vector<IndexRun> runs;
    for (uint32_t strip = 0; strip + 1 < size; ++strip) {
        for (std::size_t c = 0; c < seen.size(); ++c) {
            if (seen[c]) {
                const uint32_t first = static_cast<uint32_t>(c) * kPairsPerChunk;
                const uint32_t pairs = std::min(kPairsPerChunk, rings - 1 - first);
                AddIndexRun(runs, strip * perStrip + first * 6, pairs * 6);
            }
        }
    }
    DrawLockedTriangleRuns(vertices, vertexCount, triangles_, runs);
}

// offsets_ and the index lists are left out because grow and draw do not change them.
void GrowingTube::keepState(StateSnapshot& snapshot) {
    snapshot.keep(centres_.get(), ringCount_);
    snapshot.keep(ringParams_.get(), ringCount_);
    snapshot.keep(vertices, vertexCount > 0 ? static_cast<std::size_t>(vertexCount) : 0);
    snapshot.keep(finished_);
}
