/*
 * Builds a tube of vertex rings around a spline and makes its radius pulse in waves along its
 * length. build does the costly work once: ring centres, offsets turned into each ring's frame,
 * texture coordinates, triangles, normals and a bounding sphere for each stretch. After that
 * update only rescales the stored offsets about their centres, and draw runs update and then draws
 * the stretches in view. Phases count in tenths of a degree, and both methods return at once while
 * vertices is null.
 */
#include "effects/PulseTube.h"

#include "resources/JpegTexture.h"
#include "toolkit/GraphicsSetup.h"
#include "toolkit/ShowContext.h"
#include "toolkit/VertexMemory.h"
#include "toolkit/ViewVolume.h"
#include "effects/LockedStrips.h"
#include "effects/TubeFrame.h"
#include "math/Angles.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTableSize = 3600.0f;
// Radians in a tenth of a degree: 900 tenths give about 1.5708, a quarter turn.
constexpr float kDegreesPerTenth = 0.1f * 0.017453292519943295f;
constexpr GLenum kVertexArrayRange = 0x851D;
constexpr GLenum kVertexArrayRangeWithoutFlush = 0x8533;

// A phase in tenths of a degree brought into 0 .. 3599.
float wrapPhase(float phase) {
    // fmod keeps the sign of its argument, so -50 stays -50 and needs a full turn added to become
    // 3550.
    phase = std::fmod(phase, kTableSize);
    return phase < 0.0f ? phase + kTableSize : phase;
}

uint32_t tableIndex(float phase) {
    // Rounding down comes before wrapping, so -0.3 becomes -1 and then 3599; an index past the
    // table falls back to entry 0.
    const uint32_t index = static_cast<uint32_t>(wrapPhase(std::floor(phase)));
    return index < kTrigTableSize ? index : 0;
}

} // namespace

// Only records sizes and steps; build allocates the geometry. The phase step is in tenths of a
// degree per ring: 100 rings and 5 waves give 180, or 18 degrees.
PulseTube::PulseTube(uint32_t ringSize, uint32_t ringCount, float radius, int32_t waveCount,
                     const Spline* path, float aroundScale, float alongScale)
    : path_(path), radius_(radius), ringCount_(ringCount), ringSize_(ringSize),
      phaseStep_(3600.0f / static_cast<float>(ringCount) * static_cast<float>(waveCount)),
      waveCount_(waveCount),
      stepAlong_(ringCount > 1 ? alongScale / static_cast<float>(ringCount - 1) : 0.0f),
      stepAround_(ringSize > 1 ? aroundScale / static_cast<float>(ringSize - 1) : 0.0f) {
    vertexCount = static_cast<int32_t>(ringSize * ringCount);
}

PulseTube::~PulseTube() {
    releaseGeometry();
}

// Can run repeatedly, since deleting a null pointer does nothing: build calls it before each
// rebuild and the destructor at the end.
void PulseTube::releaseGeometry() {
    // The vertices belong to the vertex memory, not to the Mesh part.
    vertices = nullptr;
    memory_.reset();
    storage_ = VertexMemory::kModeHeap;
    delete[] indices;
    indices = nullptr;
    indexCount = 0;
    centres_.reset();
    offsets_.reset();
    triangles_.clear();
    chunks_.clear();
}

bool PulseTube::loadTexture(const char* fileName) {
    if (!loadJpegTexture(fileName, texture_.name, GL_LINEAR, GL_LINEAR, GL_TEXTURE_2D,
                         GL_TEXTURE_2D)) {
        LastErrorText = jpegLoadFailureText(fileName);
        return false;
    }
    return true;
}

