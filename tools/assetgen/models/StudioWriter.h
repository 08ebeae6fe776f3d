// Writes 3D Studio .3ds scenes limited to what the show's reader understands: little-endian
// chunks (u16 id, u32 length including the 6-byte header), NUL-terminated names. Layout:
//   0x4D4D { 0x0002 version, 0x3D3D { 0x3D3E, materials 0xAFFF, 0x0100, named objects 0x4000,
//            the camera object }, 0xB000 { 0xB00A, 0xB008, object nodes 0xB002, 0xB003, 0xB004 } }
// Each mesh holds, in this order, 0x4110 vertices, 0x4140 UVs, 0x4160 axes (identity, origin =
// the object's pivot) and 0x4120 faces with one nested 0x4130 material group. Every object
// gets one object node with node id = its index and no parent. Keys carry no spline data.
#pragma once

#include "tools/assetgen/models/ModelMath.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct StudioVectorKey {
    uint32_t frame;
    P3 value;
};

struct StudioRotationKey {
    uint32_t frame;
    float angle; // radians, turned between the previous key and this one
    P3 axis;     // unit
};

struct StudioObject {
    std::string name;     // at most 15 characters
    std::string material; // names one of the scene's materials
    std::vector<P3> vertices;
    std::vector<std::pair<float, float>> uv; // one per vertex
    std::vector<std::array<uint16_t, 3>> faces;
    P3 origin; // the pivot, in file coordinates
    std::vector<StudioVectorKey> position;
    std::vector<StudioRotationKey> rotation;
    std::vector<StudioVectorKey> scale;
};

struct StudioMaterial {
    std::string name;
    std::string textureMap;
    uint8_t diffuse[3];
};

struct StudioScene {
    std::vector<StudioMaterial> materials;
    std::vector<StudioObject> objects;
    std::string cameraName;
    std::vector<StudioVectorKey> cameraKeys;
    std::vector<StudioVectorKey> targetKeys;
    uint32_t endFrame = 0;
};

// The whole file. Throws std::runtime_error for a scene the reader would misread (long names,
// too many vertices or faces, UVs not one per vertex, fewer than two camera keys).
std::vector<uint8_t> writeStudio(const StudioScene& scene);
