// The extension table, the order of the required-extension checks, the trigonometric tables
// and the built-in geometry tables of the GL set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "demo/scenes/Scene12Plate.h"
#include "toolkit/BuiltinGeometry.h"
#include "toolkit/ExtensionTable.h"
#include "toolkit/GraphicsSetup.h"

namespace {

// The literals join into one string, so the space at the end of each piece is what keeps two names
// from running together.
const char* const kAllRequired = "GL_EXT_compiled_vertex_array GL_ARB_multitexture "
                                 "GL_ARB_texture_cube_map GL_ARB_vertex_program "
                                 "GL_ARB_fragment_program";

TEST(ExtensionTableTest, HasEightEntries) {
    EXPECT_EQ(ExtensionTable().size(), 8u);
}

// A plain substring search would fail here: GL_NV_vertex_array_range sits inside the longer range2
// token, and GL_ARB_multitexture inside the one ending in _extra. Neither may count as present.
TEST(ExtensionTableTest, TokensMatchWhole) {
    ExtensionTable table;
    table.markPresent("GL_ARB_imaging GL_NV_vertex_array_range2 GL_ARB_multitexture_extra");
    EXPECT_TRUE(table.has("GL_NV_vertex_array_range2"));
    EXPECT_FALSE(table.has("GL_NV_vertex_array_range"));
    EXPECT_FALSE(table.has("GL_ARB_multitexture"));
    // Offered by the driver but not one of the eight names.
    EXPECT_FALSE(table.has("GL_ARB_imaging"));
    EXPECT_FALSE(table.has("GL_NV_vertex"));
    EXPECT_FALSE(table.has(nullptr));
}

TEST(ExtensionTableTest, LastTokenEndsAtTheEndOfTheString) {
    ExtensionTable table;
    // Leading and doubled spaces must not produce empty tokens or hide a name, and the last token
    // has no space after it to mark its end.
    table.markPresent("  GL_ARB_texture_cube_map  GL_ARB_fragment_program");
    EXPECT_TRUE(table.has("GL_ARB_texture_cube_map"));
    EXPECT_TRUE(table.has("GL_ARB_fragment_program"));
    // Names are compared with case. After reset() the marks and the remembered driver string are
    // both gone.
    EXPECT_FALSE(table.has("gl_arb_fragment_program"));
    table.reset();
    EXPECT_FALSE(table.has("GL_ARB_fragment_program"));
    EXPECT_EQ(table.driverString(), nullptr);
}

TEST(ExtensionTableTest, NullDriverStringMarksNothing) {
    ExtensionTable table;
    table.markPresent(nullptr);
    EXPECT_FALSE(table.has("GL_EXT_compiled_vertex_array"));
}

TEST(RequiredExtensionsTest, FirstMissingOneNamesTheFailure) {
    struct Case {
        std::string drop;
        const char* text;
    } cases[] = {
        {"GL_EXT_compiled_vertex_array", "Compiled Vertex Array Extension Unsupported."},
        {"GL_ARB_multitexture", "Multitexture Extension Unsupported."},
        {"GL_ARB_texture_cube_map", "Cube Mapping Unsupported."},
        {"GL_ARB_vertex_program", "Vertex Program Unsupported."},
        {"GL_ARB_fragment_program", "Fragment Program Unsupported."},
    };
    for (const Case& c : cases) {
        std::string driver = kAllRequired;
        // Swapping one name for an unknown one leaves the other four present, so the text returned
        // can only come from the dropped extension.
        driver.replace(driver.find(c.drop), c.drop.size(), "GL_SOMETHING_else");
        ExtensionTable table;
        table.markPresent(driver.c_str());
        const char* text = missingRequiredExtensionText(table);
        // Stops here on null, because a missing message means the check accepted a driver that
        // lacks a required extension.
        ASSERT_NE(text, nullptr) << c.drop;
        EXPECT_STREQ(text, c.text);
    }
}

TEST(RequiredExtensionsTest, EarlierCheckWinsAndCombinersAreNotRequired) {
    ExtensionTable table;
    // Three extensions are missing here: compiled vertex array, cube map and fragment program.
    // Only the first in the checking order is reported.
    table.markPresent("GL_ARB_multitexture GL_ARB_vertex_program");
    EXPECT_STREQ(missingRequiredExtensionText(table),
                 "Compiled Vertex Array Extension Unsupported.");
    // Clears the marks from the first string, so that the second alone decides the answer.
    table.reset();
    table.markPresent("GL_EXT_compiled_vertex_array GL_ARB_multitexture");
    EXPECT_STREQ(missingRequiredExtensionText(table), "Cube Mapping Unsupported.");
    table.reset();
    // A driver like Mesa's: no register combiners, no vertex array range.
    table.markPresent(kAllRequired);
    EXPECT_EQ(missingRequiredExtensionText(table), nullptr);
}

// The index is the angle in tenths of a degree: entry 300 is 30 degrees, with a sine of 0.5, and
// entry 900 is 90 degrees.
TEST(TrigTablesTest, TenthsOfADegree) {
    fillTrigTables();
    EXPECT_DOUBLE_EQ(SineTable[0], 0.0);
    EXPECT_DOUBLE_EQ(CosineTable[0], 1.0);
    EXPECT_NEAR(SineTable[900], 1.0, 1e-7);
    EXPECT_NEAR(CosineTable[1800], -1.0, 1e-7);
    EXPECT_NEAR(SineTable[300], 0.5, 1e-7);
    for (std::size_t i = 0; i < kTrigTableSize; i += 37) {
        // The float 0.1f is part of the expected value. It is slightly more than 0.1, and by the
        // end of the table the angle is off by about 9e-8 radians. That would break the 1e-12
        // tolerance if a double 0.1 were used, and it is why the round-angle checks allow 1e-7.
        const double angle = static_cast<double>(i) * 0.1f * 0.017453292519943295;
        EXPECT_NEAR(SineTable[i], std::sin(angle), 1e-12) << i;
        EXPECT_NEAR(CosineTable[i], std::cos(angle), 1e-12) << i;
    }
    // Entry 3599 is 359.9 degrees, the same as -0.1, so the table stops one step short of a full
    // turn.
    EXPECT_NEAR(SineTable[3599], std::sin(-0.1 * 0.017453292519943295), 1e-7);
}

TEST(RingScheduleTest, EveryListHasOrangeRedOrange) {
    int total = 0;
    for (std::size_t r = 0; r < kRingColourRunCount; ++r) {
        // The runs must cover each ring triangle once; a wrong count would shift the colours of
        // all later triangles.
        total += kRingColourRuns[r].count;
    }
    EXPECT_EQ(total, static_cast<int>(kRingTriangleCount));
    for (std::size_t k = 0; k < 12; ++k) {
        int counts[2] = {0, 0};
        for (std::size_t j = 0; j < kRingTrianglesPerList; ++j) {
            const std::size_t triangle = k * kRingTrianglesPerList + j;
            const int colour = ringColourOf(triangle);
            ASSERT_TRUE(colour == 0 || colour == 1) << triangle;
            ++counts[colour];
            // Each list has 36 triangles: 8 of colour 0, then 20 of colour 1, then 8 of colour 0.
            // The last 8 of one list and the first 8 of the next form a single run of 16, which is
            // why later lists start no run of their own.
            const int expected = (j < 8 || j >= 28) ? 0 : 1;
            EXPECT_EQ(colour, expected) << "list " << k + 1 << " triangle " << j;
        }
        EXPECT_EQ(counts[0], 16);
        EXPECT_EQ(counts[1], 20);
        // Only the first list sets a colour before its first triangle.
        EXPECT_EQ(ringRunStartsAt(k * kRingTrianglesPerList), k == 0) << "list " << k + 1;
        EXPECT_TRUE(ringRunStartsAt(k * kRingTrianglesPerList + 8));
        EXPECT_TRUE(ringRunStartsAt(k * kRingTrianglesPerList + 28));
    }
    // One past the last triangle belongs to no run and gives -1, not the colour of the final run.
    EXPECT_EQ(ringColourOf(kRingTriangleCount), -1);
}

TEST(RingScheduleTest, ColoursAreOrangeAndDarkRed) {
    EXPECT_FLOAT_EQ(kRingColours[0][1], 0.68835098f);
    EXPECT_FLOAT_EQ(kRingColours[1][0], 0.666667f);
    EXPECT_EQ(kRingColours[1][2], 0.0f);
}

TEST(BuiltinGeometryTest, IndicesStayInsideTheirTables) {
    for (const RingTriangle& t : kRingTriangles) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_LT(t.vertex[c], kRingVertexCount);
            EXPECT_LT(t.normal[c], kRingNormalCount);
        }
    }
    std::set<int> sphereVertices;
    for (const SphereTriangle& t : kSphereTriangles) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_LT(t.vertex[c], kSphereVertexCount);
            EXPECT_LT(t.texCoord[c], kSphereTexCoordCount);
            sphereVertices.insert(t.vertex[c]);
        }
    }
    // The set drops repeats, so equal sizes mean that every sphere vertex is used by some
    // triangle.
    EXPECT_EQ(sphereVertices.size(), kSphereVertexCount);
}

