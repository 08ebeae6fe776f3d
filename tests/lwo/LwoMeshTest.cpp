// Building the interleaved mesh of a LightWave object's first layer: positions, normals and the
// UV map's values per point, the part per surface and the picture name of the first clip.
#include "models/lwo/LwoMesh.h"
#include "models/lwo/LwoObject.h"

#include "tests/lwo/LwoBytes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The triples run z, y, x as in the file, so {0, 0, 1} is the point x = 1, y = 0.
const std::vector<std::vector<float>> kQuad = {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}};

Bytes uvMap() {
    // Entries in another order than the points, so that the point index decides.
    Body map;
    // The map's type, its number of values per point and its name come first; each entry is then a
    // point index and two floats.
    map.id("TXUV").u2(2).s0("uv");
    map.vx(3).f4(0.0f).f4(1.0f);
    map.vx(1).f4(1.0f).f4(0.0f);
    map.vx(0).f4(0.0f).f4(0.0f);
    map.vx(2).f4(1.0f).f4(1.0f);
    return chunk("VMAP", map);
}

Bytes clip(const std::string& name) {
    return chunk("CLIP", Body().u4(1).sub("STIL", Body().s0(name)));
}

Bytes surface(const std::string& name) {
    return chunk("SURF", Body().s0(name).s0("").sub("SIDE", Body().u2(1)));
}

// A failed ASSERT leaves only this helper, and the calling test runs on. The object is gone when
// the helper returns, so the tests see just what the mesh itself keeps.
void build(LwoMesh& mesh, const std::vector<Bytes>& chunks) {
    LwoObject object;
    const Bytes file = lwo(chunks);
    ASSERT_TRUE(object.loadBytes(file.data(), file.size())) << object.failureReason();
    ASSERT_TRUE(mesh.build(object));
}

TEST(LwoMesh, StartsWithoutParts) {
    LwoMesh mesh;
    EXPECT_EQ(mesh.partCount(), 0);
}

TEST(LwoMesh, EachPointCarriesTheValuesOfTheEntryNamingIt) {
    LwoMesh mesh;
    build(mesh, {layerChunk(0), pointsChunk(kQuad), uvMap(), facesChunk({{0, 1, 2}, {0, 2, 3}}),
                 clip("skin.jpg"), surface("Skin")});
    ASSERT_EQ(mesh.partCount(), 1);
    const LwoMeshPart& part = mesh.parts[0];
    ASSERT_EQ(part.vertexCount(), 4);
    EXPECT_EQ(part.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    // Expected values in point order. The file's first entry is (0, 1) for point 3, so assigning
    // entries by their position would give that value to point 0.
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        EXPECT_FLOAT_EQ(part.vertices[p].texCoord.s, uv[p][0]);
        EXPECT_FLOAT_EQ(part.vertices[p].texCoord.t, uv[p][1]);
        EXPECT_FLOAT_EQ(part.vertices[p].position.x, kQuad[p][2]);
        EXPECT_FLOAT_EQ(part.vertices[p].position.y, kQuad[p][1]);
        // Points 0, 1, 2 run counterclockwise in x and y, so the cross product of their edges
        // points to +z; the expected normal is the opposite one.
        EXPECT_FLOAT_EQ(part.vertices[p].normal.z, -1.0f);
    }
    ASSERT_NE(part.texture, nullptr);
    ASSERT_NE(part.texture->pixels, nullptr);
    // At this stage pixels holds the clip's file name as a C string, not image data.
    EXPECT_STREQ(reinterpret_cast<const char*>(part.texture->pixels), "skin.jpg");
    EXPECT_EQ(part.texture->name, 0u) << "the owner loads the picture";
}

TEST(LwoMesh, HasAPartPerSurfaceAndFillsTheFirst) {
    LwoMesh mesh;
    build(mesh, {layerChunk(0), pointsChunk(kQuad), facesChunk({{0, 1, 2}}), surface("A"),
                 surface("B"), surface("C")});
    // Three surfaces give three parts, but the points and triangles all go to the first and the
    // others stay empty.
    ASSERT_EQ(mesh.partCount(), 3);
    EXPECT_EQ(mesh.parts[0].indexCount(), 3);
    EXPECT_EQ(mesh.parts[1].vertexCount(), 0);
    EXPECT_EQ(mesh.parts[2].indexCount(), 0);
}

TEST(LwoMesh, WithoutSurfaceMapOrClipStillBuildsOnePart) {
    LwoMesh mesh;
    build(mesh, {layerChunk(0), pointsChunk(kQuad), facesChunk({{0, 1, 2}})});
    ASSERT_EQ(mesh.partCount(), 1);
    const LwoMeshPart& part = mesh.parts[0];
    // Point 3 is in no triangle and is still kept, so the file's point indices stay valid.
    EXPECT_EQ(part.vertexCount(), 4);
    EXPECT_EQ(part.texture, nullptr) << "no UV map, no picture";
    for (const MeshVertex& v : part.vertices) {
        EXPECT_EQ(v.texCoord.s, 0.0f);
        EXPECT_EQ(v.texCoord.t, 0.0f);
    }

    LwoMesh mapped;
    build(mapped, {layerChunk(0), pointsChunk(kQuad), uvMap(), facesChunk({{0, 1, 2}})});
    // The UV map alone is enough for a texture record; the clip only adds the name.
    ASSERT_NE(mapped.parts[0].texture, nullptr);
    EXPECT_EQ(mapped.parts[0].texture->pixels, nullptr) << "no clip, no name";
}

TEST(LwoMesh, BuildingAgainReplacesTheParts) {
    LwoMesh mesh;
    build(mesh,
          {layerChunk(0), pointsChunk(kQuad), facesChunk({{0, 1, 2}}), surface("A"), surface("B")});
    LwoObject empty;
    // An object that has loaded nothing still builds, and its single empty part replaces both A
    // and B.
    ASSERT_TRUE(mesh.build(empty));
    ASSERT_EQ(mesh.partCount(), 1);
    EXPECT_EQ(mesh.parts[0].vertexCount(), 0);
}

} // namespace
