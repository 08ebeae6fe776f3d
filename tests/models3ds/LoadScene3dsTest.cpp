// The 3D Studio reader on small files built here: coordinates, local axes, normals, lights,
// materials and their map names, keyframer nodes, the links made after reading, and files that
// are malformed or beyond the scene's capacities.
#include "models/3ds/LoadScene3ds.h"
#include "resources/NamesEqual.h"
#include "tests/models3ds/StudioBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The tolerance is absolute and not scaled to the value: floats near 5 lie about 5e-7 apart, so
// the default allows barely two steps there. Sums that go through a square root need the wider one
// passed in. The checks are non-fatal, so one call can report several wrong components.
void ExpectVector(Vector3 v, float x, float y, float z, float tolerance = 1e-6f) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

// Given in the file's axes, where the triangle lies in the x-y plane. Vertex order matters: with
// face {0, 1, 2} it gives the file normal +z, which the reader turns into +y.
const std::vector<StudioVertex> kTriangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

// A main chunk around what body writes; the scene read from it at scale s.
template <typename Body> std::unique_ptr<Scene3ds> Read(Body body, float s = 1.0f) {
    // The body has to close the chunks it opens, because the end() after it is meant for the main
    // chunk. The byte buffer dies when this function returns, so whatever a test inspects must be
    // held by the scene itself.
    StudioBytes out;
    out.begin(0x4D4D);
    body(out);
    out.end();
    auto scene = std::make_unique<Scene3ds>();
    LoadScene3dsFromMemory(*scene, out.bytes().data(), out.bytes().size(), s);
    return scene;
}

