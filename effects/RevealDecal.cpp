/*
 * Lays a flat textured disc on a mesh where the first segment of a path meets it. init sizes the
 * arrays, place searches the mesh for that point and its normal, and build sets out rings and
 * strips in the plane found, so they have to run in that order. The texture is one object shared
 * by the decals, loaded and advanced apart from them.
 */
#include "effects/RevealDecal.h"

#include "effects/LockedStrips.h"
#include "math/Angles.h"
#include "math/Mat4.h"

#include <GL/gl.h>

#include <cmath>

namespace {

RevealTexture revealTexture;

} // namespace

RevealTexture& SharedRevealTexture() {
    return revealTexture;
}

bool loadRevealTexture(const char* timerFile, const char* imageFile) {
    return revealTexture.load(timerFile, imageFile);
}

void advanceReveal(bool finished, float speed) {
    if (finished) {
        return;
    }
    revealTexture.upload(revealTexture.advance(speed));
}

RevealDecal::RevealDecal() = default;

void RevealDecal::init(uint32_t ringCount, uint32_t aroundCount, float outerRadius, float, float,
                       float, const MeshVertex* meshVertices, int32_t meshVertexCount,
                       const uint32_t* meshIndices, int32_t meshIndexCount, const Spline* path) {
    rings = ringCount;
    around = aroundCount;
    radius = outerRadius;
    // build divides by rings - 1 and around - 1, so smaller counts get no geometry.
    if (rings < 2 || around < 2) {
        allocate(0, 0);
        return;
    }
    // One strip of 2 x rings indices fills each gap between columns: 3 rings of 5 need 15 vertices
    // and 24 indices.
    allocate(static_cast<int32_t>(rings * around), static_cast<int32_t>(2 * rings * (around - 1)));
    if (path != nullptr) {
        place(meshVertices, meshVertexCount, meshIndices, meshIndexCount, *path);
    }
    build();
}

void RevealDecal::place(const MeshVertex* meshVertices, int32_t meshVertexCount,
                        const uint32_t* meshIndices, int32_t meshIndexCount, const Spline& path) {
    hitPoint.setAll(0.0f);
    if (meshVertices == nullptr || meshIndices == nullptr || path.count() < 2) {
        return;
    }
    const Vec3 a = path.points()[0];
    const Vec3 b = path.points()[1];
    const uint32_t limit = meshVertexCount > 0 ? static_cast<uint32_t>(meshVertexCount) : 0;
    for (int32_t t = 0; t + 2 < meshIndexCount; t += 3) {
        const uint32_t i0 = meshIndices[t];
        const uint32_t i1 = meshIndices[t + 1];
        const uint32_t i2 = meshIndices[t + 2];
        if (i0 >= limit || i1 >= limit || i2 >= limit) {
            continue;
        }
        const Vec3& c0 = meshVertices[i0].position;
        const Vec3& c1 = meshVertices[i1].position;
        const Vec3& c2 = meshVertices[i2].position;
        const Vec3 n = normalized(cross(c2 - c0, c1 - c0));
        const float d = -dot(n, c1);
        const float along = dot(n, a - b);
        if (along == 0.0f) {
            continue; // the segment runs parallel to the plane
        }
        // Solves for the point a f + b (1 - f) on the plane, so f is 1 at a and 0 at b. For the
        // plane z = 0 with a at z = 3 and b at z = -1, f is 0.25.
        const float f = -(dot(n, b) + d) / along;
        if (f < 0.0f || f > 1.0f) {
            continue;
        }
        const Vec3 x = a * f + b * (1.0f - f);
        hitPoint = x;
        const Vec3 l0 = normalized(x - c0);
        const Vec3 l1 = normalized(x - c1);
        const Vec3 l2 = normalized(x - c2);
        const double sum = std::acos(static_cast<double>(dot(l0, l1))) +
                           std::acos(static_cast<double>(dot(l1, l2))) +
                           std::acos(static_cast<double>(dot(l0, l2)));
        // Seen from inside the triangle the corners span a full circle, about 6.283, and from
        // outside less; 6.28 leaves room for rounding. The first triangle in index order that
        // passes ends the search, even if another lies nearer to a.
        if (sum > 6.28) {
            surfaceNormal = n;
            return;
        }
    }
    // The loop also stores plane hits that fall outside their triangle, so a miss has to clear the
    // last one.
    hitPoint.setAll(0.0f);
}

void RevealDecal::build() {
    if (vertices == nullptr || rings < 2 || around < 2) {
        return;
    }
    Vec3 side = normalized(cross(surfaceNormal, Vec3(0.0f, 1.0f, 0.0f)));
    // A normal along Y makes the cross product zero, so X stands in as the side direction.
    if (dot(side, side) == 0.0f) {
        side.set(1.0f, 0.0f, 0.0f);
    }
    const Vec3 up = normalized(cross(side, surfaceNormal));
    Mat4 place;
    place.setFrame(side, up, surfaceNormal, hitPoint);

    // The last column repeats the first at 360 degrees, which closes the disc: 5 around gives
    // steps of 90.
    const float step = 360.0f / static_cast<float>(around - 1);
    const float radiusStep = radius / static_cast<float>(rings - 1);
    const float texStep = 0.4f / static_cast<float>(rings - 1);
    float r = radius;
    float tr = 0.4f;
    for (uint32_t i = 0; i < rings; ++i) {
        for (uint32_t j = 0; j < around; ++j) {
            MeshVertex& v = vertices[around * i + j];
            const float a = static_cast<float>(j) * step;
            v.texCoord.set(waveSin(a, tr, 0.5f), waveCos(a, tr, 0.5f));
            v.position.set(waveSin(a, r, 0.0f), waveCos(a, r, 0.0f), 0.0f);
            place.transformPoint(v.position);
            v.normal = surfaceNormal;
        }
        // Ring 0 is the rim; position and texture radius shrink together and reach 0, up to
        // rounding, at the last ring.
        r -= radiusStep;
        tr -= texStep;
    }
    uint32_t next = 0;
    for (uint32_t k = 0; k + 1 < around; ++k) {
        for (uint32_t l = 0; l < rings; ++l) {
            indices[next++] = l * around + k + 1;
            indices[next++] = l * around + k;
        }
    }
    triangles_ = StripTriangles(indices, around - 1, 2 * rings);
}

void RevealDecal::draw() const {
    if (vertices == nullptr) {
        return;
    }
    glPushAttrib(GL_ENABLE_BIT);
    // The disc lies in the plane of the surface it covers, where a depth test would be decided by
    // rounding.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.7f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, revealTexture.name());
    DrawLockedTriangles(vertices, vertexCount, triangles_);
    // This restores the enables; the alpha function, blend function and texture binding stay as
    // set here.
    glPopAttrib();
}
