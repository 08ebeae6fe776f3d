// Vertex memory for classes that stream a vertex grid every frame: driver memory through
// GL_NV_vertex_array_range when the driver offers it (mode 0, or 1 with
// GL_NV_vertex_array_range2), otherwise an ordinary heap array (mode 255). Needs
// InitializeGraphics to have run (extension table and entry points).
#pragma once

#include <cstddef>
#include <cstdint>

#include "math/MeshVertex.h"

class VertexMemory {
public:
    static constexpr uint8_t kModeRange = 0;
    static constexpr uint8_t kModeRange2 = 1;
    static constexpr uint8_t kModeHeap = 255;

    // Takes memory for count vertices of 32 bytes. Driver memory that cannot be had falls
    // back to the heap.
    explicit VertexMemory(std::size_t count);
    // Driver memory goes back with wglFreeMemoryNV, heap memory with delete[].
    ~VertexMemory();
    VertexMemory(const VertexMemory&) = delete;
    VertexMemory& operator=(const VertexMemory&) = delete;

    MeshVertex* vertices() { return vertices_; }
    std::size_t count() const { return count_; }
    uint8_t mode() const { return mode_; }

private:
    MeshVertex* vertices_ = nullptr;
    std::size_t count_ = 0;
    uint8_t mode_ = kModeHeap;
};