TEST(BuiltinGeometryTest, SphereHasRadiusHalfAndTiledCoordinates) {
    for (const auto& v : kSphereVertices) {
        EXPECT_NEAR(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]), 0.5, 1e-6);
    }
    float maxS = 0.0f;
    float maxT = 0.0f;
    for (const auto& tc : kSphereTexCoords) {
        maxS = std::max(maxS, tc[0]);
        maxT = std::max(maxT, tc[1]);
    }
    // Coordinates above 1 repeat the image across the sphere, which needs a texture with repeat
    // wrapping; clamping would smear its edge.
    EXPECT_GT(maxS, 4.0f);
    EXPECT_GT(maxT, 3.0f);
}

TEST(BuiltinGeometryTest, RingNormalsAreUnitLength) {
    for (const auto& n : kRingNormals) {
        EXPECT_NEAR(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1.0, 1e-6);
    }
}

// Distance from the x axis and angle about it (degrees) of ring vertex v.
double ringRadius(std::size_t v) {
    return std::hypot(kRingVertices[v][1], kRingVertices[v][2]);
}
// Measured from the y axis towards z, in the range -180 to 180, so an arc that crosses the
// negative y axis jumps by 360 between neighbours.
double ringAngle(std::size_t v) {
    return std::atan2(kRingVertices[v][2], kRingVertices[v][1]) * 180.0 / M_PI;
}

