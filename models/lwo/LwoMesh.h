// Layer 0 of a LightWave object turned into an interleaved, textured triangle mesh
// (MeshVertex, GL_T2F_N3F_V3F) that stays drawable after the object is gone. The mesh is made
// for objects of one layer and one surface: it has one part per surface the object read (at
// least one), and only the first part is filled, from layer 0.
#pragma once

#include "resources/TextureRecord.h"
#include "math/MeshVertex.h"

#include <cstdint>
#include <memory>
#include <vector>

class LwoObject;

struct LwoMeshPart {
    // Made by build when the layer has a vertex map; its pixels then hold a NUL-terminated copy
    // of the file name of the layer's first clip (null when the layer has no clip), so that the
    // owner sees which picture the UV map was made for. The owner loads the texture name itself
    // and may replace the pixels. Released with the part.
    std::unique_ptr<TextureRecord> texture;
    // One per point of the layer: position, normal, and the texture coordinate of the first
    // vertex map's entry for that point ((0, 0) for a point the map does not name).
    std::vector<MeshVertex> vertices;
    // Three per polygon of at least three corners: its first three point indices (the object's
    // triangle list).
    std::vector<uint32_t> indices;

    int32_t vertexCount() const { return static_cast<int32_t>(vertices.size()); }
    int32_t indexCount() const { return static_cast<int32_t>(indices.size()); }
};

class LwoMesh {
public:
    // No parts.
    LwoMesh() = default;
    LwoMesh(const LwoMesh&) = delete;
    LwoMesh& operator=(const LwoMesh&) = delete;

    // Replaces the parts by max(1, surfaceTotal) parts and fills the first from layer 0 of the
    // object (an object without layers leaves it empty). Always true.
    bool build(const LwoObject& object);
    // For each non-empty part, last first: glInterleavedArrays(GL_T2F_N3F_V3F), then one
    // glDrawElements of GL_TRIANGLES between glLockArraysEXT and glUnlockArraysEXT. Texture,
    // colour, lighting and culling are the caller's; the three client arrays stay enabled.
    void draw() const;

    int32_t partCount() const { return static_cast<int32_t>(parts.size()); }

    std::vector<LwoMeshPart> parts;
};
