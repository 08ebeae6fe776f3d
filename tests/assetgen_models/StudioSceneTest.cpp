// The 3D Studio scene of scene 5: well formed for lib3ds (an outside reader) and for the
// show's reader, and within the rules the show's scene player puts on it.
#include "tests/assetgen_models/ModelChecks.h"
#include "tools/assetgen/models/MachineRoom.h"
#include "tools/assetgen/models/StudioWriter.h"

#include <gtest/gtest.h>

#include <lib3ds/camera.h>
#include <lib3ds/file.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

namespace {

// The order matters: it is compared index by index with the scene's materials and with the
// material chunks in the file.
const char* const kMapNames[11] = {"metal.jpg",  "podloga.jpg", "paski.jpg", "zpk.jpg",
                                   "sciana.jpg", "tasma.jpg",   "szyba.jpg", "szafka.jpg",
                                   "zpk2.jpg",   "rury.jpg",    "kulka.jpg"};

// --- a small chunk walker ---------------------------------------------------------------

struct Chunk {
    uint16_t id = 0;
    // Offsets into the whole file: start is the first byte of the six-byte header, data begins at
    // start + 6, and end is one past the last byte.
    size_t start = 0;
    size_t end = 0;
    std::vector<Chunk> children;
};

// Low byte first. The caller must make sure that at + 1 is inside the buffer, since nothing is
// checked here.
uint16_t le16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return le16(b, at) | (static_cast<uint32_t>(le16(b, at + 2)) << 16);
}
float lef(const std::vector<uint8_t>& b, size_t at) {
    const uint32_t bits = le32(b, at);
    float f = 0.0f;
    // Copying the bits gives the float without reading it through a pointer of another type.
    std::memcpy(&f, &bits, 4);
    return f;
}
// Returns the offset just past the terminating zero: a three-letter name at 6 has its zero at 9
// and gives 10. Without a zero the result is size + 1, which lies past every chunk end and makes
// walk fail.
size_t afterString(const std::vector<uint8_t>& b, size_t at) {
    while (at < b.size() && b[at] != 0) {
        ++at;
    }
    return at + 1;
}

// Bytes of fixed data before the sub-chunks of a container, or -1 for a chunk with no
// sub-chunks.
long fixedPart(const std::vector<uint8_t>& b, uint16_t id, size_t data) {
    switch (id) {
    case 0x4D4D:
    case 0x3D3D:
    case 0x4100:
    case 0xAFFF:
    case 0xA020:
    case 0xA200:
    case 0xB000:
    case 0xB002:
    case 0xB003:
    case 0xB004:
        return 0;
    // A named object starts with its zero-terminated name, so the length varies with the text.
    case 0x4000:
        return static_cast<long>(afterString(b, data) - data);
    // The face list holds a two-byte count and eight bytes per face before its sub-chunks: 12
    // faces give 2 + 96 = 98.
    case 0x4120:
        return 2 + 8 * static_cast<long>(le16(b, data));
    default:
        return -1;
    }
}

// Reads sibling chunks from at up to end and descends into containers, appending to out in file
// order. A false result may leave out partly filled.
bool walk(const std::vector<uint8_t>& b, size_t at, size_t end, std::vector<Chunk>& out) {
    while (at < end) {
        if (at + 6 > end) {
            return false;
        }
        // The stored length counts the header too, so start plus length is the place of the next
        // sibling.
        Chunk c{le16(b, at), at, at + le32(b, at + 2), {}};
        // A chunk may not outgrow its parent, nor be shorter than its own header. A length of 0
        // would otherwise leave at unmoved and the loop would never finish.
        if (c.end > end || c.end < at + 6) {
            return false;
        }
        const long fixed = fixedPart(b, c.id, at + 6);
        // The children must fill the container exactly, because the nested call gets this chunk's
        // end as its limit.
        if (fixed >= 0 && !walk(b, at + 6 + static_cast<size_t>(fixed), c.end, c.children)) {
            return false;
        }
        out.push_back(std::move(c));
        at = c.end;
    }
    // Fails when the fixed data alone reached beyond the end, in which case the loop never ran.
    return at == end;
}

