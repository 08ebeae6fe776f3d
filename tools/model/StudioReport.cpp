/*
 * Turns a 3D Studio file into a plain text report. The file's first bytes are checked before the
 * loader runs, and a scene in which nothing was found is refused. Otherwise the report is built as
 * one string in a single pass over the scene's arrays, with the totals counted as the lines are
 * added, and then written to standard output. The small helpers each return a piece of a line,
 * often an empty one, so that lines can be put together by plain concatenation.
 */
#include "tools/model/StudioReport.h"

#include "models/3ds/LoadScene3ds.h"

#include <cstdio>
#include <memory>

namespace {

// A chunk header is a 16-bit id followed by a 32-bit length, and the length counts the header too.
constexpr size_t kHeaderSize = 6;

std::string Quoted(const char* text) {
    return "\"" + std::string(text) + "\"";
}

std::string Parent(uint16_t parentNode) {
    return parentNode == kNoParentNode ? "none" : std::to_string(parentNode);
}

// Brings its own leading space and is empty for a track without keys, so callers can chain it
// without separators.
std::string Keys(const char* what, const KeyTrack& track) {
    return track.keyCount == 0
               ? ""
               : std::string(" ") + what + " keys " + std::to_string(track.keyCount);
}

std::string NodeLine(const char* kind, const KeyframeNode& node) {
    return std::string(kind) + " node " + Quoted(node.name) + " id " + std::to_string(node.nodeId) +
           " parent " + Parent(node.parentNode) + Keys("position", node.tracks[kNodePosition]) +
           Keys("rotation", node.tracks[kNodeRotation]) + Keys("scale", node.tracks[kNodeScale]) +
           "\n";
}

// The camera and target slots come without a count, so their presence is read from their contents:
// a name, or at least one key in any track. A node without a name but with keys still counts.
bool HasNode(const KeyframeNode& node) {
    if (node.name[0] != '\0') {
        return true;
    }
    for (const KeyTrack& track : node.tracks) {
        if (track.keyCount > 0) {
            return true;
        }
    }
    return false;
}

bool MainChunkWhole(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    // Zeroed so that the length can be worked out even after a short read. got then decides.
    unsigned char header[kHeaderSize] = {};
    const size_t got = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    // Bytes 2 to 5, lowest first: 20 03 00 00 is 0x320, or 800. The last byte is widened before
    // its shift because 0x80 or more would not fit a signed int. The length is compared with the
    // header's size, not with the size of the file.
    const uint32_t length =
        header[2] | (header[3] << 8) | (header[4] << 16) | (static_cast<uint32_t>(header[5]) << 24);
    return got == kHeaderSize && length >= kHeaderSize;
}

} // namespace

std::string StudioReport(const Scene3ds& scene) {
    std::string text;
    long vertices = 0;
    long faces = 0;
    int meshes = 0;
    for (int i = 0; i < scene.objectCount; ++i) {
        const SceneObject& object = scene.objects[i];
        if (object.scale == 0.0f) {
            continue; // a keyframer node without a mesh: listed with the nodes
        }
        // The number is the array index, so it can jump from 0 to 2 where a node without a mesh
        // sits between two meshes.
        text += "object " + std::to_string(i) + " " + Quoted(object.name) + " vertices " +
                std::to_string(object.vertexCount) + " faces " + std::to_string(object.faceCount) +
                " groups " + std::to_string(object.groupCount) + "\n";
        vertices += object.vertexCount;
        faces += object.faceCount;
        ++meshes;
    }
    for (int i = 0; i < scene.lightCount; ++i) {
        const SceneLight& light = scene.lights[i];
        text += "light " + std::to_string(i) + " " + Quoted(light.name) +
                (light.spot ? " spot" : " omni") + (light.off ? " off" : "") + "\n";
    }
    for (int i = 0; i < scene.materialCount; ++i) {
        const SceneMaterial& material = scene.materials[i];
        const MaterialMap& texture = material.maps[kMapTexture];
        text += "material " + std::to_string(i) + " " + Quoted(material.name) +
                (texture.present ? " texture " + Quoted(texture.fileName) : " no texture") + "\n";
    }
    // Counts the node lines of every kind. An object with both a mesh and a node has a line in
    // each list and adds to both totals.
    int nodes = 0;
    for (int i = 0; i < scene.objectCount; ++i) {
        const SceneObject& object = scene.objects[i];
        if (!object.hasNode) {
            continue;
        }
        text += std::string("node ") + Quoted(object.name) + " id " +
                std::to_string(object.nodeId) + " parent " + Parent(object.parentNode) +
                (object.scale == 0.0f ? " without mesh" : "") +
                Keys("position", object.tracks[kTrackPosition]) +
                Keys("rotation", object.tracks[kTrackRotation]) +
                Keys("scale", object.tracks[kTrackScale]) + "\n";
        ++nodes;
    }
    // slots is taken as auto, so one lambda serves the four arrays whatever their types and
    // lengths. These have counts, so HasNode is not asked.
    auto listNodes = [&](const char* kind, const auto& slots, int count) {
        for (int i = 0; i < count; ++i) {
            text += NodeLine(kind, slots[i]);
            ++nodes;
        }
    };
    if (HasNode(scene.cameraNode)) {
        text += NodeLine("camera", scene.cameraNode);
        ++nodes;
    }
    if (HasNode(scene.targetNode)) {
        text += NodeLine("target", scene.targetNode);
        ++nodes;
    }
    listNodes("ambient", scene.ambientNodes, scene.ambientNodeCount);
    listNodes("light", scene.lightNodes, scene.lightNodeCount);
    listNodes("light target", scene.lightTargetNodes, scene.lightTargetNodeCount);
    listNodes("spot", scene.spotNodes, scene.spotNodeCount);
    text += "frames " + std::to_string(scene.startFrame) + " to " + std::to_string(scene.endFrame) +
            "\n";
    // The object total is the number of meshes listed, which can be lower than scene.objectCount.
    text += "objects " + std::to_string(meshes) + " vertices " + std::to_string(vertices) +
            " faces " + std::to_string(faces) + " materials " +
            std::to_string(scene.materialCount) + " nodes " + std::to_string(nodes) + "\n";
    if (scene.recordsSkipped > 0) {
        text += std::to_string(scene.recordsSkipped) +
                " records beyond the program's capacities were skipped\n";
    }
    if (scene.chunksCut > 0) {
        text += std::to_string(scene.chunksCut) +
                " chunks were cut short or ran past their parent; reading went on after it\n";
    }
    return text;
}

int PrintStudioReport(const char* path) {
    if (!MainChunkWhole(path)) {
        std::fprintf(stderr, "velorin-model: %s: %s\n", path,
                     "is not a 3D Studio file: its main chunk is cut short");
        return 1;
    }
    auto scene = std::make_unique<Scene3ds>();
    LoadScene3ds(*scene, path, 1.0f);
    // Whether the load found anything is judged from the scene itself. An end frame other than 0
    // is enough for a report, even when there are no objects, lights, materials or camera.
    if (scene->objectCount == 0 && scene->lightCount == 0 && scene->materialCount == 0 &&
        !HasNode(scene->cameraNode) && scene->endFrame == 0) {
        std::fprintf(stderr, "velorin-model: %s: %s\n", path,
                     "holds nothing the program reads from a 3D Studio file");
        return 1;
    }
    const std::string text = StudioReport(*scene);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
