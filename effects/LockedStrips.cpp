/*
 * Turns triangle strips into one index list and draws that list, whole or in selected runs, from
 * interleaved vertices. StripTriangles makes the list, AddIndexRun collects the ranges wanted from
 * it, and the two draw functions set the arrays, lock them, draw and unlock. Empty input returns
 * before any GL state is touched.
 */
#include "effects/LockedStrips.h"

#include "toolkit/GraphicsSetup.h"

#include <GL/gl.h>

#include <cstddef>

std::vector<uint32_t> StripTriangles(const uint32_t* indices, uint32_t stripCount,
                                     uint32_t stripLength) {
    std::vector<uint32_t> triangles;
    // The length test also keeps stripLength - 2 below from wrapping.
    if (indices == nullptr || stripLength < 3) {
        return triangles;
    }
    triangles.reserve(static_cast<std::size_t>(stripCount) * (stripLength - 2) * 3);
    for (uint32_t k = 0; k < stripCount; ++k) {
        const uint32_t* strip = indices + static_cast<std::size_t>(stripLength) * k;
        for (uint32_t t = 0; t + 2 < stripLength; ++t) {
            // Swapping the first two corners of odd triangles keeps the winding: strip a, b, c, d
            // gives a, b, c and then c, b, d.
            const uint32_t odd = t & 1u;
            triangles.push_back(strip[t + odd]);
            triangles.push_back(strip[t + 1 - odd]);
            triangles.push_back(strip[t + 2]);
        }
    }
    return triangles;
}

void DrawLockedTriangles(const MeshVertex* vertices, int32_t vertexCount,
                         const std::vector<uint32_t>& triangles) {
    if (triangles.empty()) {
        return;
    }
    glInterleavedArrays(GL_T2F_N3F_V3F, 32, vertices);
    // Locking is optional and the draw is the same without it. The indices must stay below
    // vertexCount, the end of the locked range.
    if (glLockArraysEXT != nullptr) {
        glLockArraysEXT(0, vertexCount);
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(triangles.size()), GL_UNSIGNED_INT,
                   triangles.data());
    if (glUnlockArraysEXT != nullptr) {
        glUnlockArraysEXT();
    }
}

void AddIndexRun(std::vector<IndexRun>& runs, uint32_t first, uint32_t count) {
    if (count == 0) {
        return;
    }
    // Only the last run is compared, so ranges merge when added in ascending order: 0 to 6
    // followed by 6 to 9 becomes one run of 9 indices.
    if (!runs.empty() && runs.back().first + runs.back().count == first) {
        runs.back().count += count;
    } else {
        runs.push_back({first, count});
    }
}

void DrawLockedTriangleRuns(const MeshVertex* vertices, int32_t vertexCount,
                            const std::vector<uint32_t>& triangles,
                            const std::vector<IndexRun>& runs) {
    if (triangles.empty() || runs.empty()) {
        return;
    }
    glInterleavedArrays(GL_T2F_N3F_V3F, 32, vertices);
    if (glLockArraysEXT != nullptr) {
        glLockArraysEXT(0, vertexCount);
    }
    for (const IndexRun& run : runs) {
        // A run reaching past the end of the list is skipped whole, not shortened. Each run starts
        // its own triangles, so first and count must be multiples of 3.
        if (run.first + run.count <= triangles.size()) {
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count), GL_UNSIGNED_INT,
                           triangles.data() + run.first);
        }
    }
    if (glUnlockArraysEXT != nullptr) {
        glUnlockArraysEXT();
    }
}
