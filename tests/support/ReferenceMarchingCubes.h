// A plain marching-cubes pass over a metaball grid, written the textbook way, for checking the
// effect's own pass and for comparing their speed: the field at every grid point through
// fieldValue, then per cube its index, its own edge vertices (interpolated from each edge's
// first corner to its second) and normals, and its triangles in table order. Nothing is
// shared between cubes and the output is not limited.
#pragma once

#include "effects/Metaballs.h"

#include <vector>

struct ReferenceSurface {
    std::vector<float> values;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
};

// The field of the blob's current sources at every grid point of the blob (built).
void ReferenceSampleField(const Metaballs& blob, ReferenceSurface& out);
// Marching cubes over out.values on the blob's grid into out.positions / out.normals.
void ReferenceMarch(const Metaballs& blob, ReferenceSurface& out);
