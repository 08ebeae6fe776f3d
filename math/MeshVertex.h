// The interleaved vertex record of every object-style mesh, exactly OpenGL's GL_T2F_N3F_V3F
// layout: texture coordinate (bytes 0-7), normal (8-19), position (20-31). Arrays of it are
// drawn with glInterleavedArrays(GL_T2F_N3F_V3F, 32, array).
#pragma once

#include <cstddef>

#include "math/Vec2.h"
#include "math/Vec3.h"

struct MeshVertex {
    Vec2 texCoord;
    Vec3 normal;
    Vec3 position;
};

static_assert(sizeof(MeshVertex) == 32, "MeshVertex is the 32-byte T2F_N3F_V3F record");
static_assert(offsetof(MeshVertex, texCoord) == 0, "texture coordinate first");
static_assert(offsetof(MeshVertex, normal) == 8, "normal at byte 8");
static_assert(offsetof(MeshVertex, position) == 20, "position at byte 20");
