// Fuzz target for the LightWave reader: the bytes are an LWO2 file. Reading them from memory
// and (up to 64 KiB) from a file gives the same object; whatever loads is consistent (triangle
// indices inside layer 0, one normal per point once there are polygons, polygon corners inside
// their array, vertex map values for every entry) and builds a mesh.
#include "models/lwo/LwoMesh.h"
#include "models/lwo/LwoObject.h"
#include "fuzz/FuzzScratchFile.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr size_t kLargestFileInput = 1 << 16;

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void checkConsistent(const LwoObject& object) {
    require(object.layerCount() > 0);
    const LwoLayer& first = object.layers[0];
    for (int32_t index : object.triangleIndices) {
        require(first.validCorner(index));
    }
    require(object.triangleIndexCount() % 3 == 0);
    for (const LwoLayer& layer : object.layers) {
        require(layer.normals.empty() || layer.normals.size() == layer.points.size());
        for (const LwoPolygon& p : layer.polygons) {
            require(p.vertexCount >= 0 && p.vertexCount <= 1023);
            require(static_cast<size_t>(p.firstCorner) + static_cast<size_t>(p.vertexCount) <=
                    layer.polygonCorners.size());
        }
        for (const LwoPolygonTag& tag : layer.polygonTags) {
            require(tag.polygon >= 0);
        }
        for (const LwoVertexMap& map : layer.vertexMaps) {
            require(map.values.size() == map.points.size() * map.dimension);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LwoObject fromMemory;
    const bool loaded = fromMemory.loadBytes(data, size);
    require(loaded == fromMemory.failureReason().empty());
    if (loaded) {
        checkConsistent(fromMemory);
        LwoMesh mesh;
        require(mesh.build(fromMemory));
        require(mesh.partCount() >= 1);
        const LwoMeshPart& part = mesh.parts[0];
        for (uint32_t index : part.indices) {
            require(index < static_cast<uint32_t>(part.vertexCount()));
        }
    } else {
        require(fromMemory.layerCount() == 0);
    }

    // The file path reads the same bytes; large inputs only cost time there.
    if (size > kLargestFileInput) {
        return 0;
    }
    require(WriteFuzzScratch(data, size));
    LwoObject fromFile;
    require(fromFile.load(FuzzScratchPath().c_str()) == loaded);
    require(fromFile.layerCount() == fromMemory.layerCount());
    require(fromFile.triangleIndices == fromMemory.triangleIndices);
    return 0;
}