void PulseTube::build() {
    releaseGeometry();
    // The steps below divide by rings - 1 and size - 1, so both counts must be at least 2. A
    // refused build leaves no geometry behind.
    if (path_ == nullptr || path_->count() < 2 || ringCount_ < 2 || ringSize_ < 2) {
        vertexCount = 0;
        return;
    }
    const uint32_t rings = ringCount_;
    const uint32_t size = ringSize_;
    const uint32_t count = rings * size;
    vertexCount = static_cast<int32_t>(count);
    centres_.reset(new Vec3[rings]);
    offsets_.reset(new Vec3[count]);
    indexCount = static_cast<int32_t>((rings - 1) * size * 2);
    memory_.reset(new VertexMemory(count));
    vertices = memory_->vertices();
    storage_ = memory_->mode();
    indices = new uint32_t[static_cast<std::size_t>(indexCount)];

    for (uint32_t k = 0; k < count; ++k) {
        vertices[k].normal.setAll(0.0f);
    }

    // Ring centres and the ring offsets turned into each ring's frame.
    float t = 0.0f;
    const float dt = 1.0f / static_cast<float>(rings - 1);
    for (uint32_t i = 0; i < rings; ++i) {
        centres_[i] = path_->evaluate(t);
        t += dt;
    }
    // Dividing by size - 1 puts the last vertex at 360 degrees, on top of the first, so the
    // texture can end there with its own coordinate. With 13 vertices the step is 30 degrees.
    const float around = 360.0f / static_cast<float>(size - 1);
    TubeFrame frames(Vec3(0.0f, 0.0f, 0.0f));
    Mat4 frame;
    for (uint32_t i = 0; i < rings; ++i) {
        // The last ring has no following centre to point at and keeps the frame of the ring before
        // it.
        if (i + 1 < rings) {
            frame = frames.next(centres_[i + 1] - centres_[i], centres_[i]);
        }
        for (uint32_t j = 0; j < size; ++j) {
            const float a = static_cast<float>(j) * around;
            const Vec3 ring(waveSin(a, radius_, 0.0f), waveCos(a, radius_, 0.0f), 0.0f);
            // Kept without the centre, so that update can scale the ring about its centre without
            // working out frames again.
            offsets_[i * size + j] = transformDirection(frame, ring);
        }
    }

    // Texture coordinates.
    float s = 0.0f;
    for (uint32_t i = 0; i < rings; ++i) {
        // Advanced before use, so ring 0 gets stepAlong_ and not 0, while u starts from 0 on every
        // ring.
        s += stepAlong_;
        float u = 0.0f;
        for (uint32_t j = 0; j < size; ++j) {
            vertices[i * size + j].texCoord.set(s, u);
            u += stepAround_;
        }
    }

    // One strip per pair of rings.
    uint32_t next = 0;
    for (uint32_t i = 0; i + 1 < rings; ++i) {
        for (uint32_t j = 0; j < size; ++j) {
            // Alternates between the next ring and this one: with 4 vertices per ring the first
            // strip is 4, 0, 5, 1, 6, 2, 7, 3.
            indices[next++] = i * size + j + size;
            indices[next++] = i * size + j;
        }
    }
    triangles_ = StripTriangles(indices, rings - 1, 2 * size);
    // Needs centres_ and offsets_ complete, but not the vertex positions.
    boundChunks();

    // The wave at phase 0, and the normals from it.
    float p = 0.0f;
    const float step = wrapPhase(phaseStep_);
    for (uint32_t i = 0; i < rings; ++i) {
        const float k = wrapPhase(std::floor(p));
        p = wrapPhase(p + step);
        // The swing here is 0.4, against 0.5 in update. These positions last until the first
        // update; the normals taken from them stay, because update writes positions only.
        const float factor = 0.4f * std::cos(k * kDegreesPerTenth);
        for (uint32_t j = 0; j < size; ++j) {
            const Vec3& o = offsets_[i * size + j];
            vertices[i * size + j].position = centres_[i] + o + o * factor;
        }
    }
    TubeRingNormals(vertices, rings, size);
}

