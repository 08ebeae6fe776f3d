/*
 * Checks the geometry tables built into scene 1: a textured ellipsoid with interleaved vertices,
 * and a mesh whose faces index positions and normals separately. The first records are compared
 * with known values, which catches a shifted or misread table. The remaining tests look at
 * properties of the whole data, such as closed surfaces, index ranges, unit normals and winding,
 * so one damaged entry further in is likely to show.
 */
#include "demo/scenes/Scene1Tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

const Scene1Tables& Tables() {
    return Scene1EmbeddedTables();
}

TEST(Scene1Tables, EllipsoidFirstVertexAndIndices) {
    const float* v = Tables().ellipsoidVertices;
    EXPECT_NEAR(v[0], 0.636364f, 1e-6f);
    EXPECT_EQ(v[1], 1.0f);
    EXPECT_NEAR(v[5], 0.0f, 1e-6f);
    // Floats 5 to 7 of a vertex are its position and floats 0 and 1 its texture coordinates. The
    // first vertex is the tip of the ellipsoid on the y axis, at (0, 10, 0).
    EXPECT_EQ(v[6], 10.0f);
    EXPECT_NEAR(v[7], 0.0f, 1e-6f);
    const uint32_t first[6] = {95, 115, 0, 96, 116, 95};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Tables().ellipsoidIndices[i], first[i]);
    }
}

TEST(Scene1Tables, EllipsoidPointsLieOnTheEllipsoidAndSpanTheTexture) {
    const float* v = Tables().ellipsoidVertices;
    // The limits start at the opposite ends of the range, so they reach 0 and 1 only if vertices
    // with exactly those coordinates exist; a value outside the range would fail as well.
    float minS = 1, maxS = 0, minT = 1, maxT = 0;
    for (int i = 0; i < kEllipsoidVertexCount; ++i) {
        const float* p = v + i * kEllipsoidFloatsPerVertex;
        const float x = p[5], y = p[6], z = p[7];
        // The half-axes are 20, 10 and 20, whose squares are the divisors 400, 100 and 400.
        EXPECT_NEAR(x * x / 400 + y * y / 100 + z * z / 400, 1.0f, 1e-4f) << "vertex " << i;
        minS = std::min(minS, p[0]);
        maxS = std::max(maxS, p[0]);
        minT = std::min(minT, p[1]);
        maxT = std::max(maxT, p[1]);
    }
    EXPECT_EQ(minS, 0.0f);
    EXPECT_EQ(maxS, 1.0f);
    EXPECT_EQ(minT, 0.0f);
    EXPECT_EQ(maxT, 1.0f);
}

TEST(Scene1Tables, EllipsoidIndicesFormAClosedSurfaceOverAllVertices) {
    // Welded by position (seam and pole copies share a point), every edge is used by exactly
    // two triangles, in opposite directions.
    const float* v = Tables().ellipsoidVertices;
    std::map<std::vector<int>, int> weld;
    std::vector<int> point(kEllipsoidVertexCount);
    for (int i = 0; i < kEllipsoidVertexCount; ++i) {
        // Coordinates are rounded to thousandths, so copies of a point that differ only by
        // rounding noise get the same key.
        const float* p = v + i * kEllipsoidFloatsPerVertex + 5;
        const std::vector<int> key = {static_cast<int>(std::lround(p[0] * 1000)),
                                      static_cast<int>(std::lround(p[1] * 1000)),
                                      static_cast<int>(std::lround(p[2] * 1000))};
        // An existing key is kept by emplace, so a later copy gets the number of the first. New
        // points are numbered 0, 1, 2 and so on from the map's size.
        point[i] = weld.emplace(key, static_cast<int>(weld.size())).first->second;
    }
    std::map<std::pair<int, int>, int> directed;
    std::vector<int> used(kEllipsoidVertexCount, 0);
    for (int t = 0; t < kEllipsoidIndexCount / 3; ++t) {
        const uint32_t* tri = Tables().ellipsoidIndices + 3 * t;
        for (int k = 0; k < 3; ++k) {
            ASSERT_LT(tri[k], static_cast<uint32_t>(kEllipsoidVertexCount));
            ++used[tri[k]];
            // Edges are counted with their direction and by welded point. Two neighbouring
            // triangles wound the same way run along their common edge in opposite directions, so
            // each direction should appear once.
            ++directed[{point[tri[k]], point[tri[(k + 1) % 3]]}];
        }
    }
    // A vertex that no triangle uses would leave a zero here.
    EXPECT_EQ(std::count(used.begin(), used.end(), 0), 0);
    for (const auto& edge : directed) {
        EXPECT_EQ(edge.second, 1);
        const auto reverse = directed.find({edge.first.second, edge.first.first});
        ASSERT_NE(reverse, directed.end());
        EXPECT_EQ(reverse->second, 1);
    }
}