// Searches direct children only and returns the first match. The pointer belongs to the tree and
// lasts as long as c.children is unchanged.
const Chunk* child(const Chunk& c, uint16_t id) {
    for (const Chunk& k : c.children) {
        if (k.id == id) {
            return &k;
        }
    }
    return nullptr;
}

// Builds the scene, its bytes and a file of them afresh for each test, so the tests can compare
// what was asked for with what was written.
class MachineRoomFile : public testing::Test {
protected:
    void SetUp() override {
        scene_ = MachineRoom::scene();
        bytes_ = writeStudio(scene_);
        path_ = writeScratchFile("machine_room.3ds", bytes_);
    }
    void TearDown() override { std::filesystem::remove(path_); }

    StudioScene scene_;
    std::vector<uint8_t> bytes_;
    std::string path_;
};

TEST_F(MachineRoomFile, Lib3dsReadsTheObjectsMaterialsAndCamera) {
    // The deleter frees the whole file with its linked meshes, materials and nodes, also when an
    // assertion leaves the test early. It is not called for a null pointer, so a failed load needs
    // no extra care.
    std::unique_ptr<Lib3dsFile, void (*)(Lib3dsFile*)> file(lib3ds_file_load(path_.c_str()),
                                                            lib3ds_file_free);
    ASSERT_NE(file, nullptr);
    std::vector<Lib3dsMesh*> meshes;
    for (Lib3dsMesh* m = file->meshes; m != nullptr; m = m->next) {
        meshes.push_back(m);
    }
    ASSERT_EQ(meshes.size(), scene_.objects.size());
    // The pointers refer into scene_.objects, which must not change while the map is in use.
    std::map<std::string, const StudioObject*> byName;
    for (const StudioObject& o : scene_.objects) {
        byName[o.name] = &o;
    }
    for (const Lib3dsMesh* m : meshes) {
        // This has to stop the test: looking up an unknown name with [] would insert a null
        // pointer, which the next line would dereference.
        ASSERT_EQ(byName.count(m->name), 1u) << m->name;
        const StudioObject& o = *byName[m->name];
        EXPECT_EQ(m->points, o.vertices.size()) << o.name;
        EXPECT_EQ(m->texels, o.vertices.size()) << o.name;
        EXPECT_EQ(m->faces, o.faces.size()) << o.name;
        for (Lib3dsDword f = 0; f < m->faces; ++f) {
            ASSERT_STREQ(m->faceL[f].material, o.material.c_str());
        }
    }
    // lib3ds keeps its materials sorted by name; the file order is checked on the chunks.
    std::set<std::string> maps;
    for (Lib3dsMaterial* m = file->materials; m != nullptr; m = m->next) {
        EXPECT_EQ(std::string(m->name) + ".jpg", m->texture1_map.name);
        maps.insert(m->texture1_map.name);
    }
    // A set hides repeats and order, so this proves just that the same names occur.
    EXPECT_EQ(maps, std::set<std::string>(std::begin(kMapNames), std::end(kMapNames)));
    int cameras = 0;
    for (Lib3dsCamera* c = file->cameras; c != nullptr; c = c->next) {
        ++cameras;
    }
    EXPECT_EQ(cameras, 1);
    EXPECT_EQ(file->segment_to, static_cast<Lib3dsIntd>(MachineRoom::kEndFrame));

    std::set<int> ids;
    int objectNodes = 0;
    // Generic because the rotation track's keys have another type than the position and scale
    // keys; both are linked through next.
    auto keys = [](auto* key) {
        size_t n = 0;
        for (; key != nullptr; key = key->next) {
            ++n;
        }
        return n;
    };
    for (Lib3dsNode* n = file->nodes; n != nullptr; n = n->next) {
        // The loop visits top-level nodes only, so the absence of children is also what makes the
        // counts below complete.
        EXPECT_EQ(n->childs, nullptr) << "no hierarchy";
        EXPECT_TRUE(ids.insert(n->node_id).second) << "node id " << n->node_id << " repeated";
        if (n->type == LIB3DS_OBJECT_NODE) {
            ++objectNodes;
            ASSERT_EQ(byName.count(n->name), 1u) << n->name;
            const StudioObject& o = *byName[n->name];
            // The pointer difference is the object's index in the scene, which the node id has to
            // repeat.
            EXPECT_EQ(&o - scene_.objects.data(), n->node_id) << "node id = draw index";
            EXPECT_EQ(keys(n->data.object.pos_track.keyL), o.position.size()) << o.name;
            EXPECT_EQ(keys(n->data.object.rot_track.keyL), o.rotation.size()) << o.name;
            EXPECT_EQ(keys(n->data.object.scl_track.keyL), o.scale.size()) << o.name;
        } else if (n->type == LIB3DS_CAMERA_NODE) {
            EXPECT_EQ(keys(n->data.camera.pos_track.keyL), scene_.cameraKeys.size());
        } else if (n->type == LIB3DS_TARGET_NODE) {
            EXPECT_EQ(keys(n->data.target.pos_track.keyL), scene_.targetKeys.size());
        } else {
            ADD_FAILURE() << "unexpected node " << n->name;
        }
    }
    EXPECT_EQ(objectNodes, MachineRoom::kObjectCount);
    // One node per object, plus the camera and its target.
    EXPECT_EQ(ids.size(), scene_.objects.size() + 2);
}

