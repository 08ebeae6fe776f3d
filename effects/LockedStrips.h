// Drawing an interleaved MeshVertex array that is laid out as a run of equal-length triangle
// strips, the way the tube and decal effects lay out theirs, in one draw: the strips are turned
// once into a triangle list (StripTriangles) and drawn with glInterleavedArrays(GL_T2F_N3F_V3F)
// and the arrays locked (glLockArraysEXT, when InitializeGraphics fetched it) around a single
// glDrawElements of GL_TRIANGLES. One draw instead of one per strip spares the renderer a
// vertex upload and set-up per strip; the triangles, their order and their corners' order are
// the ones the strips stand for, so the pixels are the same. The three client arrays stay
// enabled.
#pragma once

#include "math/MeshVertex.h"

#include <cstdint>
#include <vector>

// The triangles of stripCount strips of stripLength indices each (strip k from
// indices + k x stripLength), strip after strip, in the strip's own order: triangle t of a strip
// takes its indices t, t + 1, t + 2 when t is even and t + 1, t, t + 2 when t is odd, which keeps
// every triangle's facing. Strips shorter than 3 indices add nothing.
std::vector<uint32_t> StripTriangles(const uint32_t* indices, uint32_t stripCount,
                                     uint32_t stripLength);

// One glDrawElements of GL_TRIANGLES over all of triangles; nothing when it is empty.
void DrawLockedTriangles(const MeshVertex* vertices, int32_t vertexCount,
                         const std::vector<uint32_t>& triangles);

// A run of consecutive indices of a triangle list: the first index and how many.
struct IndexRun {
    uint32_t first;
    uint32_t count;
};

// Appends [first, first + count) to runs, as part of the last run when it starts where that
// one ends; empty ranges add nothing.
void AddIndexRun(std::vector<IndexRun>& runs, uint32_t first, uint32_t count);

// The runs of triangles in order, with the arrays set and locked once: one glDrawElements of
// GL_TRIANGLES per run. Drawing the runs that can be seen and leaving out triangles wholly
// outside the view gives the pixels of drawing all of triangles.
void DrawLockedTriangleRuns(const MeshVertex* vertices, int32_t vertexCount,
                            const std::vector<uint32_t>& triangles,
                            const std::vector<IndexRun>& runs);