TEST(BuiltinGeometryTest, RingVerticesLieInAThinYzSlab) {
    for (std::size_t v = 0; v < kRingVertexCount; ++v) {
        EXPECT_LE(std::fabs(kRingVertices[v][0]), 0.03f) << "vertex " << v;
    }
}

// Lists 1 to 6 are the inner ring, 7 to 12 the outer; each is one arc: its angles about the
// x axis, seen from the list's first vertex, fill one interval without a gap wider than a
// station step.
TEST(BuiltinGeometryTest, EachListIsOneArcOfItsRing) {
    for (std::size_t k = 0; k < 12; ++k) {
        SCOPED_TRACE("list " + std::to_string(k + 1));
        std::set<std::size_t> used;
        for (std::size_t j = 0; j < kRingTrianglesPerList; ++j) {
            const RingTriangle& t = kRingTriangles[k * kRingTrianglesPerList + j];
            // Neighbouring triangles share corners; the set keeps each vertex once, so radii and
            // angles are taken per vertex.
            used.insert(t.vertex, t.vertex + 3);
        }
        double reach = 0.0;
        // Starts above the largest radius allowed below (0.95), so the first vertex replaces it.
        double nearest = 1.0;
        std::vector<double> angles;
        const double origin = ringAngle(*used.begin());
        for (std::size_t v : used) {
            reach = std::max(reach, ringRadius(v));
            nearest = std::min(nearest, ringRadius(v));
            // Taking angles relative to one vertex and folding them into -180 to 180 keeps an arc
            // whole across the atan2 jump: 170 and -170 differ by -340, which folds to 20.
            angles.push_back(std::remainder(ringAngle(v) - origin, 360.0));
        }
        if (k < 6) {
            EXPECT_LE(reach, 0.70);
            EXPECT_GE(reach, 0.60);
        } else {
            EXPECT_GE(reach, 0.85);
            EXPECT_LE(reach, 0.95);
        }
        EXPECT_GT(nearest, 0.75 * reach) << "a band, not a filled sector";
        std::sort(angles.begin(), angles.end());
        const double span = angles.back() - angles.front();
        EXPECT_GT(span, 20.0);
        // Six arcs share 360 degrees, so an average arc, overlap aside, has 60 to fill; staying
        // below that leaves gaps between them.
        EXPECT_LT(span, 60.0) << "six arcs share a ring";
        for (std::size_t i = 1; i < angles.size(); ++i) {
            EXPECT_LT(angles[i] - angles[i - 1], 20.0) << "the arc is contiguous";
        }
    }
}

