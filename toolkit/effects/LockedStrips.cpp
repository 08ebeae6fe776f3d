/*
 * Draws equal-length triangle strips out of one index array, with the vertex arrays locked
 * meanwhile.
 */
#include "toolkit/effects/LockedStrips.h"

#include "toolkit/GraphicsSetup.h"

#include <GL/gl.h>

#include <cstddef>

void DrawLockedStrips(const MeshVertex* vertices, int32_t vertexCount, const uint32_t* indices,
                      uint32_t stripCount, uint32_t stripLength) {
    // The stride of 32 bytes is eight floats: two texture, three normal and three position.
    glInterleavedArrays(GL_T2F_N3F_V3F, 32, vertices);
    if (glLockArraysEXT != nullptr) {
        // Indices must stay below vertexCount, the range locked here.
        glLockArraysEXT(0, vertexCount);
    }
    for (uint32_t k = 0; k < stripCount; ++k) {
        glDrawElements(GL_TRIANGLE_STRIP, static_cast<GLsizei>(stripLength), GL_UNSIGNED_INT,
                       indices + static_cast<std::size_t>(stripLength) * k);
    }
    if (glUnlockArraysEXT != nullptr) {
        glUnlockArraysEXT();
    }
}
