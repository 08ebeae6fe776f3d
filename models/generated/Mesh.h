// The base of the object-style meshes that are computed rather than loaded: an owned array of
// MeshVertex records (GL_T2F_N3F_V3F), an owned index array and their counts. The generated
// shapes (Ellipsoid, Grid) and the effect meshes derive from it and fill the arrays.
#pragma once

#include "math/MeshVertex.h"

#include <cstdint>

class Mesh {
public:
    // Both arrays null, both counts 0.
    Mesh();
    // Releases both arrays.
    virtual ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // (Re)computes the geometry.
    virtual void build() = 0;

    // For a mesh whose indices are triangles: adds each triangle's face vector
    // (P2 - P0) x (P1 - P0), unnormalised, to its three vertex normals, then makes every normal
    // unit length. The normals are not cleared first. Triangles with an index outside the
    // vertex array are skipped.
    void rebuildNormals();
    // rebuildNormals, then glInterleavedArrays(GL_T2F_N3F_V3F) and one glDrawElements of
    // GL_TRIANGLES over all indices. Leaves the three client arrays enabled.
    void drawWithNormals();

    MeshVertex* vertices;
    uint32_t* indices;
    int32_t indexCount;
    int32_t vertexCount;

protected:
    // Replaces both arrays by new ones of the given sizes (contents unset) and sets the
    // counts.
    void allocate(int32_t newVertexCount, int32_t newIndexCount);
};
