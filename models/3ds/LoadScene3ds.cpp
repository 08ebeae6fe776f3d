/*
 * Loads a 3D Studio file, a tree of nested chunks, into a Scene3ds. LoadScene3ds reads the bytes,
 * LoadScene3dsFromMemory runs a StudioReader over them, and Finish then works on the completed
 * scene. The reader has a single position that all reads advance; its chunks function walks the
 * headers up to an end position and hands them to a handler, which may start a nested walk.
 * Damaged input does not stop the load: chunksCut counts broken chunks and recordsSkipped counts
 * records that found no slot. Object nodes are matched by name with objects already read, so
 * meshes have to precede the keyframer data that animates them.
 */
#include "models/3ds/LoadScene3ds.h"

#include "resources/NamesEqual.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// A header is a 16-bit id and a 32-bit length, low byte first; the length includes these 6 bytes.
constexpr size_t kHeaderSize = 6;
constexpr int kSplineParameterBits = 5; // tension, continuity, bias, ease to, ease from

// end is an absolute offset into the data, not a length, so it can be passed on directly as the
// bound of reads and nested walks.
struct Chunk {
    uint16_t id;
    size_t end; // one past its last byte
};

// Selects the size of a key's value and the arrays it goes to: Vector is 12 bytes into values,
// Rotation 16 bytes into angles and values, Single 4 bytes into scalars.
enum class TrackKind { Vector, Rotation, Single };

bool InRange(uint16_t id, uint16_t first, uint16_t last) {
    return id >= first && id <= last;
}

// Reads one file image into a scene. Every read is bounded by an end position (the end of
// the chunk or container being read); a read that does not fit moves the position to that
// end and yields zero.
class StudioReader {
public:
    // Keeps a reference to the scene and the bare data pointer, so both must outlive the reader.
    // scale multiplies positions and distances, not axes, angles or scale tracks.
    StudioReader(Scene3ds& scene, const uint8_t* data, float scale)
        : scene_(scene), data_(data), s_(scale) {}

    void readFile(size_t size);

private:
    // --- primitives -----------------------------------------------------------------------

    bool has(size_t n, size_t end) const { return pos_ <= end && end - pos_ >= n; }

