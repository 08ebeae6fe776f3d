// A long, thin, half-transparent textured tube swept along a spline, its rings scaled by a
// cosine wave whose phase advances along the tube and with the angle handed to each frame, so
// that bulges travel along it. The vertices are rewritten every frame, so they live in the
// driver's vertex-array-range memory when the driver offers it (VertexMemory).
//
// build and update are CPU work. draw needs a current context, the trigonometric tables and
// the compiled-vertex-array entry points of InitializeGraphics; it leaves depth writes on, the
// colour opaque white and the enable bits as they were (blending is turned on inside).
#pragma once

#include "effects/LockedStrips.h"
#include "models/generated/Mesh.h"
#include "resources/TextureRecord.h"
#include "math/Spline.h"
#include "math/Vec3.h"

#include <cstdint>
#include <memory>
#include <vector>

class VertexMemory;

class PulseTube : public Mesh {
public:
    // Stores the values; vertexCount = ringSize x ringCount, phaseStep = 3600 / ringCount x
    // waveCount (tenths of a degree from ring to ring), stepAround = aroundScale /
    // (ringSize - 1), stepAlong = alongScale / (ringCount - 1). Allocates nothing.
    PulseTube(uint32_t ringSize, uint32_t ringCount, float radius, int32_t waveCount,
              const Spline* path, float aroundScale, float alongScale);
    // Returns the vertex memory (driver memory with wglFreeMemoryNV), then the Mesh part
    // releases the indices.
    ~PulseTube() override;

    // The tube texture (GL_LINEAR). False, with the load-failure text naming fileName in
    // LastErrorText, when the picture cannot be loaded.
    bool loadTexture(const char* fileName);

    // Ring centres at evenly spaced spline parameters, ring offsets turned into each ring's
    // frame, texture coordinates, strip indices and their triangles, the positions of the wave
    // at phase 0 and the normals from them (computed once; the last ring's normals stay
    // (0, 0, 0)). Builds nothing when the path has fewer than 2 points or either ring count is
    // below 2.
    void build() override;

    // The positions for angle (whole degrees): ring i is scaled by 1 + 0.5 x cos of
    // (10 angle + i x phaseStep) tenths of a degree.
    void update(int angle);
    // update(angle), then one translucent pass of the ringCount - 1 strips as one triangle
    // list, depth writes off, colour (1, 1, 1, 0.5), blended with (GL_SRC_ALPHA,
    // GL_ONE_MINUS_SRC_ALPHA). Stretches of 20 ring pairs that lie wholly outside the view
    // are left out of the list (the frame is the same).
    void draw(int angle);

    uint32_t ringCount() const { return ringCount_; }
    uint32_t ringSize() const { return ringSize_; }
    int32_t waveCount() const { return waveCount_; }
    float phaseStep() const { return phaseStep_; }
    float radius() const { return radius_; }
    float stepAlong() const { return stepAlong_; }
    float stepAround() const { return stepAround_; }
    uint8_t storage() const { return storage_; }
    const Vec3& centre(uint32_t ring) const { return centres_[ring]; }
    const Vec3& offset(uint32_t ring, uint32_t j) const { return offsets_[ring * ringSize_ + j]; }
    const MeshVertex& vertex(uint32_t ring, uint32_t j) const {
        return vertices[ring * ringSize_ + j];
    }
    const TextureRecord& texture() const { return texture_; }

private:
    // Stretches of kPairsPerChunk ring pairs, each with a sphere that holds it at any pulse.
    struct Chunk {
        Vec3 centre;
        float radius;
    };
    static constexpr uint32_t kPairsPerChunk = 20;
    static constexpr float kMostPulse = 1.5f;

    void releaseGeometry();
    void boundChunks();

    std::unique_ptr<Vec3[]> centres_;
    std::unique_ptr<Vec3[]> offsets_;
    std::vector<uint32_t> triangles_;
    std::vector<Chunk> chunks_;
    std::vector<IndexRun> runs_;
    const Spline* path_;
    float radius_;
    uint32_t ringCount_;
    uint32_t ringSize_;
    float phaseStep_;
    int32_t waveCount_;
    float stepAlong_;
    float stepAround_;
    TextureRecord texture_;
    uint8_t storage_ = 255;
    std::unique_ptr<VertexMemory> memory_;
};
