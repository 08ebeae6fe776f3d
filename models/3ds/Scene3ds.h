// The in-memory 3D Studio scene of the function-style code: objects with their meshes,
// material groups and local axes, lights, materials with their colours and texture-map names,
// the editor camera, and the keyframer data (segment, camera and target nodes, light nodes and
// per-object hierarchy, pivot and tracks), plus the playback state of the scene player.
//
// Coordinates are the program's (Y up): every vector read from a file as (x, y, z) is kept as
// (x, z, y), lengths multiplied by the load scale. Capacities are fixed (kMaxObjects ...);
// the reader skips what does not fit. The record arrays hold only the records read (a slot
// never written reads as an empty record), so a scene is as large as its file's content. Arrays
// that grow with the file (vertices, faces, keys) are owned by their record. A scene holds pointers
// into itself (the texture-map name table), so it is never copied.
#pragma once

#include "math/Matrix4.h"
#include "math/Vector3.h"
#include "models/3ds/SceneSlots.h"

#include <cstdint>
#include <vector>

constexpr int kMaxObjects = 200;
constexpr int kMaxLights = 50;
constexpr int kMaxMaterials = 100;
constexpr int kMaxMaterialGroups = 16;
constexpr int kMaxAmbientNodes = 10;
constexpr int kMaxLightNodes = 50;
constexpr int kMapsPerMaterial = 16;
constexpr int kMaxMapNames = kMaxMaterials * kMapsPerMaterial;

constexpr int kNameSize = 16;          // names of objects, materials, groups and nodes
constexpr int kMapFileNameSize = 121;  // texture-map file names
constexpr int kProjectorNameSize = 12; // a light's projector map name

// The parent node id of a node without a parent.
constexpr uint16_t kNoParentNode = 0xFFFF;

// The five object flags, in file order.
enum ObjectFlag {
    kFlagHidden,
    kFlagNoCastShadows,
    kFlagMatte,
    kFlagProcedural,
    kFlagNoReceiveShadows,
    kObjectFlagCount
};

struct Face {
    uint16_t a;
    uint16_t b;
    uint16_t c;
};
static_assert(sizeof(Face) == 6, "faces are handed to glDrawElements as they are");

struct TexCoord {
    float u;
    float v;
};
static_assert(sizeof(TexCoord) == 8, "texture coordinates are handed to OpenGL as they are");

// One keyframer track. Vector tracks (position, scale) fill values; rotation tracks fill
// angles (radians) and values (the axes); single-value tracks fill scalars. Every array has
// one element per key.
struct KeyTrack {
    uint32_t keyCount = 0;
    uint16_t flags = 0;
    std::vector<uint32_t> frames;
    std::vector<float> angles;
    std::vector<Vector3> values;
    std::vector<float> scalars;
    std::vector<uint16_t> splineFlags;
};

enum ObjectTrack { kTrackPosition, kTrackRotation, kTrackScale, kTrackSpare, kObjectTrackCount };

struct MaterialGroup {
    char name[kNameSize] = {};
    uint16_t materialIndex = 0; // bound after reading
    uint16_t faceCount = 0;
    std::vector<uint16_t> faces;
};

// Playback state of one object's tracks (see Scene3dsPlayer.h).
struct TrackPlayback {
    uint16_t previousFrame = 0;
    uint16_t nextFrame = 0;
    int32_t keyIndex = 0;
};

struct SceneObject {
    float scale = 0.0f;
    uint8_t hasTexCoords = 0;
    char name[kNameSize] = {};
    uint8_t flags[kObjectFlagCount] = {};
    Matrix4 spare0;
    Matrix4 frameDelta; // this frame's increment, read by the children
    Matrix4 spare2;
    Matrix4 localAxes;
    Matrix4 matrix; // the current matrix
    uint16_t parentIndex = 0;
    uint16_t vertexCount = 0;
    uint16_t faceCount = 0;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Face> faces;
    std::vector<TexCoord> texCoords;
    uint16_t groupCount = 0;
    SceneSlots<MaterialGroup, kMaxMaterialGroups> groups;

    // Animation state.
    uint8_t rotationActive = 0;
    uint8_t positionActive = 0;
    uint8_t scaleActive = 0;
    TrackPlayback rotationPlayback;
    TrackPlayback positionPlayback;
    TrackPlayback scalePlayback;
    Vector3 rotationAxis = {0.0f, 0.0f, 0.0f};
    float rotationStep = 0.0f;
    Vector3 positionStep = {0.0f, 0.0f, 0.0f};

    uint8_t hasNode = 0; // an object node of the keyframer named it
    uint16_t parentNode = 0;
    uint16_t nodeId = 0;
    uint16_t nodeFlags1 = 0;
    uint16_t nodeFlags2 = 0;
    Vector3 pivot = {0.0f, 0.0f, 0.0f};
    KeyTrack tracks[kObjectTrackCount];
};