    uint8_t u8(size_t end) {
        if (!has(1, end)) {
            pos_ = end;
            return 0;
        }
        return data_[pos_++];
    }
    uint16_t u16(size_t end) {
        if (!has(2, end)) {
            pos_ = end;
            return 0;
        }
        // Put together byte by byte, so neither the host's byte order nor alignment matters: the
        // bytes 0x10, 0x41 give 0x4110.
        const uint16_t value = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return value;
    }
    uint32_t u32(size_t end) {
        if (!has(4, end)) {
            pos_ = end;
            return 0;
        }
        const uint8_t* p = data_ + pos_;
        pos_ += 4;
        // The casts come before the shifts because a byte promoted to int and shifted by 24 could
        // reach the sign bit.
        return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
               (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    }
    float f32(size_t end) {
        const uint32_t bits = u32(end);
        float value = 0.0f;
        // Copies the bit pattern instead of converting the number; a read that did not fit has
        // bits 0 and so gives 0.0f.
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // A vector as stored in the file, with its Y and Z swapped.
    Vector3 swapped(size_t end) {
        // Three separate statements fix the order of the reads. As arguments of one call they
        // could be evaluated in any order and mix up the components.
        const float x = f32(end);
        const float y = f32(end);
        const float z = f32(end);
        return MakeVector(x, z, y);
    }
    // has compares n with the bytes left instead of adding it to the position, so a large n cannot
    // wrap around.
    void skip(size_t n, size_t end) { pos_ = has(n, end) ? pos_ + n : end; }

    // A NUL-terminated text cut to its field (always terminated); the rest of it, and its
    // NUL, are consumed.
    void text(char* field, size_t fieldSize, size_t end) {
        size_t kept = 0;
        while (pos_ < end) {
            const char c = static_cast<char>(data_[pos_++]);
            if (c == '\0') {
                break;
            }
            // One byte stays reserved for the terminator: a field of 4 keeps "abc" of "abcdef".
            // fieldSize must be at least 1.
            if (kept + 1 < fieldSize) {
                field[kept++] = c;
            }
        }
        field[kept] = '\0';
    }

    // The header at the position, not consumed. False, with the position moved to end, when
    // no whole header fits or the chunk is shorter than its header or runs past end.
    bool peek(size_t end, Chunk& chunk) {
        if (!has(kHeaderSize, end)) {
            // Ending exactly at end is the normal finish and is not counted; 1 to 5 leftover bytes
            // are a cut header and are.
            scene_.chunksCut += pos_ < end ? 1 : 0;
            pos_ = end;
            return false;
        }
        const uint8_t* p = data_ + pos_;
        const uint32_t length = static_cast<uint32_t>(p[2]) | (static_cast<uint32_t>(p[3]) << 8) |
                                (static_cast<uint32_t>(p[4]) << 16) |
                                (static_cast<uint32_t>(p[5]) << 24);
        // The lower bound keeps chunk.end from falling before the end of the header. The upper
        // bound keeps a child inside its container: with 20 bytes left, a length of 30 ends the
        // walk.
        if (length < kHeaderSize || length > end - pos_) {
            ++scene_.chunksCut;
            pos_ = end;
            return false;
        }
        chunk.id = static_cast<uint16_t>(p[0] | (p[1] << 8));
        chunk.end = pos_ + length;
        return true;
    }

    // Reads the chunks up to end while accept(id) holds, calling handle(chunk) after each
    // header; the first id not accepted is left for the caller. A handler either consumes
    // its chunk or leaves the position inside it, where the loop meets what the chunk nests.
    template <typename Accept, typename Handle>
    void chunks(size_t end, Accept accept, Handle handle) {
        Chunk chunk{};
        // peek consumes nothing, so a refused header is still there for whoever reads next. A
        // refused id ends the walk even when acceptable chunks follow it. Each accepted chunk
        // advances at least the 6 header bytes, so the loop ends as long as handlers do not move
        // the position back.
        while (peek(end, chunk) && accept(chunk.id)) {
            pos_ += kHeaderSize;
            handle(chunk);
        }
    }

    // --- readers --------------------------------------------------------------------------

    void readLevel(size_t end);
    void readNamedObject(const Chunk& object);
    void readMesh(SceneObject& object, const Chunk& mesh);
    void readVertices(SceneObject& object, size_t end);
    void readFaces(SceneObject& object, size_t end);
    void readGroup(SceneObject& object, size_t end);
    void readTexCoords(SceneObject& object, size_t end);
    void readLocalAxes(SceneObject& object, size_t end);
    void finishMesh(SceneObject& object);
    void readLight(SceneLight& light, const Chunk& lightChunk);
    void readCamera(size_t end);
    void readMaterial(SceneMaterial& material, const Chunk& materialChunk);
    void readColour(Colour& colour, size_t end);
    float readPercentage(size_t end);
    void readMap(MaterialMap& map, size_t end);
    void readKeyframer(const Chunk& keyframer);
    void readNode(KeyframeNode& node, bool objectNode, size_t end);
    void readObjectNode(size_t end);
    void readTrack(KeyTrack& track, TrackKind kind, float factor, size_t end);

    Scene3ds& scene_;
    const uint8_t* data_;
    float s_;
    // The read position shared by all readers, as an offset from data_. Nested walks continue from
    // wherever the previous reader left it.
    size_t pos_ = 0;
    KeyframeNode objectNode_; // reused for every object node
};

void StudioReader::readFile(size_t size) {
    if (size < kHeaderSize) {
        return;
    }
    // Steps over the id of the outermost chunk without checking it, straight to its length.
    pos_ = 2;
    const uint32_t length = u32(size);
    scene_.fileLength = length;
    scene_.loadScale = s_;
    if (length < kHeaderSize) {
        return;
    }
    // The smaller of the stated and the real length is the bound: a file that claims 5000 bytes
    // but has 4000 is read up to 4000.
    readLevel(std::min<size_t>(length, size));
}

// Handles the outermost level and, by recursion, the 0x3D3D container, so objects and materials
// are accepted at either level. Cases that break jump to the end of their chunk; cases that return
// leave the position where their reader stopped, and the walk goes on from there.
void StudioReader::readLevel(size_t end) {
    chunks(
        end, [](uint16_t) { return true; },
        [&](const Chunk& chunk) {
            switch (chunk.id) {
            case 0x0002:
                scene_.version = u32(chunk.end);
                break;
            case 0x0100:
                scene_.masterScale = f32(chunk.end);
                break;
            case 0x3D3D:
                readLevel(chunk.end);
                break;
            case 0x3D3E:
                scene_.meshVersion = u32(chunk.end);
                break;
            case 0x4000:
                readNamedObject(chunk);
                // Sub-chunks that readNamedObject refused are met next by this walk, which steps
                // over ids it does not know.
                return;
            case 0xAFFF:
                if (scene_.materialCount < kMaxMaterials) {
                    readMaterial(scene_.materials[scene_.materialCount], chunk);
                    // Counted after the material is read, because the slot index passed to
                    // readMaterial is the old count.
                    ++scene_.materialCount;
                    return;
                }
                ++scene_.recordsSkipped;
                break;
            case 0xB000:
                readKeyframer(chunk);
                return;
            default:
                break;
            }
            pos_ = chunk.end;
        });
}

void StudioReader::readNamedObject(const Chunk& object) {
    char name[kNameSize];
    text(name, sizeof name, object.end);
    // Name and flags wait in locals because the kind of object is known only when its mesh or
    // light chunk arrives. A flag chunk therefore affects just a mesh or light that comes after
    // it.
    uint8_t flags[kObjectFlagCount] = {};
    chunks(
        object.end, [](uint16_t id) { return InRange(id, 0x4001, 0x4700); },
        [&](const Chunk& chunk) {
            switch (chunk.id) {
            case 0x4010:
                flags[kFlagHidden] = 1;
                break;
            case 0x4012:
                flags[kFlagNoCastShadows] = 1;
                break;
            case 0x4013:
                flags[kFlagMatte] = 1;
                break;
            case 0x4015:
                flags[kFlagProcedural] = 1;
                break;
            case 0x4017:
                flags[kFlagNoReceiveShadows] = 1;
                break;
            case 0x4100:
                if (scene_.objectCount < kMaxObjects) {
                    SceneObject& target = scene_.objects[scene_.objectCount];
                    readMesh(target, chunk);
                    std::memcpy(target.name, name, sizeof name);
                    std::memcpy(target.flags, flags, sizeof flags);
                    ++scene_.objectCount;
                    // Returns without jumping to the chunk's end: readMesh stops at the first id
                    // outside its range, and this walk resumes at that header.
                    return;
                }
                ++scene_.recordsSkipped;
                break;
            case 0x4600:
                if (scene_.lightCount < kMaxLights) {
                    SceneLight& light = scene_.lights[scene_.lightCount];
                    readLight(light, chunk);
                    std::memcpy(light.name, name, sizeof name);
                    std::memcpy(light.flags, flags, sizeof flags);
                    ++scene_.lightCount;
                    return;
                }
                ++scene_.recordsSkipped;
                break;
            case 0x4700:
                // The scene has a single camera, so a later one overwrites an earlier one; the
                // name read above is not stored for it.
                readCamera(chunk.end);
                break;
            default:
                break;
            }
            pos_ = chunk.end;
        });
}

void StudioReader::readMesh(SceneObject& object, const Chunk& mesh) {
    object.scale = s_;
    // The order of the chunks matters here. Faces are checked against the vertices read so far,
    // texture coordinates are sized by them, and local axes move them in place. Normals are
    // computed from the vertices as they stand when the face list is read.
    chunks(
        mesh.end, [](uint16_t id) { return InRange(id, 0x4101, 0x45FF); },
        [&](const Chunk& chunk) {
            switch (chunk.id) {
            case 0x4110:
                readVertices(object, chunk.end);
                break;
            case 0x4120:
                // The face list nests its material groups and smoothing groups: read only
                // the list and let this loop meet them.
                readFaces(object, chunk.end);
                return;
            case 0x4130:
                readGroup(object, chunk.end);
                break;
            case 0x4140:
                readTexCoords(object, chunk.end);
                break;
            case 0x4160:
                readLocalAxes(object, chunk.end);
                break;
            default:
                break;
            }
            pos_ = chunk.end;
        });
    finishMesh(object);
}

void StudioReader::readVertices(SceneObject& object, size_t end) {
    // The stated count is capped by the space left, so a wrong count cannot ask for more than the
    // chunk holds: 500 vertices in 1200 remaining bytes become 100. At most 65535 are possible, so
    // the cast below loses nothing.
    const size_t n = std::min<size_t>(u16(end), (end - pos_) / 12);
    object.vertices.resize(n);
    for (Vector3& v : object.vertices) {
        v = ScaleVector(swapped(end), s_);
    }
    object.vertexCount = static_cast<uint16_t>(n);
}

void StudioReader::readFaces(SceneObject& object, size_t end) {
    // A face takes 8 bytes: three 16-bit vertex indices and the 16-bit edge flags.
    const size_t n = std::min<size_t>(u16(end), (end - pos_) / 8);
    const uint16_t vertexCount = object.vertexCount;
    object.faces.clear();
    object.faces.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        Face face;
        face.a = u16(end);
        face.b = u16(end);
        face.c = u16(end);
        u16(end); // edge flags
        // Faces that point outside the vertex list are dropped, because the loop below indexes
        // vertices and normals with a, b and c unchecked.
        if (face.a < vertexCount && face.b < vertexCount && face.c < vertexCount) {
            object.faces.push_back(face);
        }
    }
    object.faceCount = static_cast<uint16_t>(object.faces.size());

    // Smooth normals over every face that uses a vertex (smoothing groups are ignored).
    const std::vector<Vector3>& v = object.vertices;
    object.normals.assign(vertexCount, Vector3{0.0f, 0.0f, 0.0f});
    for (const Face& face : object.faces) {
        const Vector3 e1 = SubtractVectors(v[face.c], v[face.a]);
        const Vector3 e2 = SubtractVectors(v[face.c], v[face.b]);
        // CrossProduct reverses its operands, so this is (c - b) x (c - a), the opposite of the
        // usual normal (b - a) x (c - a). Swapping Y and Z on reading mirrored the mesh and
        // reversed the winding; the two reversals cancel, and the normal stays on the side it had
        // in the file. A face with a = (0, 0, 0), b = (1, 0, 0), c = (0, 1, 0) after loading gets
        // (0, 0, -1).
        const Vector3 normal = NormalizeVector(CrossProduct(e1, e2));
        // Unit normals are summed, so a small face weighs as much as a large one; a degenerate
        // face adds the zero vector.
        object.normals[face.a] = AddVectors(object.normals[face.a], normal);
        object.normals[face.b] = AddVectors(object.normals[face.b], normal);
        object.normals[face.c] = AddVectors(object.normals[face.c], normal);
    }
    for (Vector3& normal : object.normals) {
        // A vertex that no face uses keeps a zero normal, since NormalizeVector returns zero for
        // it.
        normal = NormalizeVector(normal);
    }
}

void StudioReader::readGroup(SceneObject& object, size_t end) {
    // With all group slots taken nothing is read; the caller moves on to the end of the chunk.
    if (object.groupCount >= kMaxMaterialGroups) {
        ++scene_.recordsSkipped;
        return;
    }
    MaterialGroup& group = object.groups[object.groupCount];
    text(group.name, sizeof group.name, end);
    const size_t n = std::min<size_t>(u16(end), (end - pos_) / 2);
    group.faces.resize(n);
    for (uint16_t& face : group.faces) {
        face = u16(end);
    }
    group.faceCount = static_cast<uint16_t>(n);
    ++object.groupCount;
}

void StudioReader::readTexCoords(SceneObject& object, size_t end) {
    u16(end); // its own count, not used: there is one pair per vertex
    // One pair of floats per vertex, as far as the data goes: 10 vertices with data for 8 pairs
    // leave the last two at (0, 0).
    const size_t n = std::min<size_t>(object.vertexCount, (end - pos_) / 8);
    object.texCoords.assign(object.vertexCount, TexCoord{0.0f, 0.0f});
    for (size_t i = 0; i < n; ++i) {
        object.texCoords[i].u = f32(end);
        object.texCoords[i].v = f32(end);
    }
    object.hasTexCoords = 1;
}

void StudioReader::readLocalAxes(SceneObject& object, size_t end) {
    const Vector3 xAxis = swapped(end);
    const Vector3 yAxis = swapped(end);
    const Vector3 zAxis = swapped(end);
    const Vector3 origin = swapped(end);
    // Rows X, Z, Y: the file's Y and Z swapped once more.
    Matrix4 axes;
    // swapped has already exchanged the components inside each axis; exchanging the Y and Z rows
    // as well makes the matrix consistent. File axes equal to the unit vectors arrive as (1, 0,
    // 0), (0, 0, 1), (0, 1, 0), and in the order X, Z, Y they form the identity.
    const Vector3 rows[3] = {xAxis, zAxis, yAxis};
    for (int r = 0; r < 3; ++r) {
        axes.m[4 * r] = rows[r].x;
        axes.m[4 * r + 1] = rows[r].y;
        axes.m[4 * r + 2] = rows[r].z;
        axes.m[4 * r + 3] = 0.0f;
    }
    // The origin gets the same scale as the vertices, so the shift is in their units; the minus
    // sign moves the origin to zero.
    const Vector3 shift = ScaleVector(origin, -s_);
    object.localAxes = MatrixMultiply(TranslationMatrix(shift.x, shift.y, shift.z), axes);
    for (Vector3& v : object.vertices) {
        // From here on the vertices are in the object's own axes. object.matrix, set below to the
        // inverse, is what takes them back to their place in the scene.
        v = TransformPoint(v, object.localAxes);
    }
    object.matrix = InverseMatrix(object.localAxes);
}

// Keeps the per-vertex arrays as long as the vertex list, whatever order the chunks came in.
void StudioReader::finishMesh(SceneObject& object) {
    const uint16_t n = object.vertexCount;
    // Cuts surplus normals or adds zero ones, so a mesh without a face list still has one normal
    // per vertex.
    object.normals.resize(n, Vector3{0.0f, 0.0f, 0.0f});
    if (object.hasTexCoords) {
        object.texCoords.resize(n, TexCoord{0.0f, 0.0f});
    }
    // readFaces checked the indices against the list of that moment; a later vertex chunk may have
    // replaced it with a shorter one.
    object.faces.erase(
        std::remove_if(object.faces.begin(), object.faces.end(),
                       [n](const Face& f) { return f.a >= n || f.b >= n || f.c >= n; }),
        object.faces.end());
    object.faceCount = static_cast<uint16_t>(object.faces.size());
}

void StudioReader::readLight(SceneLight& light, const Chunk& lightChunk) {
    const size_t end = lightChunk.end;
    light.scale = s_;
    light.position = ScaleVector(swapped(end), s_);
    // The two walks share the position: this one takes the leading colour chunks and stops at the
    // first other id, which the second walk then finds unread.
    chunks(
        end, [](uint16_t id) { return id == 0x0010 || id == 0x0011; },
        [&](const Chunk& chunk) {
            float rgb[3];
            for (float& c : rgb) {
                // Chunk 0x0010 holds floats, used unchanged; 0x0011 holds bytes, mapped from
                // 0..255 to 0..1, so 128 becomes about 0.502.
                c = chunk.id == 0x0010 ? f32(chunk.end) : u8(chunk.end) / 255.0f;
            }
            light.colour = MakeVector(rgb[0], rgb[1], rgb[2]);
            pos_ = chunk.end;
        });
    chunks(
        end, [](uint16_t id) { return InRange(id, 0x4601, 0x46FF); },
        [&](const Chunk& chunk) {
            switch (chunk.id) {
            case 0x4610:
                // The spot chunk nests its own settings: read the spot data and let this
                // loop meet them.
                light.spot = 1;
                light.target = ScaleVector(swapped(chunk.end), s_);
                light.hotspot = f32(chunk.end);
                light.falloff = f32(chunk.end);
                return;
            case 0x4620:
                light.off = 1;
                break;
            case 0x4651:
                light.rectangularSpot = 1;
                break;
            case 0x4653:
                text(light.projectorMap, sizeof light.projectorMap, chunk.end);
                break;
            case 0x4656:
                light.roll = f32(chunk.end);
                break;
            default:
                break;
            }
            pos_ = chunk.end;
        });
}

// These fields have no chunk headers of their own and are told apart by their order alone. The
// caller skips whatever follows them.
void StudioReader::readCamera(size_t end) {
    scene_.cameraPosition = ScaleVector(swapped(end), s_);
    scene_.cameraTarget = ScaleVector(swapped(end), s_);
    scene_.cameraBank = f32(end);
    scene_.cameraLens = f32(end);
}

void StudioReader::readMaterial(SceneMaterial& material, const Chunk& materialChunk) {
    // The index in this table is the slot in material.maps, so reordering the ids moves maps to
    // other slots: 0xA210 fills slot 2.
    static constexpr uint16_t kMapIds[kMapsPerMaterial] = {
        0xA200, 0xA33A, 0xA210, 0xA230, 0xA33C, 0xA204, 0xA33D, 0xA220,
        0xA33E, 0xA340, 0xA342, 0xA344, 0xA346, 0xA348, 0xA34A, 0xA34C};
    // The range stops short of 0xAFFF, the id that opens another material.
    chunks(
        materialChunk.end, [](uint16_t id) { return InRange(id, 0xA000, 0xAFFE); },
        [&](const Chunk& chunk) {
            switch (chunk.id) {
            case 0xA000:
                text(material.name, sizeof material.name, chunk.end);
                break;
            case 0xA010:
                readColour(material.ambient, chunk.end);
                break;
            case 0xA020:
                readColour(material.diffuse, chunk.end);
                break;
            case 0xA030:
                readColour(material.specular, chunk.end);
                break;
            case 0xA040:
                material.shininess = readPercentage(chunk.end);
                break;
            case 0xA041:
                material.shininessStrength = readPercentage(chunk.end);
                break;
            case 0xA050:
                material.transparency = readPercentage(chunk.end);
                break;
            case 0xA052:
                material.transparencyFalloff = readPercentage(chunk.end);
                break;
            case 0xA053:
                material.reflectionBlur = readPercentage(chunk.end);
                break;
            default:
                // An id that is not in the table matches no slot and is skipped with its contents.
                for (int slot = 0; slot < kMapsPerMaterial; ++slot) {
                    if (chunk.id == kMapIds[slot]) {
                        readMap(material.maps[slot], chunk.end);
                        break;
                    }
                }
                break;
            }
            pos_ = chunk.end;
        });
}

void StudioReader::readColour(Colour& colour, size_t end) {
    chunks(
        end, [](uint16_t id) { return InRange(id, 0x0010, 0x0013); },
        [&](const Chunk& chunk) {
            // The ids 0x0010 to 0x0013 combine two choices: 0x0010 and 0x0013 store floats, the
            // others bytes; 0x0012 and 0x0013 are gamma values. The two sets of values go to
            // separate fields, so a colour that has both keeps both.
            const bool gamma = chunk.id == 0x0012 || chunk.id == 0x0013;
            const bool floats = chunk.id == 0x0010 || chunk.id == 0x0013;
            float* target = gamma ? colour.gammaRgb : colour.rgb;
            for (int c = 0; c < 3; ++c) {
                target[c] = floats ? f32(chunk.end) : u8(chunk.end) / 255.0f;
            }
            pos_ = chunk.end;
        });
}

float StudioReader::readPercentage(size_t end) {
    float value = 0.0f;
    chunks(
        end, [](uint16_t id) { return id == 0x0030 || id == 0x0031; },
        [&](const Chunk& chunk) {
            // Chunk 0x0030 holds a whole percentage, so 75 becomes 0.75; the float of 0x0031 is
            // taken unscaled. Without either chunk the result is 0, and with several the last one
            // counts.
            value = chunk.id == 0x0030 ? u16(chunk.end) / 100.0f : f32(chunk.end);
            pos_ = chunk.end;
        });
    return value;
}

void StudioReader::readMap(MaterialMap& map, size_t end) {
    map.present = 1;
    // 0x0030 is accepted just to be stepped over: refusing it would end the walk and lose the file
    // name and the settings behind it.
    chunks(
        end, [](uint16_t id) { return InRange(id, 0xA300, 0xA368) || id == 0x0030; },
        [&](const Chunk& chunk) {
            switch (chunk.id) {
            case 0xA300:
                text(map.fileName, sizeof map.fileName, chunk.end);
                if (scene_.mapNameCount < kMaxMapNames) {
                    // mapIndex is the place in the list of names shared by the whole scene. Equal
                    // names are not merged, so two maps using one file get two entries. When the
                    // list is full, the map keeps its file name but its index is not set here.
                    map.mapIndex = scene_.mapNameCount;
                    scene_.mapNames[scene_.mapNameCount++] = map.fileName;
                } else {
                    ++scene_.recordsSkipped;
                }
                break;
            case 0xA354:
                map.uScale = f32(chunk.end);
                break;
            case 0xA356:
                map.vScale = f32(chunk.end);
                break;
            case 0xA358:
                map.uOffset = f32(chunk.end);
                break;
            case 0xA35A:
                map.vOffset = f32(chunk.end);
                break;
            case 0xA35C:
                map.rotation = f32(chunk.end);
                break;
            default:
                break;
            }
            pos_ = chunk.end;
        });
}

void StudioReader::readKeyframer(const Chunk& keyframer) {
    // A node of a kind whose slots are full is skipped.
    auto nextNode = [this](auto& nodes, uint16_t& count, int capacity) -> KeyframeNode* {
        // The slot is counted as it is handed out, before the node has been read into it.
        if (count < capacity) {
            return &nodes[count++];
        }
        ++scene_.recordsSkipped;
        return nullptr;
    };
    // 0x7001 is accepted just to be skipped, because an id that is refused would end the walk
    // before the nodes behind it.
    chunks(
        keyframer.end, [](uint16_t id) { return (id > 0xB000 && id <= 0xB030) || id == 0x7001; },
        [&](const Chunk& chunk) {
            KeyframeNode* node = nullptr;
            switch (chunk.id) {
            case 0xB001:
                node = nextNode(scene_.ambientNodes, scene_.ambientNodeCount, kMaxAmbientNodes);
                break;
            case 0xB002:
                // Counts the object nodes in the file, including those that match no object or
                // find no free slot.
                ++scene_.objectNodeCount;
                readObjectNode(chunk.end);
                break;
            case 0xB003:
                // Camera and target have one node each, so a later node of the kind is read over
                // the earlier one.
                node = &scene_.cameraNode;
                break;
            case 0xB004:
                node = &scene_.targetNode;
                break;
            case 0xB005:
                node = nextNode(scene_.lightNodes, scene_.lightNodeCount, kMaxLightNodes);
                break;
            case 0xB006:
                node =
                    nextNode(scene_.lightTargetNodes, scene_.lightTargetNodeCount, kMaxLightNodes);
                break;
            case 0xB007:
                node = nextNode(scene_.spotNodes, scene_.spotNodeCount, kMaxLightNodes);
                break;
            case 0xB008:
                scene_.startFrame = u32(chunk.end);
                scene_.endFrame = u32(chunk.end);
                break;
            default:
                break;
            }
            // Object nodes were already read through readObjectNode and a full table gives null,
            // so neither arrives here.
            if (node != nullptr) {
                readNode(*node, false, chunk.end);
            }
            pos_ = chunk.end;
        });
}

// Shared by all kinds of node. objectNode turns on the second name chunk and turns off the four
// single-value tracks, which readObjectNode would not pass on to an object.
void StudioReader::readNode(KeyframeNode& node, bool objectNode, size_t end) {
    chunks(
        end, [](uint16_t id) { return InRange(id, 0xB010, 0xB030); },
        [&](const Chunk& chunk) {
            const size_t e = chunk.end;
            switch (chunk.id) {
            case 0xB010:
                text(node.name, sizeof node.name, e);
                node.flags1 = u16(e);
                node.flags2 = u16(e);
                node.parentNode = u16(e);
                break;
            case 0xB011:
                if (objectNode) {
                    // Replaces the name from 0xB010, and readObjectNode matches objects against
                    // the result.
                    text(node.name, sizeof node.name, e);
                }
                break;
            case 0xB013:
                // Stored negated, ready to be used as a shift: a pivot of (1, 2, 3) with scale 2
                // is swapped to (1, 3, 2) and becomes (-2, -6, -4).
                node.pivot = ScaleVector(swapped(e), -s_);
                break;
            case 0xB020:
                // Position keys are distances and take the load scale. The keys of the scale track
                // are plain factors, so they are read with 1.
                readTrack(node.tracks[kNodePosition], TrackKind::Vector, s_, e);
                break;
            case 0xB021:
                readTrack(node.tracks[kNodeRotation], TrackKind::Rotation, 1.0f, e);
                break;
            case 0xB022:
                readTrack(node.tracks[kNodeScale], TrackKind::Vector, 1.0f, e);
                break;
            case 0xB023:
            case 0xB024:
            case 0xB027:
            case 0xB028:
                if (!objectNode) {
                    const int track = chunk.id == 0xB023   ? kNodeFieldOfView
                                      : chunk.id == 0xB024 ? kNodeRoll
                                      : chunk.id == 0xB027 ? kNodeHotspot
                                                           : kNodeFalloff;
                    readTrack(node.tracks[track], TrackKind::Single, 1.0f, e);
                }
                break;
            case 0xB030:
                node.nodeId = u16(e);
                break;
            default:
                break;
            }
            pos_ = e;
        });
}

// An object node gives its hierarchy, pivot and tracks to every object of its name; one that
// names no object becomes an object of its own, without a mesh.
void StudioReader::readObjectNode(size_t end) {
    KeyframeNode& node = objectNode_;
    // The node is reused, and readNode sets just the fields whose chunks are present. Without this
    // reset, values of the previous node would pass to the next object.
    node.name[0] = '\0';
    node.parentNode = node.nodeId = node.flags1 = node.flags2 = 0;
    node.pivot = MakeVector(0.0f, 0.0f, 0.0f);
    for (KeyTrack& track : node.tracks) {
        track = KeyTrack{};
    }
    readNode(node, true, end);

    // Every object of the name but the last gets a copy of the tracks; the last takes them.
    auto give = [&node](SceneObject& object, bool last) {
        object.hasNode = 1;
        object.parentNode = node.parentNode;
        object.nodeId = node.nodeId;
        object.nodeFlags1 = node.flags1;
        object.nodeFlags2 = node.flags2;
        object.pivot = node.pivot;
        // Pairs of object track and node track; the two use separate index constants, so the copy
        // goes through this table.
        const int kept[3][2] = {{kTrackPosition, kNodePosition},
                                {kTrackRotation, kNodeRotation},
                                {kTrackScale, kNodeScale}};
        for (const auto& [to, from] : kept) {
            if (last) {
                // Moving avoids a copy of the key arrays but empties the node's tracks, so it must
                // come after the copies for other objects.
                object.tracks[to] = std::move(node.tracks[from]);
            } else {
                object.tracks[to] = node.tracks[from];
            }
        }
        object.tracks[kTrackSpare] = KeyTrack{};
    };
    // Trails one match behind, because the last match is known only after the loop. With matches
    // at 2, 5 and 9, objects 2 and 5 get copies and object 9 takes the tracks themselves.
    int previous = -1;
    for (uint16_t i = 0; i < scene_.objectCount; ++i) {
        if (NamesEqual(scene_.objects[i].name, node.name)) {
            if (previous >= 0) {
                give(scene_.objects[previous], false);
            }
            previous = i;
        }
    }
    if (previous >= 0) {
        give(scene_.objects[previous], true);
    } else if (scene_.objectCount < kMaxObjects) {
        SceneObject& object = scene_.objects[scene_.objectCount++];
        // Copies as many bytes as object.name holds, so node.name must be at least that large.
        std::memcpy(object.name, node.name, sizeof object.name);
        give(object, true);
    } else {
        ++scene_.recordsSkipped;
    }
}

void StudioReader::readTrack(KeyTrack& track, TrackKind kind, float factor, size_t end) {
    // Starts from an empty track, so a repeated chunk replaces the earlier keys instead of adding
    // to them.
    track = KeyTrack{};
    track.flags = u16(end);
    // Passes over 8 bytes between the flags and the key count that the scene does not keep.
    skip(8, end);
    const uint32_t count = u32(end);
    const size_t valueSize = kind == TrackKind::Vector ? 12 : kind == TrackKind::Rotation ? 16 : 4;
    // The smallest key is a 4-byte frame, 2 bytes of flags and the value. With 180 bytes left, at
    // most 10 vector keys of 18 bytes fit, so a stated count of a million reserves room for 10.
    const size_t fitting = (end - pos_) / (6 + valueSize);
    const size_t reserve = std::min<size_t>(count, fitting);
    track.frames.reserve(reserve);
    track.splineFlags.reserve(reserve);
    if (kind == TrackKind::Single) {
        track.scalars.reserve(reserve);
    } else {
        track.values.reserve(reserve);
    }
    if (kind == TrackKind::Rotation) {
        track.angles.reserve(reserve);
    }
    for (uint32_t i = 0; i < count && has(6 + valueSize, end); ++i) {
        const uint32_t frame = u32(end);
        const uint16_t spline = u16(end);
        // Each of the five low bits that is set stands for one more 4-byte parameter before the
        // value. They are stepped over, not stored: flags of 5 (bits 0 and 2) skip 8 bytes.
        for (int bit = 0; bit < kSplineParameterBits; ++bit) {
            if (spline & (1u << bit)) {
                skip(4, end);
            }
        }
        // The parameters may have used up the space tested at the top of the loop. Leaving before
        // anything is stored keeps the arrays equally long, so one index finds a key's frame,
        // flags and value in all of them.
        if (!has(valueSize, end)) {
            break;
        }
        track.frames.push_back(frame);
        track.splineFlags.push_back(spline);
        switch (kind) {
        case TrackKind::Vector:
            track.values.push_back(ScaleVector(swapped(end), factor));
            break;
        case TrackKind::Rotation:
            // The angle precedes the axis in the file. The axis has its Y and Z swapped like other
            // vectors but takes no factor.
            track.angles.push_back(f32(end));
            track.values.push_back(swapped(end));
            break;
        case TrackKind::Single:
            track.scalars.push_back(f32(end));
            break;
        }
    }
    // The number of keys really read, which is lower than the stated count when the chunk was cut.
    track.keyCount = static_cast<uint32_t>(track.frames.size());
}

// These steps look at the scene as a whole, so they run after the reader has returned. They also
// run when the data was cut short, on whatever was read.
void Finish(Scene3ds& scene) {
    BindMaterialGroups(scene);
    SortObjectsByNode(scene);
    for (uint16_t i = 0; i < scene.objectCount; ++i) {
        GenerateTexCoords(scene.objects[i]);
    }
}

} // namespace

// Null or empty data leaves the scene untouched. Otherwise records are added behind those the
// scene already counts, as nothing is cleared first.
void LoadScene3dsFromMemory(Scene3ds& scene, const uint8_t* data, size_t size, float scale) {
    if (data == nullptr || size == 0) {
        return;
    }
    StudioReader(scene, data, scale).readFile(size);
    Finish(scene);
}

void LoadScene3ds(Scene3ds& scene, const char* fileName, float scale) {
    // A null name and a file that cannot be opened both return without changing the scene or
    // reporting an error.
    std::FILE* file = fileName != nullptr ? std::fopen(fileName, "rb") : nullptr;
    if (file == nullptr) {
        return;
    }
    std::vector<uint8_t> bytes;
    uint8_t block[65536];
    size_t got = 0;
    // fread returns 0 at the end of the file and also on a read error, so after an error the bytes
    // read until then are still loaded.
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
        bytes.insert(bytes.end(), block, block + got);
    }
    std::fclose(file);
    LoadScene3dsFromMemory(scene, bytes.data(), bytes.size(), scale);
}
