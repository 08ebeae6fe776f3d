// The frame a tube's rings are turned into as the tube follows its path: side, binormal and
// tangent columns, the side vector carried from one ring to the next so that the rings do not
// twist. A tangent within 6 degrees of vertical is snapped to (0, +-1, 0) and keeps the side
// vector of the ring before (or (1, 0, 0) when there was none); otherwise side = tangent x up,
// and when that points against the previous side both up and side are turned round.
#pragma once

#include "math/Mat4.h"
#include "math/MeshVertex.h"
#include "math/Vec3.h"

#include <cstdint>

class TubeFrame {
public:
    // up starts at (0, 1, 0); side is the previous side vector of the first ring ((0, 0, 0)
    // for none: the first ring is then never turned round).
    explicit TubeFrame(const Vec3& side) : side_(side) {}

    // The frame (side, binormal, tangent) at origin for the ring whose path runs along
    // direction.
    Mat4 next(const Vec3& direction, const Vec3& origin);

    const Vec3& side() const { return side_; }

private:
    Vec3 up_{0.0f, 1.0f, 0.0f};
    Vec3 side_;
};

// The normals of a tube of rings x size vertices, ring after ring: vertex j of ring i (but the
// last ring) gets the unit normal of (P(i, j+1) - P(i, j)) x (P(i+1, j) - P(i, j)), the last
// vertex of a ring the normal of its first. The last ring's normals are left alone.
void TubeRingNormals(MeshVertex* vertices, uint32_t rings, uint32_t size);