TEST_F(MachineRoomFile, ChunksNestAndComeInTheOrderTheShowReadsThem) {
    std::vector<Chunk> top;
    // Must stop the test on failure, because everything below reads offsets taken from this tree.
    ASSERT_TRUE(walk(bytes_, 0, bytes_.size(), top));
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].end, bytes_.size()) << "main chunk length = file size";
    const std::vector<Chunk>& main = top[0].children;
    ASSERT_EQ(main.size(), 3u);
    EXPECT_EQ(main[0].id, 0x0002);
    EXPECT_EQ(main[1].id, 0x3D3D);
    EXPECT_EQ(main[2].id, 0xB000) << "keyframer last";
    std::vector<std::string> maps;
    for (const Chunk& material : main[1].children) {
        if (material.id == 0xAFFF) {
            const Chunk* map = child(material, 0xA200);
            ASSERT_NE(map, nullptr) << "every material has a texture map";
            const Chunk* file = child(*map, 0xA300);
            ASSERT_NE(file, nullptr);
            // The name starts right after the six-byte header and is read up to its terminating
            // zero.
            maps.emplace_back(reinterpret_cast<const char*>(&bytes_[file->start + 6]));
        }
    }
    EXPECT_EQ(maps, std::vector<std::string>(std::begin(kMapNames), std::end(kMapNames)))
        << "texture maps in the order of the show's name table";
    int meshes = 0;
    for (const Chunk& named : main[1].children) {
        // Named objects without a mesh, such as the camera, are passed over.
        if (named.id != 0x4000 || child(named, 0x4100) == nullptr) {
            continue;
        }
        ++meshes;
        const Chunk& mesh = *child(named, 0x4100);
        // The exact count makes the four fixed indices below valid.
        ASSERT_EQ(mesh.children.size(), 4u);
        EXPECT_EQ(mesh.children[0].id, 0x4110);
        EXPECT_EQ(mesh.children[1].id, 0x4140) << "UVs after the vertices";
        EXPECT_EQ(mesh.children[2].id, 0x4160) << "axes after the vertices, before the faces";
        EXPECT_EQ(mesh.children[3].id, 0x4120);
        const size_t axes = mesh.children[2].start + 6;
        // The nine floats are an identity matrix, written in the file without any turn or scaling.
        const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(lef(bytes_, axes + 4 * static_cast<size_t>(i)), identity[i]);
        }
        ASSERT_EQ(mesh.children[3].children.size(), 1u) << "one material group";
        EXPECT_EQ(mesh.children[3].children[0].id, 0x4130);
    }
    EXPECT_EQ(meshes, MachineRoom::kObjectCount);
    // Every key of every track: spline flags 0, frames rising within the segment.
    int tracks = 0;
    for (const Chunk& node : main[2].children) {
        for (const Chunk& track : node.children) {
            if (track.id < 0xB020 || track.id > 0xB022) {
                continue;
            }
            ++tracks;
            // A key is a four-byte frame, two bytes of flags and its floats: four for a rotation
            // (4 + 2 + 16 = 22), three for a position or scale (4 + 2 + 12 = 18).
            const size_t keySize = track.id == 0xB021 ? 22 : 18;
            // The key count follows the six-byte header and ten further bytes. With its own four
            // bytes the keys begin at 20.
            const uint32_t count = le32(bytes_, track.start + 6 + 10);
            // Two position keys need 20 + 36 = 56 bytes, one rotation key 42. A match also keeps
            // the key reads below inside the track.
            ASSERT_EQ(track.end - track.start, 20 + keySize * count);
            for (uint32_t k = 0; k < count; ++k) {
                const size_t key = track.start + 20 + keySize * k;
                EXPECT_EQ(le16(bytes_, key + 4), 0) << "spline flags";
                EXPECT_LE(le32(bytes_, key), MachineRoom::kEndFrame);
                if (k > 0) {
                    // Strictly greater: two keys on one frame fail as well.
                    EXPECT_GT(le32(bytes_, key), le32(bytes_, key - keySize));
                }
            }
        }
    }
    // Each object has position, rotation and scale tracks; the camera and the target add one
    // position track each.
    EXPECT_EQ(tracks, 3 * MachineRoom::kObjectCount + 2);
}