// The front triangles (the first six of every twelve) wind counter-clockwise around their
// smooth normals, the back ones around their flat normal.
TEST(BuiltinGeometryTest, RingTrianglesFaceTheirNormals) {
    for (std::size_t j = 0; j < kRingTriangleCount; ++j) {
        const RingTriangle& t = kRingTriangles[j];
        const float* a = kRingVertices[t.vertex[0]];
        const float* b = kRingVertices[t.vertex[1]];
        const float* c = kRingVertices[t.vertex[2]];
        const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const double w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        // The cross product of two edges points to the side from which the corners run
        // counter-clockwise. Swapping two corners flips it and makes the sum below negative.
        const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                             u[0] * w[1] - u[1] * w[0]};
        double facing = 0.0;
        for (int corner = 0; corner < 3; ++corner) {
            const float* normal = kRingNormals[t.normal[corner]];
            // Summing over the three corners tests the winding against the average normal, since
            // smooth normals differ from corner to corner.
            facing += n[0] * normal[0] + n[1] * normal[1] + n[2] * normal[2];
        }
        EXPECT_GT(facing, 0.0) << "triangle " << j;
    }
}

TEST(PlateTablesTest, ThinStarWithinItsBounds) {
    float maxZ = 0.0f;
    for (const auto& p : kPlatePositions) {
        EXPECT_LE(std::fabs(p[0]), 0.5f);
        EXPECT_LE(std::fabs(p[1]), 0.5f);
        EXPECT_LE(std::fabs(p[2]), 0.0607f);
        maxZ = std::max(maxZ, std::fabs(p[2]));
    }
    // The loop proves that no vertex lies beyond this depth; this line proves that the bound is
    // actually reached.
    EXPECT_FLOAT_EQ(maxZ, 0.0607f);
    for (const auto& n : kPlateNormals) {
        EXPECT_NEAR(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1.0, 1e-5);
    }
}

TEST(PlateTablesTest, RowsReferToTheTablesAndCloseTheSurface) {
    // A closed surface: every edge is shared by exactly two triangles, in opposite directions.
    std::set<std::pair<int, int>> edges;
    for (const PlateTriangle& row : kPlateTriangles) {
        for (int c = 0; c < 3; ++c) {
            // Asserts instead of expects, so the test stops at the first bad index.
            ASSERT_GE(row.vertex[c], 0);
            ASSERT_LT(row.vertex[c], static_cast<int>(kPlatePositionCount));
            ASSERT_GE(row.normal[c], 0);
            ASSERT_LT(row.normal[c], static_cast<int>(kPlateNormalCount));
            EXPECT_EQ(row.unused[c], 0);
            const std::pair<int, int> edge(row.vertex[c], row.vertex[(c + 1) % 3]);
            // Edges are stored with their direction. A second insert of the same pair means two
            // triangles run along it the same way, so one is flipped or duplicated.
            EXPECT_TRUE(edges.insert(edge).second) << edge.first << "-" << edge.second;
        }
    }
    for (const auto& edge : edges) {
        // Edge 3-7 needs a matching 7-3 from the neighbouring triangle; without it the surface has
        // a hole there.
        EXPECT_EQ(edges.count({edge.second, edge.first}), 1u);
    }
}

} // namespace
