// Drawing an interleaved MeshVertex array as a run of equal-length triangle strips, the way
// the tube and decal effects draw theirs: glInterleavedArrays(GL_T2F_N3F_V3F), the arrays
// locked (glLockArraysEXT, when InitializeGraphics fetched it) around stripCount
// glDrawElements of stripLength indices each, strip k from indices + k x stripLength. The
// three client arrays stay enabled.
#pragma once

#include "toolkit/math/MeshVertex.h"

#include <cstdint>

void DrawLockedStrips(const MeshVertex* vertices, int32_t vertexCount, const uint32_t* indices,
                      uint32_t stripCount, uint32_t stripLength);
