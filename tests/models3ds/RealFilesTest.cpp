// The 3D Studio reader on files written by other tools (beside the source tree, skipped when
// absent) and on the show's own scene, with lib3ds as the witness: every file loads or is
// refused without harm, and where lib3ds reads a file within the scene's capacities the mesh,
// vertex and face counts agree.
#include "models/3ds/LoadScene3ds.h"
#include "resources/DataPack.h"
#include "resources/MaterialTextures.h"
#include "resources/PackFormat.h"
#include "resources/TempFile.h"

#include <gtest/gtest.h>

#include <lib3ds/file.h>
#include <lib3ds/mesh.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Counts = std::vector<std::pair<uint32_t, uint32_t>>; // (vertices, faces) per mesh, sorted

// Runs the reader and lib3ds over the same files and compares what they found as lists of vertex
// and face counts. Witness appends lib3ds's counts and returns false if the library cannot load
// the file; MeshCounts draws the same kind of list from the scene. Both are sorted, because the
// scene orders its objects by node id and lib3ds keeps an order of its own. ExpectDrawable is
// applied to every loaded scene first, including those for which no comparison is possible.
bool Witness(const std::string& path, Counts& counts) {
    std::unique_ptr<Lib3dsFile, void (*)(Lib3dsFile*)> file(lib3ds_file_load(path.c_str()),
                                                            lib3ds_file_free);
    if (!file) {
        return false;
    }
    for (Lib3dsMesh* mesh = file->meshes; mesh != nullptr; mesh = mesh->next) {
        counts.emplace_back(mesh->points, mesh->faces);
    }
    std::sort(counts.begin(), counts.end());
    return true;
}

// Vertex and face counts must fit in 16 bits and the meshes in the object array; otherwise the
// reader has to leave something out and the two lists could not agree. An empty list passes.
bool WithinCapacities(const Counts& counts) {
    if (counts.size() > static_cast<size_t>(kMaxObjects)) {
        return false;
    }
    return std::all_of(counts.begin(), counts.end(),
                       [](const auto& c) { return c.first <= 0xFFFF && c.second <= 0xFFFF; });
}

// The meshes the reader kept (node-only objects carry no load scale).
Counts MeshCounts(const Scene3ds& scene) {
    Counts counts;
    for (int i = 0; i < scene.objectCount; ++i) {
        const SceneObject& object = scene.objects[i];
        // This works only for scenes loaded with a scale other than zero, as the callers here do;
        // with a scale of zero no mesh would be counted.
        if (object.scale != 0.0f) {
            counts.emplace_back(object.vertexCount, object.faceCount);
        }
    }
    std::sort(counts.begin(), counts.end());
    return counts;
}

// The invariants the player relies on, whatever the file held.
void ExpectDrawable(const Scene3ds& scene, const std::string& what) {
    ASSERT_LE(scene.objectCount, kMaxObjects) << what;
    for (int i = 0; i < scene.objectCount; ++i) {
        const SceneObject& object = scene.objects[i];
        // The stored counts and the array sizes are separate values, and a loop over one may index
        // the other.
        EXPECT_EQ(object.vertices.size(), object.vertexCount) << what << " object " << i;
        EXPECT_EQ(object.normals.size(), object.vertices.size()) << what << " object " << i;
        EXPECT_EQ(object.texCoords.size(), object.vertices.size()) << what << " object " << i;
        EXPECT_EQ(object.faces.size(), object.faceCount) << what << " object " << i;
        for (const Face& f : object.faces) {
            // An object without vertices can have no faces, since no index is below zero. The
            // assertion leaves this function at the first bad face, and the calling test goes on.
            ASSERT_LT(std::max({f.a, f.b, f.c}), object.vertexCount) << what << " object " << i;
        }
        if (object.parentNode != kNoParentNode) {
            // A parent id that matches nothing resolves to index 0, which still lies within the
            // array, so the bound holds for such objects too.
            EXPECT_LT(object.parentIndex, std::max<int>(scene.objectCount, 1)) << what;
        }
    }
}

TEST(Studio3dsRealFiles, LoadOrAreRefusedAndAgreeWithLib3ds) {
    // Beside the source tree (a checkout), or beside the folder of work trees that holds it.
    std::filesystem::path folder = VELORIN_SOURCE_DIR "/../shared/realworld/3ds";
    if (!std::filesystem::is_directory(folder)) {
        folder = VELORIN_SOURCE_DIR "/../../shared/realworld/3ds";
    }
    if (!std::filesystem::is_directory(folder)) {
        GTEST_SKIP() << "the real-world 3DS files are not beside the source tree";
    }
    int compared = 0;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
        if (extension != ".3ds") {
            continue;
        }
        ++files;
        const std::string path = entry.path().string();
        auto scene = std::make_unique<Scene3ds>();
        LoadScene3ds(*scene, path.c_str(), 1.0f);
        ExpectDrawable(*scene, path);
        Counts expected;
        if (Witness(path, expected) && WithinCapacities(expected)) {
            EXPECT_EQ(MeshCounts(*scene), expected) << path;
            ++compared;
        }
    }
    EXPECT_GT(files, 0);
    EXPECT_GT(compared, files / 2) << "lib3ds reads most of these files";
}

TEST(Studio3dsShowScene, TheMachineRoomReadsWhole) {
    ASSERT_TRUE(LoadPack(VELORIN_BIN_DIR "/data.zpk")) << "the asset generator's data.zpk";
    TempFile file;
    const char* path = file.Extract(32);
    // The pack has to be loaded before its entry 32 can be extracted; both readers then open the
    // extracted file by this path.
    ASSERT_NE(path, nullptr);
    auto scene = std::make_unique<Scene3ds>();
    LoadScene3ds(*scene, path, 0.01f);
    ExpectDrawable(*scene, "entry 32");
    Counts expected;
    ASSERT_TRUE(Witness(path, expected));
    EXPECT_EQ(MeshCounts(*scene), expected);
    FreePack();

    EXPECT_EQ(scene->objectCount, 45);
    EXPECT_EQ(scene->endFrame, 795u);
    for (int i = 0; i < scene->objectCount; ++i) {
        // Ids equal to positions mean that the 45 objects use ids 0 to 44 without a gap or a
        // duplicate.
        EXPECT_EQ(scene->objects[i].nodeId, i) << "sorted by node id";
        EXPECT_GT(scene->objects[i].faceCount, 0) << scene->objects[i].name;
        // With one group per object, groups[0] alone decides the material, which the glass check
        // below makes use of.
        EXPECT_EQ(scene->objects[i].groupCount, 1) << scene->objects[i].name;
    }
    // Two keys are the least that can describe a movement.
    EXPECT_GE(scene->cameraNode.tracks[kNodePosition].keyCount, 2u);
    EXPECT_GE(scene->targetNode.tracks[kNodePosition].keyCount, 2u);
    ASSERT_EQ(scene->mapNameCount, 11);
    for (int i = 0; i < scene->mapNameCount; ++i) {
        // Each map name in the scene has to lead to a texture entry in the pack.
        EXPECT_NE(TextureIdForName(scene->mapNames[i]), kPackNoEntry) << scene->mapNames[i];
    }
    // The two glass objects drawn additively use the glass picture.
    for (int glass : {19, 41}) {
        // The picture is found through the object's first group, that group's material index and
        // the material's texture map.
        const SceneObject& object = scene->objects[glass];
        const SceneMaterial& material = scene->materials[object.groups[0].materialIndex];
        EXPECT_STREQ(material.maps[kMapTexture].fileName, "szyba.jpg") << object.name;
    }
}

} // namespace
