// The two meshes embedded in scene 3, with their fixed counts and layouts:
//
//   column  faces 6200 .. 9015 of the shared face table of 9016 records (six signed 16-bit
//           values each: three position indices, then three normal indices), using positions
//           3100 .. 4539 of the 4540-entry shared position table and normals 297 .. 1813 of
//           the shared normal table (three floats each). The records keep those shared
//           indices; only the column's slices are held here. It is a slender turned column
//           along z from -0.5 to 0.5: 45 rings of 32 positions, radius 0.012 along the middle
//           flaring to 0.053 at the foot and the head, open at both ends (2816 triangles).
//           Normals 297 .. 1736 are the smooth normals of the positions in order; the first
//           77 triangles (along the first side) are flat shaded and use normals 1737 .. 1813,
//           one per triangle.
//   shaft   90 positions (three floats), a thin-walled elliptical shaft along z from -0.456
//           to 0.456: five rings of 18 positions around a closed profile (inner foot, inner
//           waist, inner head, outer head, outer foot), so its 180 triangles close up. Position
//           0 is (0, 0.2145, -0.456); face 0 is 0, 19, 18. A face record is nine 32-bit
//           integers: the three corner indices, the three texture-corner indices (texture
//           coordinates are per position, so the same three) and three edge flags (1 for an
//           edge along a ring or a side, 0 for the diagonal). 180 x 3 normal indices name the
//           30 unit normals: 0 .. 17 the inward normals of the inner wall, 18 the head rim
//           (0, 0, 1), 19 the foot rim (0, 0, -1), 20 .. 29 ten outward directions of the
//           outer wall, each outer corner taking the nearest.
//
// The values are computed once, on first use, and never change.
#pragma once

#include <cstdint>

constexpr int kSharedFaceCount = 9016;
constexpr int kSharedPositionCount = 4540;
constexpr int kColumnFirstFace = 6200;
constexpr int kColumnFaceCount = kSharedFaceCount - kColumnFirstFace; // 2816
constexpr int kColumnFirstPosition = 3100;
constexpr int kColumnPositionCount = kSharedPositionCount - kColumnFirstPosition; // 1440
constexpr int kColumnFirstNormal = 297;
constexpr int kColumnLastNormal = 1813;
constexpr int kColumnNormalCount = kColumnLastNormal - kColumnFirstNormal + 1; // 1517
constexpr int kColumnSides = 32;
constexpr int kColumnRings = 45;

constexpr int kShaftPositionCount = 90;
constexpr int kShaftFaceCount = 180;
constexpr int kShaftFaceRecordSize = 9;
constexpr int kShaftNormalCount = 30;
constexpr int kShaftSides = 18;
constexpr int kShaftRings = 5;

struct Scene3Tables {
    // Record k is shared face kColumnFirstFace + k; its indices are shared ones.
    int16_t columnFaces[kColumnFaceCount][6];
    // Entry k is shared position kColumnFirstPosition + k.
    float columnPositions[kColumnPositionCount][3];
    // Entry k is shared normal kColumnFirstNormal + k.
    float columnNormals[kColumnNormalCount][3];

    float shaftPositions[kShaftPositionCount][3];
    int32_t shaftFaces[kShaftFaceCount][kShaftFaceRecordSize];
    int32_t shaftNormalIndices[kShaftFaceCount][3];
    float shaftNormals[kShaftNormalCount][3];

    // The position and normal of a shared index.
    const float* columnPosition(int shared) const {
        return columnPositions[shared - kColumnFirstPosition];
    }
    const float* columnNormal(int shared) const {
        return columnNormals[shared - kColumnFirstNormal];
    }
};

const Scene3Tables& Scene3EmbeddedTables();