TEST(Scene1Tables, MeshFirstRecords) {
    const int16_t* face = Tables().meshFaces[0];
    for (int k = 0; k < 6; ++k) {
        // A face holds three position indices followed by three normal indices, so the first
        // record reads 0, 1, 2, 0, 1, 2.
        EXPECT_EQ(face[k], k % 3);
    }
    EXPECT_EQ(Tables().meshPositions[0][0], 0.0f);
    EXPECT_EQ(Tables().meshPositions[0][1], 0.0f);
    EXPECT_EQ(Tables().meshPositions[0][2], 0.180933f);
    EXPECT_EQ(Tables().meshNormals[0][0], 0.0f);
    EXPECT_EQ(Tables().meshNormals[0][1], 0.0f);
    EXPECT_EQ(Tables().meshNormals[0][2], 1.0f);
}

TEST(Scene1Tables, MeshIsClosedAndUsesEveryPositionAndNormal) {
    std::map<std::pair<int, int>, int> directed;
    std::vector<int> positionUse(kMeshPositionCount, 0);
    std::vector<int> normalUse(kMeshNormalCount, 0);
    for (int f = 0; f < kMeshFaceCount; ++f) {
        const int16_t* face = Tables().meshFaces[f];
        // A repeated corner would give an edge from a point to itself, which is its own reverse
        // and would pass the edge check at the end.
        ASSERT_TRUE(face[0] != face[1] && face[1] != face[2] && face[0] != face[2]) << "face " << f;
        for (int k = 0; k < 3; ++k) {
            ASSERT_GE(face[k], 0);
            ASSERT_LT(face[k], kMeshPositionCount);
            ASSERT_GE(face[3 + k], 0);
            ASSERT_LT(face[3 + k], kMeshNormalCount);
            ++positionUse[face[k]];
            ++normalUse[face[3 + k]];
            // No welding is needed here, since neighbouring faces share position indices directly.
            ++directed[{face[k], face[(k + 1) % 3]}];
        }
    }
    EXPECT_EQ(std::count(positionUse.begin(), positionUse.end(), 0), 0);
    EXPECT_EQ(std::count(normalUse.begin(), normalUse.end(), 0), 0);
    for (const auto& edge : directed) {
        EXPECT_EQ(edge.second, 1) << edge.first.first << "-" << edge.first.second;
        // Only the presence of the reverse edge is asked for; that it occurs once is checked when
        // the loop reaches it.
        EXPECT_EQ(directed.count({edge.first.second, edge.first.first}), 1u);
    }
}

TEST(Scene1Tables, MeshFacesPointOutward) {
    // Each face's normals agree with its winding.
    int agreeing = 0;
    for (int f = 0; f < kMeshFaceCount; ++f) {
        const int16_t* face = Tables().meshFaces[f];
        const float* a = Tables().meshPositions[face[0]];
        const float* b = Tables().meshPositions[face[1]];
        const float* c = Tables().meshPositions[face[2]];
        const float e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const float e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        // The cross product of two edges from corner a points to the side from which the corners
        // run counter-clockwise.
        const float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                            e1[0] * e2[1] - e1[1] * e2[0]};
        const float* normal = Tables().meshNormals[face[3]];
        // Only the first corner's normal is compared. A face without area has a zero product,
        // which is not greater than 0, so it counts as disagreeing.
        agreeing += (n[0] * normal[0] + n[1] * normal[1] + n[2] * normal[2] > 0.0f) ? 1 : 0;
    }
    EXPECT_EQ(agreeing, kMeshFaceCount);
}

TEST(Scene1Tables, MeshScaleNormalsAndRevealRange) {
    // With coordinates up to 0.5 in size the value below cannot exceed 0.25 + 2.25 + 2.25 = 4.75,
    // so 100 is a large enough start for the minimum.
    float nearest = 100, farthest = 0;
    for (int i = 0; i < kMeshPositionCount; ++i) {
        const float* p = Tables().meshPositions[i];
        for (int k = 0; k < 3; ++k) {
            EXPECT_LE(std::fabs(p[k]), 0.5f);
        }
        // The squared distance from the point (0, 1, 1). Position 0 at (0, 0, 0.180933) gives 0 +
        // 1 + 0.6709 = 1.6709. The limits checked below are squared too.
        const float d = p[0] * p[0] + (1 - p[1]) * (1 - p[1]) + (1 - p[2]) * (1 - p[2]);
        nearest = std::min(nearest, d);
        farthest = std::max(farthest, d);
    }
    EXPECT_NEAR(nearest, 0.98f, 0.05f);
    EXPECT_NEAR(farthest, 3.51f, 0.1f);
    for (int i = 0; i < kMeshNormalCount; ++i) {
        const float* n = Tables().meshNormals[i];
        EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0f, 1e-5f) << "normal " << i;
    }
}

} // namespace
