// Fuzz target for the 3D Studio reader and the scene player's stepping: the bytes are a .3ds
// file. Whatever it holds, the scene must come out drawable (per-vertex arrays as long as the
// vertex list, face indices inside it, counts within the capacities, map names inside the
// materials), and preparing and stepping it must stay inside its arrays.
#include "models/3ds/LoadScene3ds.h"
#include "models/3ds/Scene3dsPlayer.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// Enough frames to pass several keys; bounded so that one input runs in milliseconds.
constexpr uint32_t kMaxFuzzFrames = 400;

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void CheckDrawable(const Scene3ds& scene) {
    Check(scene.objectCount <= kMaxObjects && scene.lightCount <= kMaxLights &&
          scene.materialCount <= kMaxMaterials && scene.mapNameCount <= kMaxMapNames);
    for (int i = 0; i < scene.objectCount; ++i) {
        const SceneObject& object = scene.objects[i];
        Check(object.vertices.size() == object.vertexCount);
        Check(object.normals.size() == object.vertices.size());
        Check(object.texCoords.size() == object.vertices.size());
        Check(object.faces.size() == object.faceCount);
        Check(object.groupCount <= kMaxMaterialGroups);
        for (const Face& f : object.faces) {
            Check(f.a < object.vertexCount && f.b < object.vertexCount && f.c < object.vertexCount);
        }
        for (const MaterialGroup& group : object.groups) {
            Check(group.faces.size() == group.faceCount);
        }
    }
    // Every map name is the file name of a map of a material read.
    for (int i = 0; i < scene.mapNameCount; ++i) {
        bool found = false;
        for (int m = 0; m < scene.materialCount && !found; ++m) {
            for (const MaterialMap& map : scene.materials[m].maps) {
                found = found || scene.mapNames[i] == map.fileName;
            }
        }
        Check(found);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto scene = std::make_unique<Scene3ds>();
    LoadScene3dsFromMemory(*scene, data, size, 0.01f);
    CheckDrawable(*scene);

    scene->endFrame = std::min(scene->endFrame, kMaxFuzzFrames);
    PrepareCamera(*scene);
    for (int i = 0; i < scene->objectCount; ++i) {
        PrepareObject(scene->objects[i]);
    }
    AdvanceScene3ds(*scene, scene->startTime + kScene3dsSeconds * 0.5f);
    AdvanceScene3ds(*scene, scene->startTime + kScene3dsSeconds);
    BuildViewMatrix(*scene);
    return 0;
}