TEST(NamesEqual, SameLengthAndCharacters) {
    struct Case {
        const char* a;
        const char* b;
        // The expected result is the number 1 or 0, not just true or false. A null first name is a
        // legal input that differs from "a".
        uint8_t equal;
    } cases[] = {{"ball", "ball", 1}, {"ball", "Ball", 0}, {"ball", "ball2", 0},
                 {"", "", 1},         {"", "a", 0},        {nullptr, "a", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(NamesEqual(c.a, c.b), c.equal) << (c.a ? c.a : "null") << " / " << c.b;
    }
}

TEST(LoadScene3ds, SwapsYAndZAndScalesLengths) {
    auto scene = Read(
        [](StudioBytes& out) {
            // The version stands directly in the main chunk, while the mesh version and the master
            // scale are children of 0x3D3D.
            out.begin(0x0002).u32(3).end();
            out.begin(0x3D3D);
            out.begin(0x3D3E).u32(2).end();
            out.begin(0x0100).f32(1.5f).end();
            WriteMesh(out, "box", {{100, 200, 300}, {0, 0, 0}, {1, 2, 3}}, {{0, 1, 2}});
            out.begin(0x4000).text("eye").begin(0x4700);
            // Position, target, bank and lens follow one another without chunks of their own. The
            // two points are scaled and swapped; bank and lens come through unchanged.
            out.vec(10, 20, 30).vec(40, 50, 60).f32(5.0f).f32(35.0f).end().end();
            out.begin(0x4000).text("lamp").begin(0x4600).vec(1, 2, 3);
            out.begin(0x0011).u8(255).u8(0).u8(51).end();
            out.begin(0x4610).vec(4, 5, 6).f32(20.0f).f32(30.0f);
            // This chunk has no data. Its presence alone sets rectangularSpot, and it lies inside
            // 0x4610, so the reader has to go on looking for children after the spot's fixed
            // fields.
            out.begin(0x4651).end();
            out.end().end().end();
            out.end();
        },
        0.01f);
    EXPECT_EQ(scene->version, 3u);
    EXPECT_EQ(scene->meshVersion, 2u);
    // The master scale is stored but not applied to the mesh: x = 100 becomes 100 * 0.01 = 1.0
    // below, not 1.5.
    EXPECT_FLOAT_EQ(scene->masterScale, 1.5f);
    EXPECT_FLOAT_EQ(scene->loadScale, 0.01f);
    // The camera and the lamp use the same named chunk 0x4000 as the mesh, yet add nothing to the
    // object count.
    ASSERT_EQ(scene->objectCount, 1);
    const SceneObject& box = scene->objects[0];
    EXPECT_STREQ(box.name, "box");
    EXPECT_FLOAT_EQ(box.scale, 0.01f);
    ASSERT_EQ(box.vertexCount, 3);
    // (100, 200, 300) is scaled to (1, 2, 3), then Y and Z change places, giving (1, 3, 2).
    ExpectVector(box.vertices[0], 1.0f, 3.0f, 2.0f);
    ExpectVector(box.vertices[2], 0.01f, 0.03f, 0.02f);
    ExpectVector(scene->cameraPosition, 0.1f, 0.3f, 0.2f);
    ExpectVector(scene->cameraTarget, 0.4f, 0.6f, 0.5f);
    EXPECT_FLOAT_EQ(scene->cameraBank, 5.0f);
    EXPECT_FLOAT_EQ(scene->cameraLens, 35.0f);

    ASSERT_EQ(scene->lightCount, 1);
    const SceneLight& lamp = scene->lights[0];
    EXPECT_STREQ(lamp.name, "lamp");
    ExpectVector(lamp.position, 0.01f, 0.03f, 0.02f);
    // Colour bytes are divided by 255, so 51 gives 0.2. The channels keep their order; the Y and Z
    // swap is for points.
    ExpectVector(lamp.colour, 1.0f, 0.0f, 0.2f);
    EXPECT_EQ(lamp.spot, 1);
    ExpectVector(lamp.target, 0.04f, 0.06f, 0.05f);
    EXPECT_FLOAT_EQ(lamp.hotspot, 20.0f);
    EXPECT_FLOAT_EQ(lamp.falloff, 30.0f);
    EXPECT_EQ(lamp.rectangularSpot, 1) << "settings nested in the spot chunk are read";
}

TEST(LoadScene3ds, NormalsAreSmoothedOverTheFaces) {
    // In the program's axes the triangle lies in the x-z plane: its normal is +y.
    auto scene = Read([](StudioBytes& out) { WriteMesh(out, "tri", kTriangle, {{0, 1, 2}}); });
    const SceneObject& tri = scene->objects[0];
    ASSERT_EQ(tri.normals.size(), 3u);
    for (const Vector3& n : tri.normals) {
        // Swapping two axes mirrors the space. The swapped edges (1, 0, 0) and (0, 0, 1) have the
        // cross product -y, so a reader that takes it in plain vertex order after the swap would
        // point normals the wrong way. The expected +y is the file's own normal +z, swapped.
        ExpectVector(n, 0.0f, 1.0f, 0.0f);
    }
    // A second face bent down by 90 degrees about the shared edge: the shared vertices get
    // the normalised mean.
    scene = Read([](StudioBytes& out) {
        // Face {0, 3, 1} has the file normal (0, -1, 0), which becomes (0, 0, -1). Vertices 0 and
        // 1 belong to both faces, 2 and 3 to one each.
        WriteMesh(out, "bent", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
                  {{0, 1, 2}, {0, 3, 1}});
    });
    const float half = std::sqrt(0.5f);
    ExpectVector(scene->objects[0].normals[2], 0.0f, 1.0f, 0.0f);
    ExpectVector(scene->objects[0].normals[3], 0.0f, 0.0f, -1.0f);
    // The sum (0, 1, 0) + (0, 0, -1) has length sqrt(2), so both components shrink to about
    // 0.7071. The two faces have equal areas, so weighting by area would give the same result.
    ExpectVector(scene->objects[0].normals[0], 0.0f, half, -half, 1e-5f);
}

TEST(LoadScene3ds, LocalAxesMoveTheMeshAndGiveItsMatrix) {
    auto scene = Read(
        [](StudioBytes& out) {
            // This mesh stands directly in the main chunk, without the 0x3D3D that surrounds it in
            // the first test. The reader accepts both places.
            out.begin(0x4000).text("axes").begin(0x4100);
            out.begin(0x4110).u16(2).vec(10, 20, 30).vec(11, 20, 30).end();
            // Three axis vectors come first and the origin last. The axes are the identity here,
            // so the numbers below come from the origin alone.
            out.begin(0x4160).vec(1, 0, 0).vec(0, 1, 0).vec(0, 0, 1).vec(10, 20, 30).end();
            out.end().end();
        },
        0.01f);
    const SceneObject& object = scene->objects[0];
    // The first vertex sits on the origin (10, 20, 30) and so lands on zero. The second is one
    // file unit away along X, which is 0.01 after scaling.
    ExpectVector(object.vertices[0], 0.0f, 0.0f, 0.0f);
    ExpectVector(object.vertices[1], 0.01f, 0.0f, 0.0f);
    // Elements 12 to 14 hold the translation. localAxes carries the origin negated, scaled and
    // swapped, (-0.1, -0.3, -0.2), which brings the vertices to the local origin; matrix carries
    // the opposite and puts the mesh back in its place.
    EXPECT_NEAR(object.localAxes.m[12], -0.1f, 1e-6f);
    EXPECT_NEAR(object.localAxes.m[13], -0.3f, 1e-6f);
    EXPECT_NEAR(object.localAxes.m[14], -0.2f, 1e-6f);
    EXPECT_NEAR(object.matrix.m[12], 0.1f, 1e-6f);
    EXPECT_NEAR(object.matrix.m[13], 0.3f, 1e-6f);
    EXPECT_NEAR(object.matrix.m[14], 0.2f, 1e-6f);

    // Axes turned a quarter about the file's Z: the file's X axis becomes Y.
    scene = Read([](StudioBytes& out) {
        out.begin(0x4000).text("turned").begin(0x4100);
        // With the origin at zero only the turn acts on this vertex. Being (1, 0, 0), it picks out
        // the row of A that belongs to the X axis.
        out.begin(0x4110).u16(1).vec(1, 0, 0).end();
        out.begin(0x4160).vec(0, 1, 0).vec(-1, 0, 0).vec(0, 0, 1).vec(0, 0, 0).end();
        out.end().end();
    });
    // Rows of A: (0, 0, 1) for the X axis (0, 1, 0) swapped, then Z, then Y.
    ExpectVector(scene->objects[0].vertices[0], 0.0f, 0.0f, 1.0f);
}

TEST(LoadScene3ds, MaterialsAndTheirMapNames) {
    auto scene = Read([](StudioBytes& out) {
        out.begin(0x3D3D);
        out.begin(0xAFFF).begin(0xA000).text("steel").end();
        // A colour may come in two forms inside one parent, and both are kept: the bytes go to
        // rgb, where 51 / 255 = 0.2, and the floats of 0x0013 go to gammaRgb unchanged.
        out.begin(0xA020).begin(0x0011).u8(255).u8(51).u8(0).end();
        out.begin(0x0013).vec(0.5f, 0.25f, 1.0f).end().end();
        // Percentages also have two forms. The 16-bit one counts whole percent and is divided by
        // 100, so 45 gives 0.45; the float one on the next line is already a fraction and is taken
        // as it is.
        out.begin(0xA040).begin(0x0030).u16(45).end().end();
        out.begin(0xA050).begin(0x0031).f32(0.75f).end().end();
        out.begin(0xA200).begin(0x0030).u16(100).end().begin(0xA300).text("METAL.JPG").end();
        out.begin(0xA354).f32(2.0f).end().begin(0xA35C).f32(90.0f).end().end();
        out.begin(0xA33E).begin(0xA300).text("mask.jpg").end().end();
        out.end();
        WriteMaterial(out, "glass", "szyba.jpg");
        // An empty map name leaves the texture marked as not present and takes no place in the
        // list of map names.
        WriteMaterial(out, "plain", "");
        out.end();
    });
    ASSERT_EQ(scene->materialCount, 3);
    const SceneMaterial& steel = scene->materials[0];
    EXPECT_STREQ(steel.name, "steel");
    EXPECT_FLOAT_EQ(steel.diffuse.rgb[1], 0.2f);
    EXPECT_FLOAT_EQ(steel.diffuse.gammaRgb[1], 0.25f);
    EXPECT_FLOAT_EQ(steel.shininess, 0.45f);
    EXPECT_FLOAT_EQ(steel.transparency, 0.75f);
    const MaterialMap& texture = steel.maps[kMapTexture];
    EXPECT_EQ(texture.present, 1);
    EXPECT_STREQ(texture.fileName, "METAL.JPG");
    EXPECT_FLOAT_EQ(texture.uScale, 2.0f);
    EXPECT_FLOAT_EQ(texture.rotation, 90.0f);
    EXPECT_EQ(steel.maps[kMaskTexture].present, 1);
    EXPECT_EQ(scene->materials[2].maps[kMapTexture].present, 0);

    ASSERT_EQ(scene->mapNameCount, 3);
    // EXPECT_EQ on C strings compares addresses, so this asks for more than equal text: the list
    // entry points at the material's own fileName field. Moving or overwriting the material would
    // change what the list shows.
    EXPECT_EQ(scene->mapNames[0], texture.fileName);
    // The list is filled material by material, with a material's texture ahead of its mask:
    // METAL.JPG is 0, mask.jpg 1 and szyba.jpg 2. mapIndex is the way back from a map to its
    // entry.
    EXPECT_EQ(steel.maps[kMaskTexture].mapIndex, 1);
    EXPECT_STREQ(scene->mapNames[1], "mask.jpg");
    EXPECT_EQ(scene->materials[1].maps[kMapTexture].mapIndex, 2);
    EXPECT_STREQ(scene->mapNames[2], "szyba.jpg");
}

TEST(LoadScene3ds, MaterialGroupsBindToTheLastMaterialOfTheirName) {
    auto scene = Read([](StudioBytes& out) {
        // The indices are steel 0, glass 1, Paint 2 and glass 3, so a search that stopped at the
        // first match would give 1 for "glass".
        for (const char* name : {"steel", "glass", "Paint", "glass"}) {
            WriteMaterial(out, name, "");
        }
        WriteMesh(out, "thing", kTriangle, {{0, 1, 2}}, {"glass", "steel", "paint", "none"});
    });
    const SceneObject& thing = scene->objects[0];
    ASSERT_EQ(thing.groupCount, 4);
    const struct {
        const char* name;
        uint16_t material;
    } expected[] = {{"glass", 3}, {"steel", 0}, {"paint", 0}, {"none", 0}};
    for (int g = 0; g < 4; ++g) {
        EXPECT_STREQ(thing.groups[g].name, expected[g].name);
        // Index 0 has two meanings here: "steel" really is material 0, while "paint" (the case
        // differs) and "none" get 0 because nothing matched. The index alone does not tell the two
        // apart.
        EXPECT_EQ(thing.groups[g].materialIndex, expected[g].material) << expected[g].name;
        EXPECT_EQ(thing.groups[g].faceCount, 1);
    }
}

TEST(LoadScene3ds, ObjectNodesFindEveryObjectOfTheirName) {
    auto scene = Read(
        [](StudioBytes& out) {
            WriteMesh(out, "ball", kTriangle, {{0, 1, 2}});
            WriteMesh(out, "wall", kTriangle, {{0, 1, 2}});
            WriteMesh(out, "ball", kTriangle, {{0, 1, 2}});
            out.begin(0xB000);
            out.begin(0xB008).u32(0).u32(100).end();
            // Two meshes are called "ball", and this single node has to give its id, pivot and
            // tracks to both.
            WriteObjectNode(out, "ball", 4, kNoParentNode, {1, 2, 3},
                            {{0, 1, 2, 3}, {10, 4, 5, 6}});
            // No mesh has this name, so the node gets an object of its own without vertices. Its
            // parent is given as node id 4, not as a place in the object array.
            WriteObjectNode(out, "dummy", 2, 4);
            out.end();
        },
        0.01f);
    EXPECT_EQ(scene->endFrame, 100u);
    ASSERT_EQ(scene->objectCount, 4);
    // Sorted by node id: wall (no node, 0), dummy (2), ball, ball (4).
    EXPECT_STREQ(scene->objects[0].name, "wall");
    EXPECT_EQ(scene->objects[0].nodeId, 0);
    // A mesh without a node keeps parentNode 0, which is not the same as kNoParentNode.
    EXPECT_EQ(scene->objects[0].parentNode, 0);
    const SceneObject& dummy = scene->objects[1];
    EXPECT_STREQ(dummy.name, "dummy");
    EXPECT_EQ(dummy.vertexCount, 0);
    EXPECT_TRUE(dummy.faces.empty());
    EXPECT_EQ(dummy.parentNode, 4);
    // parentIndex is a place in the sorted array, so it can be worked out only once the order is
    // final. Places 2 and 3 both hold node id 4, and the later one wins.
    EXPECT_EQ(dummy.parentIndex, 3) << "the last object with node id 4";
    for (int i : {2, 3}) {
        const SceneObject& ball = scene->objects[i];
        EXPECT_STREQ(ball.name, "ball");
        EXPECT_EQ(ball.nodeId, 4);
        EXPECT_EQ(ball.parentNode, kNoParentNode);
        // The pivot (1, 2, 3) is scaled, swapped and also negated. The position keys below are
        // scaled and swapped but keep their sign.
        ExpectVector(ball.pivot, -0.01f, -0.03f, -0.02f);
        const KeyTrack& position = ball.tracks[kTrackPosition];
        ASSERT_EQ(position.keyCount, 2u);
        EXPECT_EQ(position.frames[1], 10u);
        ExpectVector(position.values[1], 0.04f, 0.06f, 0.05f);
        EXPECT_EQ(ball.tracks[kTrackSpare].keyCount, 0u);
    }
}

TEST(LoadScene3ds, InstanceNameAndCameraNodes) {
    auto scene = Read([](StudioBytes& out) {
        WriteMesh(out, "copy", kTriangle, {{0, 1, 2}});
        out.begin(0xB000);
        out.begin(0xB002).begin(0xB010).text("orig").u16(0).u16(0).u16(kNoParentNode).end();
        // The node is called "orig" but its instance name equals the mesh name. Matching on "orig"
        // would leave the mesh without node 7 and add a second object.
        out.begin(0xB011).text("copy").end().begin(0xB030).u16(7).end().end();
        out.begin(0xB003).begin(0xB010).text("cam").u16(1).u16(2).u16(kNoParentNode).end();
        WriteTrack(out, 0xB020, {{0, 1, 2, 3}, {5, 4, 5, 6}});
        // The track header is a 16-bit field, two 32-bit fields and the key count, here 1. The key
        // itself is a frame number, a 16-bit word of spline flags and, for roll, a single float in
        // place of a vector.
        out.begin(0xB024).u16(0).u32(0).u32(0).u32(1).u32(0).u16(0).f32(0.5f).end();
        out.end();
        // The target node comes without a name chunk, and its track is read all the same.
        out.begin(0xB004);
        WriteTrack(out, 0xB020, {{0, 7, 8, 9}});
        out.end();
        out.end();
    });
    ASSERT_EQ(scene->objectCount, 1);
    EXPECT_EQ(scene->objects[0].nodeId, 7) << "the instance name is the one matched";
    EXPECT_STREQ(scene->cameraNode.name, "cam");
    EXPECT_EQ(scene->cameraNode.flags1, 1);
    EXPECT_EQ(scene->cameraNode.flags2, 2);
    ASSERT_EQ(scene->cameraNode.tracks[kNodePosition].keyCount, 2u);
    ExpectVector(scene->cameraNode.tracks[kNodePosition].values[1], 4, 6, 5);
    ASSERT_EQ(scene->cameraNode.tracks[kNodeRoll].keyCount, 1u);
    EXPECT_FLOAT_EQ(scene->cameraNode.tracks[kNodeRoll].scalars[0], 0.5f);
    ASSERT_EQ(scene->targetNode.tracks[kNodePosition].keyCount, 1u);
}

TEST(SortObjectsByNode, StableOrderAndParentIndices) {
    auto scene = std::make_unique<Scene3ds>();
    const struct {
        const char* name;
        uint16_t node;
        uint16_t parent;
    } objects[] = {{"a", 3, 1}, {"b", 1, kNoParentNode}, {"c", 2, 3}, {"d", 1, 2}, {"e", 0, 9}};
    for (const auto& o : objects) {
        SceneObject& object = scene->objects[scene->objectCount++];
        std::strcpy(object.name, o.name);
        object.nodeId = o.node;
        object.parentNode = o.parent;
        // The records get from one vertex ("a") to five ("e"), so the vertex count shows later
        // whether the arrays moved together with the names.
        object.vertices.assign(o.name[0] - 'a' + 1, Vector3{0, 0, 0});
    }
    SortObjectsByNode(*scene);
    const char* order[] = {"e", "b", "d", "c", "a"};
    // After sorting, e, b, d, c, a have the node ids 0, 1, 1, 2, 3. Object a wants parent node 1,
    // held by b and d, and gets the later one, place 2; d wants node 2, which is c at place 3.
    // Both e, whose parent 9 does not exist, and b, which has no parent, get 0, so a 0 must be
    // read together with parentNode.
    const uint16_t parents[] = {0, 0, 3, 4, 2};
    for (int i = 0; i < 5; ++i) {
        const SceneObject& object = scene->objects[i];
        // Objects b and d share node id 1 and must keep the order they were added in. An unstable
        // sort could exchange them and change the parent found for a.
        EXPECT_STREQ(object.name, order[i]);
        EXPECT_EQ(object.vertices.size(), static_cast<size_t>(order[i][0] - 'a' + 1))
            << "whole records move";
        EXPECT_EQ(object.parentIndex, parents[i]) << object.name;
    }
}

TEST(GenerateTexCoords, FractionsOfFiveTimesTheCoordinates) {
    SceneObject object;
    object.vertices = {MakeVector(0.33f, 0.1f, -0.07f), MakeVector(-0.3f, 0.0f, 0.0f)};
    GenerateTexCoords(object);
    EXPECT_EQ(object.hasTexCoords, 1);
    ASSERT_EQ(object.texCoords.size(), 2u);
    // Five times the vertex is (1.65, 0.5, -0.35). The whole part is dropped, and u adds the
    // fractions of x and z, 0.65 - 0.35 = 0.3, while v adds those of y and z, 0.5 - 0.35 = 0.15.
    EXPECT_NEAR(object.texCoords[0].u, 0.65f - 0.35f, 1e-5f);
    EXPECT_NEAR(object.texCoords[0].v, 0.5f - 0.35f, 1e-5f);
    // 5 * -0.3 = -1.5 is cut towards zero, leaving -0.5. Taking the fraction with floor would give
    // +0.5 and shift the texture.
    EXPECT_NEAR(object.texCoords[1].u, -0.5f, 1e-5f) << "negative inputs keep their sign";

    // A mesh with coordinates of its own keeps them.
    auto scene = Read([](StudioBytes& out) {
        out.begin(0x4000).text("uv").begin(0x4100);
        out.begin(0x4110).u16(2).vec(0.33f, 0.1f, 0.0f).vec(0, 0, 0).end();
        out.begin(0x4140).u16(2).f32(0.25f).f32(0.75f).f32(1.0f).f32(2.0f).end();
        out.end().end();
        WriteMesh(out, "plain", {{0.33f, 0.0f, 0.1f}}, {});
    });
    EXPECT_FLOAT_EQ(scene->objects[0].texCoords[0].v, 0.75f);
    // Coordinates from the file are not reduced to a fraction: 1.0 stays 1.0.
    EXPECT_FLOAT_EQ(scene->objects[0].texCoords[1].u, 1.0f);
    EXPECT_NEAR(scene->objects[1].texCoords[0].u, 0.65f, 1e-5f);
}

// --- malformed and oversized files ------------------------------------------------------

TEST(LoadScene3ds, RecordsBeyondTheCapacitiesAreSkipped) {
    auto scene = Read([](StudioBytes& out) {
        for (int i = 0; i < kMaxObjects + 5; ++i) {
            WriteMesh(out, "m" + std::to_string(i), kTriangle, {{0, 1, 2}});
        }
        for (int i = 0; i < kMaxMaterials + 2; ++i) {
            WriteMaterial(out, "mat" + std::to_string(i), "x.jpg");
        }
        std::vector<std::string> groups;
        for (int i = 0; i < kMaxMaterialGroups + 3; ++i) {
            groups.push_back("g" + std::to_string(i));
        }
        // The name repeats that of the first mesh, but the record is not merged into it. It is
        // skipped whole and counted once; the surplus groups inside it add nothing to
        // recordsSkipped.
        WriteMesh(out, "m0", kTriangle, {{0, 1, 2}}, groups); // beyond the objects too
        out.begin(0x4000).text("lamps");
        for (int i = 0; i < kMaxLights + 4; ++i) {
            out.begin(0x4600).vec(1, 1, 1).end();
        }
        out.end();
        out.begin(0xB000);
        for (int i = 0; i < kMaxAmbientNodes + 3; ++i) {
            out.begin(0xB001).begin(0xB030).u16(static_cast<uint16_t>(i)).end().end();
        }
        // A node that matches no mesh needs a new object, and the array is already full, so the
        // node is skipped too.
        WriteObjectNode(out, "no such object", 1, kNoParentNode);
        out.begin(0xB008).u32(0).u32(60).end();
        out.end();
    });
    EXPECT_EQ(scene->objectCount, kMaxObjects);
    // The first records are kept and the later ones dropped. The ambient nodes below show the
    // same, each having its own index as node id.
    EXPECT_STREQ(scene->objects[kMaxObjects - 1].name, "m199");
    EXPECT_EQ(scene->materialCount, kMaxMaterials);
    // The kept materials share the map name "x.jpg" and still take one entry each: equal names are
    // not merged.
    EXPECT_EQ(scene->mapNameCount, kMaxMaterials);
    EXPECT_EQ(scene->lightCount, kMaxLights);
    EXPECT_EQ(scene->ambientNodeCount, kMaxAmbientNodes);
    EXPECT_EQ(scene->ambientNodes[kMaxAmbientNodes - 1].nodeId, kMaxAmbientNodes - 1);
    EXPECT_EQ(scene->endFrame, 60u) << "reading goes on after the skipped records";
    // 5 + 1 meshes, 2 materials, 4 lights, 3 ambient nodes, the node-only object.
    EXPECT_EQ(scene->recordsSkipped, 6u + 2u + 4u + 3u + 1u);
    // Running out of room is counted apart from damage. The skipped chunks are well formed, so
    // none of them counts as cut.
    EXPECT_EQ(scene->chunksCut, 0u);

    // The group limit needs a scene of its own, because a mesh has to be kept before its groups
    // can be looked at.
    auto grouped = Read([](StudioBytes& out) {
        std::vector<std::string> groups;
        for (int i = 0; i < kMaxMaterialGroups + 3; ++i) {
            groups.push_back("g" + std::to_string(i));
        }
        WriteMesh(out, "many", kTriangle, {{0, 1, 2}}, groups);
    });
    EXPECT_EQ(grouped->objects[0].groupCount, kMaxMaterialGroups);
    EXPECT_STREQ(grouped->objects[0].groups[kMaxMaterialGroups - 1].name, "g15");
}

TEST(LoadScene3ds, LongTextsAreCutToTheirFields) {
    const std::string longName(40, 'n');
    const std::string longMap(300, 'f');
    auto scene = Read([&](StudioBytes& out) {
        WriteMaterial(out, longName, longMap);
        WriteMesh(out, longName, kTriangle, {{0, 1, 2}}, {longName});
    });
    // A field of kNameSize characters holds kNameSize - 1 of the text and the closing zero.
    EXPECT_EQ(std::string(scene->materials[0].name), longName.substr(0, kNameSize - 1));
    EXPECT_EQ(std::string(scene->materials[0].maps[0].fileName),
              longMap.substr(0, kMapFileNameSize - 1));
    ASSERT_EQ(scene->objectCount, 1);
    EXPECT_EQ(std::string(scene->objects[0].name), longName.substr(0, kNameSize - 1));
    EXPECT_EQ(scene->objects[0].vertexCount, 3) << "the rest of the name was consumed";
    EXPECT_EQ(scene->objects[0].groups[0].faceCount, 1);
    EXPECT_EQ(scene->objects[0].groups[0].materialIndex, 0);
}

TEST(LoadScene3ds, ArraysStopWhereTheirChunkEnds) {
    auto scene = Read([](StudioBytes& out) {
        out.begin(0x4000).text("short").begin(0x4100);
        // The count promises 1000 vertices but the chunk has room for three. The chunk's end
        // decides, and vertexCount becomes the number really read.
        out.begin(0x4110).u16(1000).vec(1, 2, 3).vec(4, 5, 6).vec(7, 8, 9).end();
        out.begin(0x4140).u16(3).f32(0.5f).f32(0.25f).end();
        // Of the 50 faces promised two are there, four 16-bit numbers each: (0, 1, 2) and (0, 1,
        // 3), both followed by a flags word. Vertex 3 does not exist among three vertices.
        out.begin(0x4120).u16(50).u16(0).u16(1).u16(2).u16(0).u16(0).u16(1).u16(3).u16(0).end();
        out.end().end();
        out.begin(0xB000);
        out.begin(0xB002).begin(0xB010).text("short").u16(0).u16(0).u16(kNoParentNode).end();
        out.begin(0xB020).u16(0).u32(0).u32(0).u32(1000);
        // A position key takes 4 + 2 + 12 = 18 bytes. The third has 10, its frame, flags and one
        // float, before the chunk ends.
        out.u32(0).u16(0).vec(1, 1, 1).u32(4).u16(0).vec(2, 2, 2).u32(9).u16(0).f32(1.0f).end();
        out.end().end();
    });
    const SceneObject& object = scene->objects[0];
    EXPECT_EQ(object.vertexCount, 3);
    ASSERT_EQ(object.faceCount, 1) << "the face naming vertex 3 is dropped";
    EXPECT_EQ(object.faces[0].c, 2);
    // One pair was in the file, yet there is an entry for each vertex, with zeros filling the
    // rest. Code that indexes texCoords by vertex relies on the equal sizes.
    ASSERT_EQ(object.texCoords.size(), 3u);
    EXPECT_FLOAT_EQ(object.texCoords[0].v, 0.25f);
    EXPECT_FLOAT_EQ(object.texCoords[2].u, 0.0f);
    EXPECT_EQ(object.tracks[kTrackPosition].keyCount, 2u) << "a partial third key is not read";
}

TEST(LoadScene3ds, SplineParametersOfAKeyAreSteppedOver) {
    auto scene = Read([](StudioBytes& out) {
        WriteMesh(out, "spline", kTriangle, {{0, 1, 2}});
        out.begin(0xB000).begin(0xB002);
        out.begin(0xB010).text("spline").u16(0).u16(0).u16(kNoParentNode).end();
        out.begin(0xB020).u16(0).u32(0).u32(0).u32(2);
        // 0x0009 has two bits set, and a float follows for each one, 8 bytes in total before the
        // value. Without stepping over them the key would start with 0.5 and 0.25, and the next
        // frame number would be read from the wrong place.
        out.u32(0).u16(0x0009).f32(0.5f).f32(0.25f).vec(1, 2, 3); // tension and ease to
        out.u32(20).u16(0).vec(4, 5, 6).end();
        out.end().end();
    });
    const KeyTrack& track = scene->objects[0].tracks[kTrackPosition];
    ASSERT_EQ(track.keyCount, 2u);
    ExpectVector(track.values[0], 1, 3, 2);
    EXPECT_EQ(track.frames[1], 20u);
    ExpectVector(track.values[1], 4, 6, 5);
}

TEST(LoadScene3ds, ABadChunkEndsItsParentOnly) {
    struct Case {
        const char* what;
        uint32_t length; // of a chunk inside the first mesh, after its vertices
    } cases[] = {{"length below the header", 3}, {"length past the mesh", 4000}};
    for (const Case& c : cases) {
        auto scene = Read([&](StudioBytes& out) {
            out.begin(0x4000).text("broken").begin(0x4100);
            out.begin(0x4110).u16(3).vec(0, 0, 0).vec(1, 0, 0).vec(0, 1, 0).end();
            // rawHeader writes the length it is given instead of one counted from the data, so it
            // has no matching end(). A length includes the 6 bytes of the header: 3 is too short
            // to step past it, and 4000 reaches beyond the enclosing mesh.
            out.rawHeader(0x4120, c.length).u16(1).u16(0).u16(1).u16(2).u16(0);
            out.end().end();
            WriteMesh(out, "next", kTriangle, {{0, 1, 2}});
        });
        ASSERT_EQ(scene->objectCount, 2) << c.what;
        EXPECT_EQ(scene->objects[0].vertexCount, 3) << c.what;
        // The face data does follow the header, but with a length that cannot be trusted it is not
        // read. The vertices read before it stay.
        EXPECT_EQ(scene->objects[0].faceCount, 0) << c.what;
        EXPECT_STREQ(scene->objects[1].name, "next") << c.what;
        EXPECT_EQ(scene->objects[1].faceCount, 1) << c.what;
        EXPECT_EQ(scene->chunksCut, 1u) << c.what;
    }
}

TEST(LoadScene3ds, TruncatedFilesAndMissingFiles) {
    StudioBytes out;
    out.begin(0x4D4D);
    WriteMesh(out, "whole", kTriangle, {{0, 1, 2}});
    WriteMesh(out, "cut", kTriangle, {{0, 1, 2}});
    out.end();
    const std::vector<uint8_t>& bytes = out.bytes();
    // The file is cut at each possible byte, from nothing to the whole, so the end falls inside
    // headers, names, counts and arrays in turn.
    for (size_t size = 0; size <= bytes.size(); ++size) {
        auto scene = std::make_unique<Scene3ds>();
        LoadScene3dsFromMemory(*scene, bytes.data(), size, 1.0f);
        EXPECT_LE(scene->objectCount, 2) << size;
        for (int i = 0; i < scene->objectCount; ++i) {
            const SceneObject& object = scene->objects[i];
            // Normals and texture coordinates must match the vertices even when the cut removes
            // the chunks after them, so the steps that make them have to run on incomplete meshes
            // as well.
            EXPECT_EQ(object.normals.size(), object.vertices.size()) << size;
            EXPECT_EQ(object.texCoords.size(), object.vertices.size()) << size;
            for (const Face& f : object.faces) {
                EXPECT_LT(std::max({f.a, f.b, f.c}), object.vertexCount) << size;
            }
        }
        if (size == bytes.size()) {
            EXPECT_EQ(scene->objectCount, 2);
        }
    }

    // A main chunk whose length does not even cover its header, or runs past the file.
    for (uint32_t length : {0u, 3u, 5u, 0xFFFFFFFFu}) {
        std::vector<uint8_t> lying = bytes;
        for (int i = 0; i < 4; ++i) {
            // The length follows the 2-byte chunk id and is stored lowest byte first, in bytes 2
            // to 5.
            lying[2 + i] = static_cast<uint8_t>(length >> (8 * i));
        }
        auto scene = std::make_unique<Scene3ds>();
        LoadScene3dsFromMemory(*scene, lying.data(), lying.size(), 1.0f);
        // Lengths 0, 3 and 5 do not cover the 6-byte header, and nothing is read. 0xFFFFFFFF is
        // limited to the bytes there are, so both meshes load.
        EXPECT_EQ(scene->objectCount, length > 6 ? 2 : 0) << length;
    }

    auto scene = std::make_unique<Scene3ds>();
    LoadScene3ds(*scene, "/nonexistent/scene.3ds", 0.01f);
    EXPECT_EQ(scene->objectCount, 0);
    EXPECT_EQ(scene->loadScale, 0.0f) << "a file that cannot be opened leaves the scene alone";
    // A null path is treated like a file that cannot be opened: no crash and no objects.
    LoadScene3ds(*scene, nullptr, 0.01f);
    EXPECT_EQ(scene->objectCount, 0);
}

} // namespace
