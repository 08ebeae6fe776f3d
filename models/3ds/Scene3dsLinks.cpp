/*
 * Turns the names and node ids left by the chunk reader into indices, and supplies texture
 * coordinates where an object has none. The three functions change the scene in place and do not
 * call one another. Sorting moves whole objects, so an object index taken before SortObjectsByNode
 * may name another object afterwards.
 */
#include "models/3ds/Scene3dsLinks.h"

#include "resources/NamesEqual.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

void BindMaterialGroups(Scene3ds& scene) {
    for (uint16_t i = 0; i < scene.objectCount; ++i) {
        SceneObject& object = scene.objects[i];
        for (uint16_t g = 0; g < object.groupCount; ++g) {
            MaterialGroup& group = object.groups[g];
            for (uint16_t m = 0; m < scene.materialCount; ++m) {
                if (NamesEqual(group.name, scene.materials[m].name)) {
                    group.materialIndex = m;
                }
            }
        }
    }
}

void SortObjectsByNode(Scene3ds& scene) {
    const uint16_t count = scene.objectCount;
    std::vector<uint16_t> order(count);
    std::iota(order.begin(), order.end(), uint16_t{0});
    std::stable_sort(order.begin(), order.end(), [&scene](uint16_t a, uint16_t b) {
        return scene.objects[a].nodeId < scene.objects[b].nodeId;
    });
    // Position i receives the object now at order[i]: follow each cycle of the permutation,
    // the object that started the cycle travelling along it.
    for (uint16_t start = 0; start < count; ++start) {
        // With order {2, 0, 1} and objects A, B, C the swaps give C, B, A and then C, A, B. An
        // entry set to its own position marks a finished place, which later starts pass over.
        uint16_t at = start;
        while (order[at] != start) {
            const uint16_t from = order[at];
            std::swap(scene.objects[at], scene.objects[from]);
            order[at] = at;
            at = from;
        }
        order[at] = at;
    }
    for (uint16_t i = 0; i < count; ++i) {
        SceneObject& object = scene.objects[i];
        if (object.parentNode == kNoParentNode) {
            continue;
        }
        // Has to follow the sort, because parentIndex is a position in the sorted array.
        for (uint16_t j = 0; j < count; ++j) {
            if (scene.objects[j].nodeId == object.parentNode) {
                object.parentIndex = j;
            }
        }
    }
}

void GenerateTexCoords(SceneObject& object) {
    if (object.hasTexCoords) {
        return;
    }
    // Cuts towards zero: x = -0.3 gives -1.5 and so -0.5.
    auto frac = [](float a) { return a - std::trunc(a); };
    object.texCoords.resize(object.vertices.size());
    for (size_t i = 0; i < object.vertices.size(); ++i) {
        const Vector3& v = object.vertices[i];
        object.texCoords[i].u = frac(5.0f * v.x) + frac(5.0f * v.z);
        object.texCoords[i].v = frac(5.0f * v.y) + frac(5.0f * v.z);
    }
    object.hasTexCoords = 1;
}
