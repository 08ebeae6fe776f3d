// A round burn mark on a wall of scene 7's model, where a growing tube's path pierces it: a
// disc of rings from the rim to the centre lying on the hit triangle's plane, textured with the
// shared reveal texture (RevealTexture), whose texels show once their alpha passes 0.7.
//
// The shared reveal texture is one per program: loadRevealTexture fills it, advanceReveal moves
// it on once per frame while revealing, and every decal draws with it.
//
// place and build are CPU work; draw needs a current context and the compiled-vertex-array
// entry points, and leaves the enable bits as they were (blend function
// GL_SRC_ALPHA / GL_ONE_MINUS_SRC_ALPHA and alpha function GL_GREATER 0.7 stay set).
#pragma once

#include "models/generated/Mesh.h"
#include "effects/RevealTexture.h"
#include "math/Spline.h"
#include "math/Vec3.h"

#include <cstdint>
#include <vector>

class RevealDecal : public Mesh {
public:
    // An empty mesh; hit point and surface normal (0, 0, 0).
    RevealDecal();

    // Stores rings, around and radius, allocates rings x around vertices and
    // 2 x rings x (around - 1) indices, places the decal where the path's first segment meets
    // the mesh (place) and builds the disc. The three values after the radius are accepted and
    // play no part. Needs rings and around of at least 2 (else nothing is built).
    void init(uint32_t rings, uint32_t around, float radius, float, float, float,
              const MeshVertex* meshVertices, int32_t meshVertexCount, const uint32_t* meshIndices,
              int32_t meshIndexCount, const Spline* path);

    // Walks the triangles of the mesh in order and takes the first whose plane the line
    // through the path's first two points A and B meets between them (X = A f + B (1 - f),
    // 0 <= f <= 1) inside the triangle: hitPoint = X, surfaceNormal = the triangle's unit
    // normal (C2 - C0) x (C1 - C0). Without such a triangle hitPoint is (0, 0, 0) and the
    // normal stays as it was. Triangles naming a vertex at or beyond meshVertexCount are
    // skipped.
    void place(const MeshVertex* meshVertices, int32_t meshVertexCount, const uint32_t* meshIndices,
               int32_t meshIndexCount, const Spline& path);

    // The disc: ring i of radius radius x (1 - i / (rings - 1)) around hitPoint in the plane
    // of surfaceNormal, texture coordinates on circles of radius 0.4 x (1 - i / (rings - 1))
    // around the texture's centre, strips from the rim to the centre, normals = surfaceNormal.
    // With a normal along (0, +-1, 0) the disc's side is (1, 0, 0). The strips' triangles are
    // kept for draw.
    void build() override;

    // Depth test off, alpha test (> 0.7) and blending on, the shared reveal texture bound,
    // the around - 1 strips as one triangle list.
    void draw() const;

    Vec3 hitPoint{0.0f, 0.0f, 0.0f};
    Vec3 surfaceNormal{0.0f, 0.0f, 0.0f};
    float radius = 0.0f;
    uint32_t rings = 0;
    uint32_t around = 0;

private:
    std::vector<uint32_t> triangles_;
};

// The reveal texture every decal draws with.
RevealTexture& SharedRevealTexture();
// SharedRevealTexture().load(timerFile, imageFile).
bool loadRevealTexture(const char* timerFile, const char* imageFile);
// Unless finished: one advance of the shared texture by speed, and the rows that changed
// uploaded.
void advanceReveal(bool finished, float speed);