// The spheres hold for every phase, since the centres never move and the pulse is capped, so one
// pass per build is enough. A larger swing in update would need a larger kMostPulse.
void PulseTube::boundChunks() {
    chunks_.clear();
    float reach = 0.0f;
    for (uint32_t k = 0; k < ringCount_ * ringSize_; ++k) {
        reach = std::max(reach, offsets_[k].length());
    }
    // A ring's pulse scales its offsets by 1 + 0.5 cos, at most 1.5.
    reach *= kMostPulse;
    for (uint32_t first = 0; first + 1 < ringCount_; first += kPairsPerChunk) {
        // A stretch of n pairs touches n + 1 rings, so neighbouring stretches share the ring at
        // last.
        const uint32_t last = std::min(first + kPairsPerChunk, ringCount_ - 1);
        Vec3 low = centres_[first];
        Vec3 high = centres_[first];
        for (uint32_t i = first; i <= last; ++i) {
            const Vec3& c = centres_[i];
            low.set(std::min(low.x, c.x), std::min(low.y, c.y), std::min(low.z, c.z));
            high.set(std::max(high.x, c.x), std::max(high.y, c.y), std::max(high.z, c.z));
        }
        const Vec3 middle = (low + high) * 0.5f;
        float radius = 0.0f;
        for (uint32_t i = first; i <= last; ++i) {
            radius = std::max(radius, (centres_[i] - middle).length());
        }
        // A vertex is no further from middle than its centre's distance plus its pulsed offset:
        // centres within 2 and a longest offset of 1 give 2 + 1.5 = 3.5.
        chunks_.push_back({middle, radius + reach});
    }
}

void PulseTube::update(int angle) {
    if (vertices == nullptr) {
        return;
    }
    const float base = static_cast<float>(angle) * 10.0f;
    const float step = wrapPhase(phaseStep_);
    // Ring i reads phase base + i x step: angle 30 and step 180 give 300, 480 and 660 for the
    // first three rings.
    float q = step;
    for (uint32_t i = 0; i < ringCount_; ++i) {
        const uint32_t index = i == 0 ? tableIndex(base) : tableIndex(base + q);
        if (i > 0) {
            q = wrapPhase(q + step);
        }
        const float factor = 1.0f + 0.5f * static_cast<float>(CosineTable[index]);
        const Vec3& centre = centres_[i];
        MeshVertex* ring = vertices + i * ringSize_;
        const Vec3* offsets = &offsets_[i * ringSize_];
        for (uint32_t j = 0; j < ringSize_; ++j) {
            ring[j].position = centre + offsets[j] * factor;
        }
    }
}

void PulseTube::draw(int angle) {
    if (vertices == nullptr) {
        return;
    }
    update(angle);
    // Saves the enable flags only. Depth mask and colour are set again by hand at the end, while
    // the blend function and texture binding stay as set here.
    glPushAttrib(GL_ENABLE_BIT);
    glBindTexture(GL_TEXTURE_2D, texture_.name);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
    // Drivers without vertex-array-range memory know no such client state.
    const GLenum range =
        storage_ == VertexMemory::kModeRange ? kVertexArrayRange : kVertexArrayRangeWithoutFlush;
    // glPushAttrib does not cover client state, so the same range state has to be switched off
    // after drawing.
    if (storage_ != VertexMemory::kModeHeap) {
        glEnableClientState(range);
    }
    // Stretches of the tube wholly outside the view are left out.
    const ViewVolume view = ViewVolume::current();
    // Must match the layout from StripTriangles, strip after strip: 13 vertices per ring give 24
    // triangles, or 72 indices, per pair of rings.
    const uint32_t perPair = (2 * ringSize_ - 2) * 3;
    runs_.clear();
    for (std::size_t c = 0; c < chunks_.size(); ++c) {
        if (!view.outside(chunks_[c].centre, chunks_[c].radius)) {
            const uint32_t first = static_cast<uint32_t>(c) * kPairsPerChunk;
            // The last stretch may hold fewer pairs than kPairsPerChunk, so its run stops at the
            // final pair.
            const uint32_t pairs = std::min(kPairsPerChunk, ringCount_ - 1 - first);
            AddIndexRun(runs_, first * perPair, pairs * perPair);
        }
    }
    DrawLockedTriangleRuns(vertices, vertexCount, triangles_, runs_);
    glPopAttrib();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    if (storage_ != VertexMemory::kModeHeap) {
        glDisableClientState(range);
    }
    glDepthMask(GL_TRUE);
}