TEST_F(MachineRoomFile, NamesAndMaterialsSuitTheScenePlayer) {
    // Stops the test on another size, since the loop indexes the eleven map names with the same i.
    ASSERT_EQ(scene_.materials.size(), 11u);
    std::set<std::string> materials;
    for (size_t i = 0; i < scene_.materials.size(); ++i) {
        EXPECT_EQ(scene_.materials[i].textureMap, kMapNames[i]);
        materials.insert(scene_.materials[i].name);
    }
    ASSERT_EQ(scene_.objects.size(), static_cast<size_t>(MachineRoom::kObjectCount));
    for (size_t i = 0; i < scene_.objects.size(); ++i) {
        const StudioObject& o = scene_.objects[i];
        EXPECT_LE(o.name.size(), 15u);
        // Guards the reads of characters 3 and 7 below.
        ASSERT_GE(o.name.size(), 8u);
        EXPECT_NE(o.name[3], 'k') << o.name;
        EXPECT_NE(o.name[3], 'p') << o.name;
        EXPECT_NE(o.name[7], 'B') << o.name;
        EXPECT_EQ(materials.count(o.material), 1u) << o.name;
        const bool glass = i == MachineRoom::kGlassScreen || i == MachineRoom::kGlassDrum;
        // Works both ways: the two glass objects must use this material and no other object may.
        EXPECT_EQ(o.material == "szyba", glass) << o.name << ": glass only at 19 and 41";
        EXPECT_EQ(o.uv.size(), o.vertices.size());
    }
}

// An object may have several position keys or several rotation keys, not both. One with a single
// key of each stands still and is counted in neither group.
TEST_F(MachineRoomFile, ObjectsEitherTranslateFromTheirPivotOrTurnAboutTheOrigin) {
    int turning = 0;
    int moving = 0;
    for (const StudioObject& o : scene_.objects) {
        ASSERT_FALSE(o.position.empty());
        ASSERT_EQ(o.scale.size(), 1u);
        EXPECT_EQ(length(o.scale[0].value - P3{1, 1, 1}), 0.0f);
        EXPECT_EQ(o.position[0].frame, 0u);
        // The difference must be exactly zero, so the first key has to be the same value as the
        // origin, not one that is merely close.
        EXPECT_EQ(length(o.position[0].value - o.origin), 0.0f) << o.name;
        for (const StudioRotationKey& k : o.rotation) {
            EXPECT_NEAR(length(k.axis), 1.0f, 1e-6f);
        }
        if (o.rotation.size() > 1) {
            ++turning;
            EXPECT_EQ(o.position.size(), 1u) << o.name << " turns and moves";
            // An object that turns must have its pivot at zero.
            EXPECT_EQ(length(o.origin), 0.0f) << o.name << " turns about the origin";
        }
        if (o.position.size() > 1) {
            ++moving;
            EXPECT_GT(o.position[1].frame, 0u);
        }
    }
    // Without these counts the rules above would also pass on a scene in which nothing moves.
    EXPECT_GT(turning, 0);
    EXPECT_GT(moving, 0);
}

