// The two meshes embedded in scene 1, with their fixed counts and layouts:
//
//   ellipsoid    184 vertices of eight floats (texture s, t; normal x, y, z; position x, y, z:
//                the GL_T2F_N3F_V3F layout) and 960 unsigned 32-bit indices (320 triangles).
//                Positions lie on x^2/400 + y^2/100 + z^2/400 = 1; texture coordinates span
//                0 to 1 (s around the y axis, t = 1 at the top). Vertex 0 is the top point
//                (0, 10, 0) with (s, t) = (0.636364, 1); the first indices are 95, 115, 0,
//                96, 116, 95. Normals are the outward unit normals (the ellipsoid is drawn
//                unlit, so nothing depends on them).
//   mesh object  2200 faces of six signed 16-bit values (three position indices, then three
//                normal indices), 1056 positions inside the cube -0.5 .. 0.5 and 1336 unit
//                normals. It is a domed medallion pierced by 23 openings (19 square holes and 4
//                slots): a closed surface of genus 23, which is what 2200 triangles over 1056
//                positions need. Its flat-ish faces carry one smooth normal per position;
//                every vertical edge of a wall carries horizontal normals shared by its top and
//                bottom end, one per smooth wall group (the rim, each side of an opening).
//                Face 0 is positions 0, 1, 2 with normals 0, 1, 2; position 0 is the top
//                centre (0, 0, 0.180933) with normal (0, 0, 1). The squared distances of the
//                positions from (0, 1, 1) range from about 0.99 to 3.59.
//
// The values are computed once, on first use, and never change.
#pragma once

#include <cstdint>

constexpr int kEllipsoidVertexCount = 184;
constexpr int kEllipsoidFloatsPerVertex = 8;
constexpr int kEllipsoidIndexCount = 960;
constexpr int kMeshFaceCount = 2200;
constexpr int kMeshPositionCount = 1056;
constexpr int kMeshNormalCount = 1336;

struct Scene1Tables {
    float ellipsoidVertices[kEllipsoidVertexCount * kEllipsoidFloatsPerVertex];
    uint32_t ellipsoidIndices[kEllipsoidIndexCount];
    int16_t meshFaces[kMeshFaceCount][6];
    float meshPositions[kMeshPositionCount][3];
    float meshNormals[kMeshNormalCount][3];
};

const Scene1Tables& Scene1EmbeddedTables();
