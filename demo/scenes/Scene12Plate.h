// The plate mesh of scene 12 as constant tables: positions (copied into the scene's live
// vertex table), normals and triangle rows.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::size_t kPlatePositionCount = 338;
constexpr std::size_t kPlateNormalCount = 346;
constexpr std::size_t kPlateTriangleCount = 672;

// Three vertex indices, three normal indices (one per corner), three unused values (0).
struct PlateTriangle {
    int16_t vertex[3];
    int16_t normal[3];
    int16_t unused[3];
};
static_assert(sizeof(PlateTriangle) == 18, "plate triangles are rows of nine 16-bit values");

extern const float kPlatePositions[kPlatePositionCount][3];
extern const float kPlateNormals[kPlateNormalCount][3];
extern const PlateTriangle kPlateTriangles[kPlateTriangleCount];
