/*
 * Orients the rings of a tube and computes their normals; calls to next must follow the path in
 * order, as each starts from the up and side vectors the last one left.
 */
#include "effects/TubeFrame.h"

namespace {

constexpr float kVertical = 0.994f;

} // namespace

Mat4 TubeFrame::next(const Vec3& direction, const Vec3& origin) {
    const Vec3 previous = side_;
    Vec3 tangent = normalized(direction);
    if (tangent.y < -kVertical || tangent.y > kVertical) {
        tangent.set(0.0f, tangent.y < 0.0f ? -1.0f : 1.0f, 0.0f);
        if (dot(side_, side_) == 0.0f) {
            side_.set(1.0f, 0.0f, 0.0f);
        }
    } else {
        side_ = normalized(cross(tangent, up_));
        // Negating both keeps side equal to tangent x up for later rings: a new side (-1, 0, 0)
        // against a previous (1, 0, 0) becomes (1, 0, 0).
        if (dot(side_, previous) < 0.0f) {
            up_.negate();
            side_.negate();
        }
    }
    const Vec3 binormal = normalized(cross(side_, tangent));
    Mat4 frame;
    frame.setFrame(side_, binormal, tangent, origin);
    return frame;
}

void TubeRingNormals(MeshVertex* vertices, uint32_t rings, uint32_t size) {
    for (uint32_t i = 0; i + 1 < rings; ++i) {
        MeshVertex* ring = vertices + i * size;
        for (uint32_t j = 0; j + 1 < size; ++j) {
            const Vec3& here = ring[j].position;
            ring[j].normal =
                normalized(cross(ring[j + 1].position - here, ring[size + j].position - here));
        }
        // The last vertex has no j + 1 neighbour within its ring.
        ring[size - 1].normal = ring[0].normal;
    }
}
