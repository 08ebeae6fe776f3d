/*
 * Picks driver or heap memory once in the constructor and records the choice in mode_, which the
 * destructor reads to release the block the matching way.
 */
#include "toolkit/VertexMemory.h"

#include <new>

#include "toolkit/ExtensionTable.h"
#include "toolkit/GraphicsSetup.h"

VertexMemory::VertexMemory(std::size_t count) : count_(count) {
    const std::size_t bytes = count * sizeof(MeshVertex);
    // GLsizei is a signed 32-bit type, so at 32 bytes a vertex more than 67108863 vertices go to
    // the heap.
    if (HasExtension("GL_NV_vertex_array_range") && wglAllocateMemoryNV != nullptr &&
        glVertexArrayRangeNV != nullptr && bytes <= 0x7fffffffu) {
        void* memory = wglAllocateMemoryNV(static_cast<GLsizei>(bytes), 0.2f, 0.2f, 0.5f);
        if (memory != nullptr) {
            glVertexArrayRangeNV(static_cast<GLsizei>(bytes), memory);
            vertices_ = static_cast<MeshVertex*>(memory);
            mode_ = HasExtension("GL_NV_vertex_array_range2") ? kModeRange2 : kModeRange;
            return;
        }
    }
    vertices_ = new MeshVertex[count];
    mode_ = kModeHeap;
}

VertexMemory::~VertexMemory() {
    if (mode_ == kModeHeap) {
        delete[] vertices_;
    } else if (wglFreeMemoryNV != nullptr) {
        wglFreeMemoryNV(vertices_);
    }
}
