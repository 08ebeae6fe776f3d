// The constant tables from which InitializeGraphics builds the ring-segment and sphere
// display lists. Used only to build the lists.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::size_t kRingVertexCount = 192;
constexpr std::size_t kRingNormalCount = 207;
constexpr std::size_t kRingTriangleCount = 432; // 36 per list
constexpr std::size_t kRingTrianglesPerList = 36;
constexpr std::size_t kRingColourRunCount = 25;
constexpr std::size_t kSphereVertexCount = 162;
constexpr std::size_t kSphereTexCoordCount = 212;
constexpr std::size_t kSphereTriangleCount = 320;

// Three vertex indices, then three normal indices (one per corner).
struct RingTriangle {
    uint8_t vertex[3];
    uint8_t normal[3];
};
static_assert(sizeof(RingTriangle) == 6, "ring triangles are 6-byte rows");

// A run of consecutive ring triangles drawn in one colour (index into kRingColours).
struct RingColourRun {
    int32_t colour;
    int32_t count;
};
static_assert(sizeof(RingColourRun) == 8, "colour runs are two 32-bit ints");

// Three vertex indices, three ignored bytes, three texture-coordinate indices.
struct SphereTriangle {
    uint8_t vertex[3];
    uint8_t unused[3];
    uint8_t texCoord[3];
};
static_assert(sizeof(SphereTriangle) == 9, "sphere triangles are 9-byte rows");

extern const float kRingVertices[kRingVertexCount][3];
extern const float kRingNormals[kRingNormalCount][3];
extern const RingTriangle kRingTriangles[kRingTriangleCount];
extern const RingColourRun kRingColourRuns[kRingColourRunCount];
// 0 orange, 1 dark red.
extern const float kRingColours[2][3];
extern const float kSphereVertices[kSphereVertexCount][3];
extern const float kSphereTexCoords[kSphereTexCoordCount][2];
extern const SphereTriangle kSphereTriangles[kSphereTriangleCount];

// The colour-run schedule: whether a run begins at ring triangle j (a colour is set before
// it), and the colour index triangle j is drawn with. Triangles past the runs have colour -1.
bool ringRunStartsAt(std::size_t j);
int ringColourOf(std::size_t j);
