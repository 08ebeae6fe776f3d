/*
 * Checks the embedded column and shaft meshes for index ranges, unit normals, extents and use of
 * their entries. The column's faces index into tables shared with other data, so their ranges
 * start at an offset, while the shaft's indices start at zero. Sets and a map of edges turn the
 * face lists into facts about the whole mesh.
 */
#include "demo/scenes/Scene3Tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace {

float Length(const float* v) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

TEST(Scene3Tables, ColumnUsesItsSlicesOfTheSharedTables) {
    const Scene3Tables& tables = Scene3EmbeddedTables();
    EXPECT_EQ(kColumnFaceCount, 2816);
    EXPECT_EQ(kColumnPositionCount, 1440);
    EXPECT_EQ(kColumnNormalCount, 1517);
    std::set<int> positions;
    std::set<int> normals;
    // A column face holds six indices: three positions, then the three normals of the same
    // corners. The position range ends before its limit, while the last normal is included.
    for (const auto& face : tables.columnFaces) {
        for (int c = 0; c < 3; ++c) {
            ASSERT_GE(face[c], kColumnFirstPosition);
            ASSERT_LT(face[c], kSharedPositionCount);
            ASSERT_GE(face[3 + c], kColumnFirstNormal);
            ASSERT_LE(face[3 + c], kColumnLastNormal);
            positions.insert(face[c]);
            normals.insert(face[3 + c]);
        }
    }
    // Sets drop repeats, so their sizes count the different entries the faces use. Valid indices
    // alone would not reveal that some entries are never used.
    EXPECT_EQ(positions.size(), static_cast<std::size_t>(kColumnPositionCount));
    EXPECT_EQ(normals.size(), static_cast<std::size_t>(kColumnNormalCount));
    for (const auto& normal : tables.columnNormals) {
        EXPECT_NEAR(Length(normal), 1.0f, 1e-5f);
    }
}

TEST(Scene3Tables, ColumnSpan) {
    const Scene3Tables& tables = Scene3EmbeddedTables();
    // The starting values lie outside any expected extent, so the first position replaces them
    // all.
    float low[3] = {1e9f, 1e9f, 1e9f};
    float high[3] = {-1e9f, -1e9f, -1e9f};
    for (const auto& p : tables.columnPositions) {
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], p[axis]);
            high[axis] = std::max(high[axis], p[axis]);
        }
    }
    for (int axis = 0; axis < 2; ++axis) {
        EXPECT_NEAR(low[axis], -0.053f, 1e-6f) << axis;
        EXPECT_NEAR(high[axis], 0.053f, 1e-6f) << axis;
    }
    EXPECT_FLOAT_EQ(low[2], -0.5f);
    EXPECT_FLOAT_EQ(high[2], 0.5f);
}

TEST(Scene3Tables, ShaftLayoutAndSpan) {
    const Scene3Tables& tables = Scene3EmbeddedTables();
    EXPECT_FLOAT_EQ(tables.shaftPositions[0][0], 0.0f);
    EXPECT_FLOAT_EQ(tables.shaftPositions[0][1], 0.2145f);
    EXPECT_FLOAT_EQ(tables.shaftPositions[0][2], -0.456f);
    EXPECT_EQ(tables.shaftFaces[0][0], 0);
    EXPECT_EQ(tables.shaftFaces[0][1], 19);
    EXPECT_EQ(tables.shaftFaces[0][2], 18);
    // These are upper limits only. Unlike the column test, this one does not require a position to
    // reach them.
    const float bounds[3] = {0.226f, 0.215f, 0.456f};
    for (const auto& p : tables.shaftPositions) {
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_LE(std::fabs(p[axis]), bounds[axis] + 1e-6f) << axis;
        }
    }
    for (const auto& normal : tables.shaftNormals) {
        EXPECT_NEAR(Length(normal), 1.0f, 1e-5f);
    }
    std::set<int> normalsUsed;
    for (int f = 0; f < kShaftFaceCount; ++f) {
        for (int c = 0; c < 3; ++c) {
            ASSERT_GE(tables.shaftFaces[f][c], 0);
            ASSERT_LT(tables.shaftFaces[f][c], kShaftPositionCount);
            ASSERT_GE(tables.shaftNormalIndices[f][c], 0);
            ASSERT_LT(tables.shaftNormalIndices[f][c], kShaftNormalCount);
            normalsUsed.insert(tables.shaftNormalIndices[f][c]);
        }
    }
    EXPECT_EQ(normalsUsed.size(), static_cast<std::size_t>(kShaftNormalCount));
}

TEST(Scene3Tables, ShaftIsAClosedSurface) {
    // Every edge is shared by exactly two faces, run once each way.
    const Scene3Tables& tables = Scene3EmbeddedTables();
    // Keys are ordered pairs, so the direction of an edge matters: the first face (0, 19, 18) adds
    // (0, 19), (19, 18) and (18, 0).
    std::map<std::pair<int, int>, int> directed;
    for (const auto& face : tables.shaftFaces) {
        for (int c = 0; c < 3; ++c) {
            ++directed[{face[c], face[(c + 1) % 3]}];
        }
    }
    // Three entries per face means that no directed edge occurs twice, which would mean
    // neighbouring faces with opposite winding or a doubled face.
    EXPECT_EQ(directed.size(), static_cast<std::size_t>(kShaftFaceCount * 3));
    for (const auto& [edge, count] : directed) {
        EXPECT_EQ(count, 1);
        // The neighbour across an edge must run it backwards: (0, 19) needs (19, 0). A missing
        // partner is a hole in the surface.
        EXPECT_EQ(directed.count({edge.second, edge.first}), 1u)
            << edge.first << " - " << edge.second;
    }
}

} // namespace
