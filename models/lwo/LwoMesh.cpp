/*
 * Copies the first layer of a LightWave object into vertex and index arrays of its own, then draws
 * them with GL client arrays. Points, normals and the first vertex map are merged into one record
 * per point, so a point has a single texture coordinate whichever polygon uses it. build must run
 * before draw has anything to show.
 */
#include "models/lwo/LwoMesh.h"

#include "models/lwo/LwoObject.h"
#include "toolkit/GraphicsSetup.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

namespace {

void fillPart(LwoMeshPart& part, const LwoLayer& layer) {
    const std::vector<int32_t> triangles = layer.triangleList();
    part.indices.assign(triangles.begin(), triangles.end());

    part.vertices.resize(layer.points.size());
    // The layer's normals may still be empty; the size check prevents reading past them.
    const bool hasNormals = layer.normals.size() == layer.points.size();
    for (size_t k = 0; k < layer.points.size(); ++k) {
        MeshVertex& v = part.vertices[k];
        v.position = layer.points[k];
        v.normal = hasNormals ? layer.normals[k] : Vec3(0.0f, 0.0f, 0.0f);
        v.texCoord.set(0.0f, 0.0f);
    }
    if (layer.vertexMaps.empty()) {
        return;
    }
    const LwoVertexMap& map = layer.vertexMaps.front();
    const int32_t entries = std::min(map.entryCount(), layer.pointCount());
    // At most as many entries as there are points are read, and a map of dimension 0 has no values
    // to read. If two entries name the same point, the later one wins.
    for (int32_t i = 0; i < entries && map.dimension > 0; ++i) {
        const int32_t p = map.points[static_cast<size_t>(i)];
        if (!layer.validCorner(p)) {
            continue;
        }
        const float u = map.value(i, 0);
        const float v = map.dimension > 1 ? map.value(i, 1) : 0.0f;
        part.vertices[static_cast<size_t>(p)].texCoord.set(u, v);
    }
    part.texture = std::make_unique<TextureRecord>();
    if (!layer.clips.empty() && !layer.clips.front().fileName.empty()) {
        const std::string& name = layer.clips.front().fileName;
        // The pixels hold the clip's file name with its terminating NUL, not image data.
        part.texture->pixels = new uint8_t[name.size() + 1];
        std::memcpy(part.texture->pixels, name.c_str(), name.size() + 1);
    }
}

} // namespace

bool LwoMesh::build(const LwoObject& object) {
    parts.clear();
    // At least one part is made, so parts.front() is valid even when the object read no surface.
    parts.resize(static_cast<size_t>(std::max(1, object.surfaceTotal)));
    if (!object.layers.empty()) {
        fillPart(parts.front(), object.layers.front());
    }
    return true;
}

void LwoMesh::draw() const {
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        if (part->vertices.empty() || part->indices.empty()) {
            continue;
        }
        glInterleavedArrays(GL_T2F_N3F_V3F, 32, part->vertices.data());
        // The lock entry points are null where the extension is not available; drawing works
        // without them. The lock comes after the array setup because it covers the arrays enabled
        // at that moment.
        if (glLockArraysEXT != nullptr) {
            glLockArraysEXT(0, part->vertexCount());
        }
        glDrawElements(GL_TRIANGLES, part->indexCount(), GL_UNSIGNED_INT, part->indices.data());
        if (glUnlockArraysEXT != nullptr) {
            glUnlockArraysEXT();
        }
    }
}
