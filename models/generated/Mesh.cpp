/*
 * Owns the vertex and index arrays of the computed meshes and offers smooth normals and drawing
 * for those whose indices form a triangle list. Derived classes size the arrays through allocate
 * and then fill them; the destructor frees them.
 */
#include "models/generated/Mesh.h"

#include <GL/gl.h>

Mesh::Mesh() : vertices(nullptr), indices(nullptr), indexCount(0), vertexCount(0) {}

Mesh::~Mesh() {
    delete[] vertices;
    delete[] indices;
}

void Mesh::allocate(int32_t newVertexCount, int32_t newIndexCount) {
    delete[] vertices;
    delete[] indices;
    // Cleared before the new allocations, so that if one throws, the destructor does not free the
    // old arrays again.
    vertices = nullptr;
    indices = nullptr;
    vertexCount = newVertexCount > 0 ? newVertexCount : 0;
    indexCount = newIndexCount > 0 ? newIndexCount : 0;
    if (vertexCount > 0) {
        vertices = new MeshVertex[static_cast<std::size_t>(vertexCount)];
    }
    if (indexCount > 0) {
        indices = new uint32_t[static_cast<std::size_t>(indexCount)];
    }
}

void Mesh::rebuildNormals() {
    if (vertices == nullptr || indices == nullptr) {
        return;
    }
    const uint32_t limit = static_cast<uint32_t>(vertexCount);
    // One or two indices left over after the last full triangle are ignored.
    for (int32_t t = 0; t + 2 < indexCount; t += 3) {
        uint32_t i0 = indices[t];
        uint32_t i1 = indices[t + 1];
        uint32_t i2 = indices[t + 2];
        if (i0 >= limit || i1 >= limit || i2 >= limit) {
            continue;
        }
        Vec3 e1 = vertices[i1].position - vertices[i0].position;
        Vec3 e2 = vertices[i2].position - vertices[i0].position;
        // The vector's length grows with the triangle's area, so larger faces weigh more in the
        // sum. For (0,0,0), (1,0,0), (1,0,1) it is (0,1,0).
        Vec3 n = cross(e2, e1);
        vertices[i0].normal += n;
        vertices[i1].normal += n;
        vertices[i2].normal += n;
    }
    for (int32_t i = 0; i < vertexCount; ++i) {
        vertices[i].normal.normalize();
    }
}

void Mesh::drawWithNormals() {
    rebuildNormals();
    if (vertices == nullptr || indices == nullptr) {
        return;
    }
    glInterleavedArrays(GL_T2F_N3F_V3F, 32, vertices);
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, indices);
}
