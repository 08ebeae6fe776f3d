// The metaball blob's CPU side: the grid and its cube records, the lookup tables, the source
// paths, the surface of one source, closed surfaces for blobs inside the grid, agreement with
// a textbook marching-cubes pass, and the vertex limit.
#include "tests/support/ReferenceMarchingCubes.h"
#include "effects/MarchingCubesTables.h"
#include "effects/Metaballs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <ostream>
#include <tuple>
#include <utility>

namespace {

// Checks the blob stage by stage: lookup tables, grid, source paths and field, then the triangles
// made from them. Some tests place sources and call polygonise(), which samples the field at the
// grid points and marches the cubes; others write grid values themselves and call march(), which
// works on the values as they stand. A value below 5.2 counts as outside the surface. Every test
// makes its own blob, so no state passes between tests.
constexpr float kA = 2.2f;
// 34 cells span 2 x 2.2, so a step is 4.4 / 34 = 0.1294. An axis has 34 cubes but 35 points, and
// the index sums below must not mix the two.
constexpr float kStep = 2.0f * kA / 34.0f;

// For tests that read the grid or march it. The tests of source paths and of the field formula use
// a bare Metaballs, since neither depends on the grid.
std::unique_ptr<Metaballs> BuiltBlob() {
    auto blob = std::make_unique<Metaballs>();
    blob->build(kA);
    return blob;
}

// Coinciding sources add up to 4 / d^2. From (100, 100, 100) that is about 0.00014 at the nearest
// grid point, far below 5.2.
void PlaceAllSources(Metaballs& blob, Vector3 p) {
    for (int i = 0; i < Metaballs::kSourceCount; ++i) {
        blob.setSource(i, p);
    }
}

float Distance(Vector3 a, Vector3 b) {
    const Vector3 d = SubtractVectors(a, b);
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// A position as a key: its exact bits.
using Key = std::tuple<uint32_t, uint32_t, uint32_t>;
// Comparing bits allows no tolerance: two vertices share a key only if they were computed to the
// same floats, and 0.0 differs from -0.0. The tuple also supplies the ordering std::map needs.
Key KeyOf(Vector3 v) {
    uint32_t b[3];
    std::memcpy(b, &v, sizeof b);
    return {b[0], b[1], b[2]};
}

// Bit e of a mask says that edge e is crossed: 0x109 is edges 0, 3 and 8, the ones meeting at
// corner 0. Swapping inside and outside crosses the same edges, so index 1 and its complement 254
// share that mask.
TEST(MarchingCubesTables, EdgeTableHasThePublishedMasks) {
    const std::pair<int, uint16_t> published[] = {
        {0, 0x0},     {1, 0x109},   {2, 0x203},   {3, 0x30a},   {15, 0xf00},
        {16, 0x190},  {90, 0xfff},  {105, 0xf55}, {127, 0x8c0}, {128, 0x8c0},
        {165, 0xfff}, {200, 0x4ac}, {254, 0x109}, {255, 0x0},
    };
    for (const auto& [index, mask] : published) {
        EXPECT_EQ(kCubeEdges.masks[index], mask) << "index " << index;
    }
}

TEST(MarchingCubesTables, EveryRowUsesExactlyTheCrossedEdges) {
    for (int index = 0; index < 256; ++index) {
        const int8_t* row = kCubeTriangles[index];
        int length = 0;
        // Testing the length first keeps the scan inside the 16 entries. A row must still end in
        // -1, which leaves room for at most 15 edges, or five triangles.
        while (length < 16 && row[length] != -1) {
            ++length;
        }
        ASSERT_LT(length, 16) << "row " << index;
        EXPECT_EQ(length % 3, 0) << "row " << index;
        for (int k = length; k < 16; ++k) {
            EXPECT_EQ(row[k], -1) << "row " << index;
        }
        // Triangles of a row may share edges, so the set is gathered with OR and not counted. Rows
        // 0 and 255 have no triangles and must give 0.
        uint16_t used = 0;
        for (int k = 0; k < length; ++k) {
            used = static_cast<uint16_t>(used | (1u << row[k]));
        }
        EXPECT_EQ(used, kCubeEdges.masks[index]) << "row " << index;
    }
}

TEST(Metaballs, GridRunsFromMinusAPlusStepToAMinusStep) {
    auto blob = BuiltBlob();
    struct Case {
        int x, y, z;
    };
    const Case cases[] = {{0, 0, 0}, {34, 0, 0}, {0, 34, 0}, {0, 0, 34}, {17, 5, 30}, {34, 34, 34}};
    for (const Case& c : cases) {
        // x runs fastest, then y, then z: point (17, 5, 30) is (30 x 35 + 5) x 35 + 17 = 36942.
        const Vector3 p = blob->gridPosition((c.z * 35 + c.y) * 35 + c.x);
        EXPECT_NEAR(p.x, -(kA + kStep) + c.x * kStep, 1e-5f);
        EXPECT_NEAR(p.y, -(kA + kStep) + c.y * kStep, 1e-5f);
        EXPECT_NEAR(p.z, -(kA + kStep) + c.z * kStep, 1e-5f);
    }
    EXPECT_NEAR(blob->gridPosition(0).x, -2.3294f, 1e-4f);
    EXPECT_NEAR(blob->gridPosition(Metaballs::kGridPoints - 1).z, 2.0706f, 1e-4f);
}

TEST(Metaballs, CubeCornersFollowTheTableNumbering) {
    auto blob = BuiltBlob();
    // Corner k of the cube at (x, y, z) sits at (x + dx, y + dy, z + dz).
    const int corner[8][3] = {{1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0, 0, 1},
                              {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
    const int cells[][3] = {{0, 0, 0}, {33, 0, 0}, {5, 17, 2}, {33, 33, 33}};
    for (const auto& cell : cells) {
        const int index = (cell[2] * 34 + cell[1]) * 34 + cell[0];
        const Metaballs::CubeRecord& cube = blob->cube(index);
        for (int k = 0; k < 8; ++k) {
            // One step in z skips a whole layer of 35 x 35 = 1225 points. Corner 0 of cube 0 is
            // (1, 0, 1), hence 1225 + 1 = 1226.
            const int expected = (cell[2] + corner[k][2]) * 1225 + (cell[1] + corner[k][1]) * 35 +
                                 cell[0] + corner[k][0];
            EXPECT_EQ(cube.corners[k], expected) << "cell " << index << " corner " << k;
        }
    }
    EXPECT_EQ(blob->cube(0).corners[0], 1226);
    EXPECT_EQ(blob->cube(0).corners[6], 35);
}

TEST(Metaballs, SourcesFollowTheTickClock) {
    Metaballs blob;
    blob.move(0);
    const Vector3 expected0[4] = {{1.0f, 1.0f, 0.0f},
                                  {0.0f, 1.0f, std::sin(1.0f)},
                                  {1.0f, 0.0f, 0.0f},
                                  {std::cos(1.0f), 1.0f, std::sin(1.0f)}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(blob.source(i).x, expected0[i].x, 1e-6f) << i;
        EXPECT_NEAR(blob.source(i).y, expected0[i].y, 1e-6f) << i;
        EXPECT_NEAR(blob.source(i).z, expected0[i].z, 1e-6f) << i;
    }
    // At tick 0 only the constant offsets show; this later tick checks the speeds. The phases need
    // double precision: near 2 x 75000 / 780 = 192.3 a float can be off by 7.6e-6 radians, more
    // than the tolerance.
    const double t = 75000.0;
    blob.move(75000);
    EXPECT_NEAR(blob.source(0).x, std::cos(0.3 * t / 680.0), 1e-6);
    EXPECT_NEAR(blob.source(1).z, std::sin(1.7 * t / 780.0 + 1.0), 1e-6);
    EXPECT_NEAR(blob.source(2).y, std::sin(0.5 * t / 680.0), 1e-6);
    EXPECT_NEAR(blob.source(3).x, std::cos(2.0 * t / 780.0 + 1.0), 1e-6);
}

TEST(Metaballs, FieldIsTheSumOfInverseSquaresClampedAtTheSources) {
    Metaballs blob;
    blob.setSource(0, MakeVector(0.0f, 0.0f, 0.0f));
    blob.setSource(1, MakeVector(2.0f, 0.0f, 0.0f));
    blob.setSource(2, MakeVector(0.0f, 0.0f, 4.0f));
    blob.setSource(3, MakeVector(0.0f, -1.0f, 0.0f));
    // Squared distances from (1, 0, 0) to the four sources are 1, 1, 17 and 2.
    EXPECT_NEAR(blob.fieldValue(MakeVector(1.0f, 0.0f, 0.0f)), 1.0f + 1.0f + 1.0f / 17 + 0.5f,
                1e-5f);
    // On top of source 0 the clamp yields 1e7 in place of a division by zero. Floats of that size
    // are 1 apart, hence the wide tolerance.
    EXPECT_NEAR(blob.fieldValue(MakeVector(0.0f, 0.0f, 0.0f)), 1e7f + 0.25f + 0.0625f + 1.0f, 1.0f);
}

TEST(Metaballs, FarSourcesLeaveTheListEmpty) {
    auto blob = BuiltBlob();
    PlaceAllSources(*blob, MakeVector(100.0f, 100.0f, 100.0f));
    blob->polygonise();
    EXPECT_EQ(blob->vertexCount(), 0);
    // Each corner below the threshold sets its bit, so a cube wholly outside has index 255, not 0.
    for (int c : {0, 1000, Metaballs::kCubeCount - 1}) {
        EXPECT_EQ(blob->cubeIndex(c), 255);
    }
}

TEST(Metaballs, OneSourceGivesASphereOfTheThresholdRadius) {
    auto blob = BuiltBlob();
    const Vector3 centre = MakeVector(0.31f, -0.22f, 0.17f);
    blob->setSource(0, centre);
    // At distances of about 1000 to 3000 the other three add only about 1.4e-6 to the field, too
    // little to move the surface.
    for (int i = 1; i < 4; ++i) {
        blob->setSource(i, MakeVector(1000.0f * i, 0.0f, 0.0f));
    }
    blob->polygonise();
    ASSERT_GT(blob->vertexCount(), 300);
    const float radius = std::sqrt(1.0f / 5.2f); // 0.4385
    for (int v = 0; v < blob->vertexCount(); ++v) {
        const Vector3 p = blob->vertexPosition(v);
        const Vector3 n = blob->vertexNormal(v);
        // This check comes before the division by r below, which it keeps well away from zero.
        // Along a radial edge the straight line between two samples lies above the curve of 1 /
        // r^2, so it falls to 5.2 a little too far out.
        const float r = Distance(p, centre);
        // Linear interpolation of 1 / r^2 along edges 0.13 long errs outwards by up to ~0.012.
        ASSERT_NEAR(r, radius, 0.015f) << "vertex " << v;
        const Vector3 out = SubtractVectors(p, centre);
        // The dot product reaches 1 only for a normal of unit length along the radius; an inward
        // one gives -1 and a zero one 0.
        const float along = (out.x * n.x + out.y * n.y + out.z * n.z) / r;
        ASSERT_NEAR(along, 1.0f, 1e-4f) << "vertex " << v << ": the normal points outwards";
    }
}

TEST(Metaballs, ACornerAtTheThresholdCarriesItsEdgeVertices) {
    auto blob = BuiltBlob();
    for (int p = 0; p < Metaballs::kGridPoints; ++p) {
        blob->setValue(p, 0.0f);
    }
    const int corner = (10 * 35 + 12) * 35 + 14;
    blob->setValue(corner, 5.2f);
    blob->march();
    // The corner alone is not below 5.2: a small closed surface around it, all on it.
    ASSERT_EQ(blob->vertexCount(), 8 * 3);
    const Key at = KeyOf(blob->gridPosition(corner));
    for (int v = 0; v < blob->vertexCount(); ++v) {
        EXPECT_TRUE(KeyOf(blob->vertexPosition(v)) == at) << "vertex " << v;
    }
}

struct BlobCase {
    const char* name;
    Vector3 sources[4];
};

// GoogleTest finds this overload by argument type and prints the case's name in place of the raw
// bytes of the struct.
void PrintTo(const BlobCase& blobCase, std::ostream* out) {
    *out << blobCase.name;
}

class ClosedSurface : public ::testing::TestWithParam<BlobCase> {};

TEST_P(ClosedSurface, EveryEdgeIsUsedTwiceOnceEachWay) {
    auto blob = BuiltBlob();
    for (int i = 0; i < 4; ++i) {
        blob->setSource(i, GetParam().sources[i]);
    }
    blob->polygonise();
    ASSERT_GT(blob->vertexCount(), 0);
    ASSERT_EQ(blob->vertexCount() % 3, 0);
    std::map<std::pair<Key, Key>, int> directed;
    int degenerate = 0;
    for (int t = 0; t < blob->vertexCount(); t += 3) {
        const Key k[3] = {KeyOf(blob->vertexPosition(t)), KeyOf(blob->vertexPosition(t + 1)),
                          KeyOf(blob->vertexPosition(t + 2))};
        if (k[0] == k[1] || k[1] == k[2] || k[0] == k[2]) {
            ++degenerate;
            continue;
        }
        for (int e = 0; e < 3; ++e) {
            // Triangle (A, B, C) records A to B, B to C and C to A. A neighbour wound the same way
            // runs along their common edge backwards and records B to A.
            ++directed[{k[e], k[(e + 1) % 3]}];
        }
    }
    EXPECT_EQ(degenerate, 0);
    int open = 0;
    for (const auto& [edge, count] : directed) {
        const auto back = directed.find({edge.second, edge.first});
        // A missing reverse means a hole; a count of 2 means a neighbour with flipped winding or a
        // doubled triangle. Since keys are exact, neighbouring cubes must also compute the same
        // bits for a vertex on their shared grid edge.
        if (count != 1 || back == directed.end() || back->second != 1) {
            ++open;
        }
    }
    EXPECT_EQ(open, 0) << "of " << directed.size() << " directed edges";
}

// Sources inside the grid, far enough from its faces that the surface never reaches them.
const BlobCase kBlobCases[] = {
    {"OneBall",
     {{0.0f, 0.0f, 0.0f}, {50.0f, 0.0f, 0.0f}, {0.0f, 50.0f, 0.0f}, {0.0f, 0.0f, 50.0f}}},
    {"FourMerged",
     {{0.2f, 0.1f, 0.0f}, {-0.3f, 0.2f, 0.1f}, {0.1f, -0.35f, 0.2f}, {0.0f, 0.1f, -0.3f}}},
    {"TwoPairsSplitting",
     {{-0.9f, 0.0f, 0.0f}, {-0.45f, 0.1f, 0.0f}, {0.8f, 0.0f, 0.2f}, {0.35f, -0.1f, 0.0f}}},
    {"NearlyTouching",
     {{-0.47f, 0.013f, 0.0f}, {0.47f, -0.011f, 0.007f}, {0.0f, 0.9f, 0.0f}, {0.0f, -0.9f, 0.5f}}},
};

INSTANTIATE_TEST_SUITE_P(Metaballs, ClosedSurface, ::testing::ValuesIn(kBlobCases),
                         [](const ::testing::TestParamInfo<BlobCase>& param) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // the names must be unique.
                             return std::string(param.param.name);
                         });

TEST(Metaballs, AgreesWithATextbookPassAtShowTimes) {
    auto blob = BuiltBlob();
    ReferenceSurface reference;
    for (uint32_t tick : {0u, 71000u, 75250u, 80017u, 85399u}) {
        blob->move(tick);
        blob->polygonise();
        ReferenceSampleField(*blob, reference);
        for (int p = 0; p < Metaballs::kGridPoints; ++p) {
            // The samples must match exactly, so any later difference comes from the marching and
            // not from the field.
            ASSERT_EQ(blob->value(p), reference.values[p]) << "tick " << tick << " point " << p;
        }
        ReferenceMarch(*blob, reference);
        ASSERT_GT(blob->vertexCount(), 0) << "tick " << tick;
        // The sizes must agree before the reference is indexed by v. Vertices are compared by
        // position in the list, so the order of cubes and of triangles within a cube counts too.
        ASSERT_EQ(static_cast<std::size_t>(blob->vertexCount()), reference.positions.size())
            << "tick " << tick;
        for (int v = 0; v < blob->vertexCount(); ++v) {
            const Vector3 p = blob->vertexPosition(v);
            const Vector3 n = blob->vertexNormal(v);
            ASSERT_LT(Distance(p, reference.positions[v]), 1e-5f) << "tick " << tick << " v " << v;
            ASSERT_LT(Distance(n, reference.normals[v]), 1e-4f) << "tick " << tick << " v " << v;
        }
    }
}

TEST(Metaballs, StopsAppendingAtTheVertexLimit) {
    auto blob = BuiltBlob();
    // A checkerboard of values: every cube has four separate corners cut off, 12 vertices a
    // cube, 471648 in all.
    for (int z = 0; z < 35; ++z) {
        for (int y = 0; y < 35; ++y) {
            for (int x = 0; x < 35; ++x) {
                blob->setValue((z * 35 + y) * 35 + x, (x + y + z) % 2 == 0 ? 10.0f : 0.0f);
            }
        }
    }
    ReferenceSurface reference;
    // march() reads values without sampling, so the reference gets a copy of the checkerboard and
    // not a field computed from the sources.
    reference.values.resize(Metaballs::kGridPoints);
    for (int p = 0; p < Metaballs::kGridPoints; ++p) {
        reference.values[p] = blob->value(p);
    }
    ReferenceMarch(*blob, reference);
    ASSERT_EQ(reference.positions.size(), 471648u);
    blob->march();
    ASSERT_EQ(blob->vertexCount(), Metaballs::kMaxVertices);
    // The kept vertices must be the first ones, unchanged. At 12 vertices a cube, 359999 is the
    // last vertex of the 30000th cube.
    for (int v : {0, 1, 179999, 359998, 359999}) {
        EXPECT_LT(Distance(blob->vertexPosition(v), reference.positions[v]), 1e-5f) << v;
    }
    // The next frame starts from an empty list again.
    PlaceAllSources(*blob, MakeVector(100.0f, 0.0f, 0.0f));
    // polygonise() has to overwrite the checkerboard as well as reset the count; leftover values
    // of 10 would produce triangles again.
    blob->polygonise();
    EXPECT_EQ(blob->vertexCount(), 0);
}

} // namespace
