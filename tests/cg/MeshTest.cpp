/*
 * Pins the vertex and index layout of the generated ellipsoid and grid without drawing them. The
 * constructors fill the arrays, and the tests compare counts, positions, normals and index order
 * with values worked out by hand. For the grid, rebuildNormals starts from the normals already
 * stored, so its result depends on earlier calls and on edits to the vertices. The index
 * arithmetic relies on rows stored one after another, each with one more vertex than there are
 * divisions.
 */
#include "models/generated/Ellipsoid.h"
#include "models/generated/Grid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void expectVec(const Vec3& v, float x, float y, float z, float tolerance = 1e-5f) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

TEST(Ellipsoid, TwentyByTwentyOutwardSphere) {
    Ellipsoid e(20, 20, 0.6f, 0.6f, 0.6f, true);
    EXPECT_EQ(e.columns, 21u);
    EXPECT_EQ(e.rows, 21u);
    // 20 divisions need 21 points each way, so 21 * 21 = 441 vertices; 20 strips of 2 * 21 indices
    // make 840.
    EXPECT_EQ(e.vertexCount, 441);
    EXPECT_EQ(e.indexCount, 840);
    expectVec(e.vertices[0].position, 0, 0.6f, 0);
    expectVec(e.vertices[0].normal, 0, 1, 0);
    const MeshVertex& equator = e.vertices[10 * 21];
    expectVec(equator.position, 0.6f, 0, 0);
    // Forward differences of a 20 x 20 grid: (-1, 0, 0) up to half a step of tilt.
    EXPECT_LT(equator.normal.x, -0.98f);
    EXPECT_NEAR(equator.normal.length(), 1.0f, 1e-5f);
    expectVec(e.vertices[440].position, 0, -0.6f, 0);
    expectVec(e.vertices[440].normal, 0, -1, 0);
    // The first strip runs row 1 / row 0 column by column; 20 strips of 42.
    EXPECT_EQ(e.indices[0], 21u);
    EXPECT_EQ(e.indices[1], 0u);
    EXPECT_EQ(e.indices[2], 22u);
    EXPECT_EQ(e.indices[42], 42u);
    // Last strip, last column, upper row: 19 * 21 + 20 = 419.
    EXPECT_EQ(e.indices[839], 419u);
    // Seam: last column repeats column 0, normal copied.
    for (int r = 0; r < 21; ++r) {
        const MeshVertex& first = e.vertices[r * 21];
        const MeshVertex& last = e.vertices[r * 21 + 20];
        expectVec(last.position, first.position.x, first.position.y, first.position.z);
        EXPECT_EQ(last.normal.x, first.normal.x);
        EXPECT_EQ(last.normal.z, first.normal.z);
        EXPECT_FLOAT_EQ(last.texCoord.s, 1.0f);
        EXPECT_FLOAT_EQ(first.texCoord.t, r / 20.0f);
    }
}

TEST(Ellipsoid, InwardEllipsoidExtentAndNormals) {
    Ellipsoid e(10, 10, 0.4f, 0.62f, 0.4f, false, -1.0f, 1.0f);
    float minY = 1e9f, maxY = -1e9f, minX = 1e9f, maxX = -1e9f;
    for (int i = 0; i < e.vertexCount; ++i) {
        const Vec3& p = e.vertices[i].position;
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    // Extents are twice the half-axes, 2 * 0.62 and 2 * 0.4. They are reached in full because ten
    // divisions put vertices on both poles and on both ends of the x axis.
    EXPECT_NEAR(maxY - minY, 1.24f, 1e-5f);
    EXPECT_NEAR(maxX - minX, 0.8f, 1e-5f);
    expectVec(e.vertices[0].normal, 0, -1, 0);
    expectVec(e.vertices[e.vertexCount - 1].normal, 0, 1, 0);
    // Not outward: side normals point away from the centre.
    const MeshVertex& side = e.vertices[5 * 11 + 2];
    EXPECT_GT(dot(side.normal, side.position), 0.0f);
    EXPECT_NEAR(side.normal.length(), 1.0f, 1e-5f);
}

TEST(Grid, OneCellOfSizeTwo) {
    Grid g(1, 1, 2.0f, 2.0f);
    ASSERT_EQ(g.vertexCount, 4);
    ASSERT_EQ(g.indexCount, 6);
    expectVec(g.vertices[0].position, 0, 0, 0);
    expectVec(g.vertices[1].position, 2, 0, 0);
    expectVec(g.vertices[2].position, 0, 0, 2);
    expectVec(g.vertices[3].position, 2, 0, 2);
    // Both triangles share the diagonal from 0 to 3 and wind so that their normals point up.
    const uint32_t expected[] = {0, 1, 3, 0, 3, 2};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(g.indices[i], expected[i]);
    }
    EXPECT_FLOAT_EQ(g.vertices[3].texCoord.s, 1.0f);
    EXPECT_FLOAT_EQ(g.vertices[3].texCoord.t, 1.0f);
}

TEST(Grid, RebuildingNormalsTwiceKeepsAFlatGridUp) {
    Grid g(4, 3, 0.5f, 1.5f);
    // On a flat grid the faces add only more upward vectors to the old ones, so normalising gives
    // the same result each time.
    g.rebuildNormals();
    g.rebuildNormals();
    for (int i = 0; i < g.vertexCount; ++i) {
        expectVec(g.vertices[i].normal, 0, 1, 0);
    }
}

TEST(Grid, RebuildAccumulatesOntoTheOldNormals) {
    Grid g(1, 1, 1.0f, 1.0f);
    // Tilt: lift vertex 3 so both triangles lean; the old unit normals stay in the sum.
    g.vertices[3].position.y = 1.0f;
    g.rebuildNormals();
    // Vertex 1 belongs to triangle (0, 1, 3) only: (0,1,0) + (P3 - P0) x (P1 - P0).
    Vec3 expected = Vec3(0, 1, 0) + cross(Vec3(1, 1, 1), Vec3(1, 0, 0));
    // The sum is (0, 1, 0) + (0, 1, -1) = (0, 2, -1), about (0, 0.894, -0.447) as a unit vector;
    // without the old normal it would be (0, 0.707, -0.707).
    expected.normalize();
    expectVec(g.vertices[1].normal, expected.x, expected.y, expected.z);
}

TEST(Grid, RegenerateReplacesTheArraysAndZeroCellsStayFinite) {
    Grid g(2, 2, 1.0f, 1.0f);
    // Zero columns still leave one column of vertices, 1 * 4 = 4, but no triangles. s must come
    // out as 0, not as 0 / 0.
    g.generate(0, 3, 1.0f, 1.0f);
    EXPECT_EQ(g.vertexCount, 4);
    EXPECT_EQ(g.indexCount, 0);
    for (int i = 0; i < g.vertexCount; ++i) {
        EXPECT_EQ(g.vertices[i].texCoord.s, 0.0f);
    }
    g.rebuildNormals();
}

} // namespace
