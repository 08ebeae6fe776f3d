// A tentacle sliding out of a wall of scene 7's model along a spline: a tube whose radius
// shrinks from the thick end at the wall (ring 0) to a point at the tip. All rings start
// collapsed at the path's first point; each growth step moves every emerged ring on along the
// path, until the thick end reaches the path's start and the tube stops for good. Its
// RevealDecal burns in where the path leaves the wall.
//
// build and grow are CPU work; draw needs a current context and the compiled-vertex-array entry
// points, binds RefmapTexture and leaves texture generation, lighting and culling to the caller.
#pragma once

#include "models/generated/Mesh.h"
#include "effects/RevealDecal.h"
#include "math/Spline.h"
#include "math/Vec3.h"

#include <cstdint>
#include <memory>
#include <vector>

class StateSnapshot;

class GrowingTube : public Mesh {
public:
    // An empty mesh and an empty decal.
    GrowingTube();

    // Stores the values, clears finished, allocates ringCount x ringSize vertices, the strip
    // indices, the ring centres, parameters and offsets, and sets up the decal with (10, 10,
    // 1.4) on the given mesh and this path. Needs ringCount and ringSize of at least 2 and a
    // path of at least 2 points (else nothing is built and grow does nothing).
    void init(const Spline* path, float radius, uint32_t ringCount, uint32_t ringSize,
              const MeshVertex* meshVertices, int32_t meshVertexCount, const uint32_t* meshIndices,
              int32_t meshIndexCount);

    // Every ring a circle at the path's first point in the plane across the path, ring 0 of
    // radius `radius`, the last of radius 0; ring i at parameter -(ringCount - 1 - i) /
    // (ringCount - 1); ringSize - 1 strips along the tube, and their triangles for draw;
    // normals from the positions.
    void build() override;

    // One growth step. False, changing nothing, once finished. When ring 0's parameter has
    // passed 0 it is set to 0, the tip's to 1, and the tube is finished (this step still runs).
    // Every ring at a parameter of at least 0 moves to its point and its parameter grows by
    // speed; the rings whose new parameter is at least threshold are turned into the path's
    // frame; the tip ring collapses onto its centre; normals are recomputed.
    bool grow(float speed, float threshold);

    // The ringSize - 1 strips along the tube, as one triangle list, textured with
    // RefmapTexture; stretches of 25 ring pairs wholly outside the view are left out (the
    // frame is the same).
    void draw() const;

    bool finished() const { return finished_ != 0; }
    uint32_t ringCount() const { return ringCount_; }
    uint32_t ringSize() const { return ringSize_; }
    float ringParam(uint32_t ring) const { return ringParams_[ring]; }
    const Vec3& centre(uint32_t ring) const { return centres_[ring]; }
    const Vec3& offset(uint32_t ring, uint32_t j) const { return offsets_[ring * ringSize_ + j]; }
    const MeshVertex& vertex(uint32_t ring, uint32_t j) const {
        return vertices[ring * ringSize_ + j];
    }
    RevealDecal& decal() { return decal_; }
    const RevealDecal& decal() const { return decal_; }

    // Lists the ring centres and parameters, the vertices and whether the tube has finished
    // in snapshot (the decal stays as init built it).
    void keepState(StateSnapshot& snapshot);

private:
    static constexpr uint32_t kPairsPerChunk = 25;

    std::unique_ptr<Vec3[]> centres_;
    const Spline* path_ = nullptr;
    std::unique_ptr<float[]> ringParams_;
    std::unique_ptr<Vec3[]> offsets_;
    std::vector<uint32_t> triangles_;
    uint32_t ringCount_ = 0;
    uint32_t ringSize_ = 0;
    float radius_ = 0.0f;
    float stepAlong_ = 1.0f;
    float stepAround_ = 1.0f;
    uint8_t finished_ = 0;
    RevealDecal decal_;
};