struct SceneLight {
    float scale = 0.0f;
    uint8_t flags[kObjectFlagCount] = {};
    char name[kNameSize] = {};
    char projectorMap[kProjectorNameSize] = {};
    uint8_t off = 0;
    uint8_t rectangularSpot = 0;
    uint8_t spot = 0;
    Vector3 position = {0.0f, 0.0f, 0.0f};
    Vector3 target = {0.0f, 0.0f, 0.0f};
    Vector3 colour = {0.0f, 0.0f, 0.0f};
    float hotspot = 0.0f;
    float falloff = 0.0f;
    float roll = 0.0f;
};

// A colour and its gamma-corrected variant.
struct Colour {
    float rgb[3] = {};
    float gammaRgb[3] = {};
};

struct MaterialMap {
    uint8_t present = 0;
    char fileName[kMapFileNameSize] = {};
    uint16_t mapIndex = 0; // position of fileName in the scene's map-name table
    float vScale = 0.0f;
    float uScale = 0.0f;
    float uOffset = 0.0f;
    float vOffset = 0.0f;
    float rotation = 0.0f;
};

// The maps of a material, in this order.
enum MaterialMapSlot {
    kMapTexture,
    kMapTexture2,
    kMapOpacity,
    kMapBump,
    kMapShininess,
    kMapSpecular,
    kMapSelfIllumination,
    kMapReflection,
    kMaskTexture,
    kMaskTexture2,
    kMaskOpacity,
    kMaskBump,
    kMaskShininess,
    kMaskSpecular,
    kMaskSelfIllumination,
    kMaskReflection,
};

struct SceneMaterial {
    char name[kNameSize] = {};
    Colour ambient;
    Colour diffuse;
    Colour specular;
    float shininess = 0.0f;
    float shininessStrength = 0.0f;
    float transparency = 0.0f;
    float transparencyFalloff = 0.0f;
    float reflectionBlur = 0.0f;
    MaterialMap maps[kMapsPerMaterial];
};

enum NodeTrack {
    kNodePosition,
    kNodeRotation,
    kNodeScale,
    kNodeFieldOfView,
    kNodeRoll,
    kNodeHotspot,
    kNodeFalloff,
    kNodeTrackCount
};

struct KeyframeNode {
    char name[kNameSize] = {};
    uint16_t parentNode = 0;
    uint16_t nodeId = 0;
    uint16_t flags1 = 0;
    uint16_t flags2 = 0;
    Vector3 pivot = {0.0f, 0.0f, 0.0f};
    KeyTrack tracks[kNodeTrackCount];
};

// Playback state of the camera or its target: moving along the position track of its node.
struct CameraPlayback {
    uint8_t moving = 0;
    Vector3 step = {0.0f, 0.0f, 0.0f};
    uint32_t nextFrame = 0;
    int32_t keyIndex = 0;
};

struct Scene3ds {
    Scene3ds() = default;
    Scene3ds(const Scene3ds&) = delete;
    Scene3ds& operator=(const Scene3ds&) = delete;

    float loadScale = 0.0f;
    uint16_t objectCount = 0;
    uint16_t lightCount = 0;
    SceneSlots<SceneObject, kMaxObjects> objects;
    SceneSlots<SceneLight, kMaxLights> lights;
    uint16_t materialCount = 0;
    SceneSlots<SceneMaterial, kMaxMaterials> materials;
    uint16_t ambientNodeCount = 0;
    uint16_t lightNodeCount = 0;
    uint16_t lightTargetNodeCount = 0;
    uint16_t spotNodeCount = 0;
    uint32_t startFrame = 0;
    uint32_t endFrame = 0; // the animation length the player uses
    KeyframeNode cameraNode;
    KeyframeNode targetNode;
    SceneSlots<KeyframeNode, kMaxAmbientNodes> ambientNodes;
    SceneSlots<KeyframeNode, kMaxLightNodes> lightNodes;
    SceneSlots<KeyframeNode, kMaxLightNodes> lightTargetNodes;
    SceneSlots<KeyframeNode, kMaxLightNodes> spotNodes;
    Vector3 cameraPosition = {0.0f, 0.0f, 0.0f};
    Vector3 cameraTarget = {0.0f, 0.0f, 0.0f};
    float cameraBank = 0.0f;
    float cameraLens = 0.0f;
    Matrix4 viewMatrix;
    uint32_t fileLength = 0;
    uint32_t version = 0;
    uint32_t meshVersion = 0;
    float masterScale = 0.0f;

    // The texture-map file names in the order they were read (pointers into materials).
    uint16_t mapNameCount = 0;
    SceneSlots<char*, kMaxMapNames> mapNames;

    // What the reader met: object nodes read, records skipped for want of room, and chunks
    // that ended the reading of their parent (cut short, or running past it).
    uint16_t objectNodeCount = 0;
    uint32_t recordsSkipped = 0;
    uint32_t chunksCut = 0;

    // Playback: the camera and target tracks, the music time of frame 0 and the last frame
    // stepped (only ever grows).
    CameraPlayback cameraPlayback;
    CameraPlayback targetPlayback;
    float startTime = 0.0f;
    int32_t frame = 0;
};