TEST_F(MachineRoomFile, CameraMovesNearlyLevelAndAtADistanceThroughTheShownFrames) {
    ASSERT_GE(scene_.cameraKeys.size(), 2u);
    // Equal sizes carry the minimum of two keys over to the target, which the lambda below relies
    // on.
    ASSERT_EQ(scene_.cameraKeys.size(), scene_.targetKeys.size());
    // Scene 5 shows 21.3 of the 26.5 seconds the whole segment is played over.
    const float shown = static_cast<float>(scene_.endFrame) * 21.3f / 26.5f;
    EXPECT_GE(scene_.cameraKeys.back().frame, static_cast<uint32_t>(shown));
    // Interpolates linearly between the two keys around f: with keys at 0 and 10, frame 4 gives u
    // = 0.4. The bound i + 2 keeps i + 1 valid, and clamping u holds the first or last value
    // outside the keys. Neighbouring keys need different frames, or the division fails.
    auto at = [](const std::vector<StudioVectorKey>& keys, float f) {
        size_t i = 0;
        while (i + 2 < keys.size() && static_cast<float>(keys[i + 1].frame) < f) {
            ++i;
        }
        const float u = (f - keys[i].frame) / static_cast<float>(keys[i + 1].frame - keys[i].frame);
        return lerp(keys[i].value, keys[i + 1].value, std::fmin(1.0f, std::fmax(0.0f, u)));
    };
    for (float f = 0.0f; f <= shown; f += 1.0f) {
        const P3 d = at(scene_.targetKeys, f) - at(scene_.cameraKeys, f);
        // The angle between the line of sight and the horizontal plane, z being height. The
        // absolute value limits looking up and looking down alike.
        const float elevation = std::atan2(std::fabs(d.z), std::hypot(d.x, d.y));
        ASSERT_LT(elevation, 20.0f * 3.14159265f / 180.0f) << "frame " << f;
        ASSERT_GT(length(d), 30.0f) << "frame " << f;
        ASSERT_LT(length(d), 150.0f) << "frame " << f;
    }
}

TEST_F(MachineRoomFile, RoomSurroundsTheOriginAndTheCamera) {
    // The floor, ceiling and four walls bound the room; the camera and its target stay inside.
    P3 lo{1e9f, 1e9f, 1e9f};
    // The bounds start inside out, so the first vertex replaces both.
    P3 hi{-1e9f, -1e9f, -1e9f};
    int walls = 0;
    for (const StudioObject& o : scene_.objects) {
        // Only the surfaces with these two materials define the room; other objects must not widen
        // the bounds.
        if (o.material != "sciana" && o.material != "podloga") {
            continue;
        }
        ++walls;
        for (const P3& v : o.vertices) {
            lo = {std::fmin(lo.x, v.x), std::fmin(lo.y, v.y), std::fmin(lo.z, v.z)};
            hi = {std::fmax(hi.x, v.x), std::fmax(hi.y, v.y), std::fmax(hi.z, v.z)};
        }
    }
    EXPECT_EQ(walls, 6);
    for (const auto* keys : {&scene_.cameraKeys, &scene_.targetKeys}) {
        for (const StudioVectorKey& k : *keys) {
            // A margin of 10 units keeps the points clear of the walls, not merely inside them.
            EXPECT_GT(k.value.x, lo.x + 10.0f);
            EXPECT_LT(k.value.x, hi.x - 10.0f);
            EXPECT_GT(k.value.y, lo.y + 10.0f);
            EXPECT_LT(k.value.y, hi.y - 10.0f);
            // Height is measured from zero here, not from lo.z as the other lower limits are.
            EXPECT_GT(k.value.z, 10.0f);
            EXPECT_LT(k.value.z, hi.z - 10.0f);
        }
    }
    EXPECT_LT(lo.x, 0.0f);
    EXPECT_GT(hi.x, 0.0f);
    EXPECT_LT(lo.y, 0.0f);
    EXPECT_GT(hi.y, 0.0f);
}

TEST_F(MachineRoomFile, IsTheSameOnEveryRun) {
    // The fixture has already built the scene once, so this second build also exposes state left
    // over from the first.
    EXPECT_EQ(writeStudio(MachineRoom::scene()), bytes_);
}

} // namespace
