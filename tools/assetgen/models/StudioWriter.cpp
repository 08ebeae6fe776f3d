/*
 * Checks a scene and turns it into the bytes of a .3ds file, gathered in one buffer. Each chunk is
 * opened by begin and closed by end, and chunks nest in the order of those calls, so a helper
 * closes what it opens before it returns. Materials, meshes and the camera come first, then the
 * keyframe nodes, which refer back to the objects by name. A failed check throws, so no partial
 * file is returned.
 */
#include "tools/assetgen/models/StudioWriter.h"

#include "tools/assetgen/models/ByteBuffer.h"

#include <stdexcept>

namespace {

constexpr size_t kMaxName = 15;
constexpr uint16_t kNoParent = 0xFFFF;

size_t begin(ByteBuffer& out, uint16_t id) {
    const size_t at = out.size();
    out.u16(id);
    // The length is not known yet; end fills it in through the offset returned here.
    out.u32(0);
    return at;
}

void end(ByteBuffer& out, size_t at) {
    // The length field sits 2 bytes in, behind the id, and counts the header too: the version
    // chunk comes to 2 + 4 + 4 = 10. Bytes written after this call fall outside the chunk.
    out.patch32(at + 2, static_cast<uint32_t>(out.size() - at));
}

void name(ByteBuffer& out, const std::string& s) {
    if (s.empty() || s.size() > kMaxName) {
        throw std::runtime_error("3DS name \"" + s + "\" must have 1 to 15 characters");
    }
    out.cstring(s);
}

void vec(ByteBuffer& out, P3 v) {
    out.f32(v.x);
    out.f32(v.y);
    out.f32(v.z);
}

void trackHeader(ByteBuffer& out, size_t keys) {
    out.u16(0);
    out.u32(0);
    out.u32(0);
    out.u32(static_cast<uint32_t>(keys));
}

void vectorTrack(ByteBuffer& out, uint16_t id, const std::vector<StudioVectorKey>& keys) {
    const size_t at = begin(out, id);
    trackHeader(out, keys.size());
    for (const StudioVectorKey& k : keys) {
        out.u32(k.frame);
        // Zero tells a reader that no spline values follow, so the key's value must come next. A
        // vector key thus takes 4 + 2 + 12 = 18 bytes.
        out.u16(0);
        vec(out, k.value);
    }
    end(out, at);
}

void rotationTrack(ByteBuffer& out, const std::vector<StudioRotationKey>& keys) {
    const size_t at = begin(out, 0xB021);
    trackHeader(out, keys.size());
    for (const StudioRotationKey& k : keys) {
        out.u32(k.frame);
        out.u16(0);
        out.f32(k.angle);
        vec(out, k.axis);
    }
    end(out, at);
}

void material(ByteBuffer& out, const StudioMaterial& m) {
    const size_t at = begin(out, 0xAFFF);
    size_t sub = begin(out, 0xA000);
    name(out, m.name);
    end(out, sub);
    sub = begin(out, 0xA020);
    // The colour has a chunk of its own, 6 + 3 = 9 bytes, inside an outer one of 15, so rgb is
    // closed before sub.
    const size_t rgb = begin(out, 0x0011);
    for (uint8_t c : m.diffuse) {
        out.u8(c);
    }
    end(out, rgb);
    end(out, sub);
    sub = begin(out, 0xA200);
    const size_t amount = begin(out, 0x0030);
    out.u16(100);
    end(out, amount);
    const size_t file = begin(out, 0xA300);
    out.cstring(m.textureMap);
    end(out, file);
    end(out, sub);
    end(out, at);
}

void mesh(ByteBuffer& out, const StudioObject& o) {
    // Both counts are written as u16, so 65535 is the most that fits; the casts below would cut a
    // larger one short.
    if (o.vertices.size() > 0xFFFF || o.faces.size() > 0xFFFF) {
        throw std::runtime_error("3DS object " + o.name + " is too large");
    }
    if (o.uv.size() != o.vertices.size()) {
        throw std::runtime_error("3DS object " + o.name + " needs one UV per vertex");
    }
    const size_t object = begin(out, 0x4000);
    name(out, o.name);
    const size_t triMesh = begin(out, 0x4100);
    size_t at = begin(out, 0x4110);
    out.u16(static_cast<uint16_t>(o.vertices.size()));
    for (const P3& v : o.vertices) {
        vec(out, v);
    }
    end(out, at);
    at = begin(out, 0x4140);
    out.u16(static_cast<uint16_t>(o.uv.size()));
    for (const auto& [u, v] : o.uv) {
        out.f32(u);
        out.f32(v);
    }
    end(out, at);
    at = begin(out, 0x4160);
    vec(out, {1.0f, 0.0f, 0.0f});
    vec(out, {0.0f, 1.0f, 0.0f});
    vec(out, {0.0f, 0.0f, 1.0f});
    vec(out, o.origin);
    end(out, at);
    at = begin(out, 0x4120);
    out.u16(static_cast<uint16_t>(o.faces.size()));
    for (const auto& f : o.faces) {
        for (uint16_t i : f) {
            if (i >= o.vertices.size()) {
                throw std::runtime_error("3DS object " + o.name + ": index out of range");
            }
            out.u16(i);
        }
        out.u16(7);
    }
    // Nested in the face chunk, so it is written before that chunk is closed. It lists every face,
    // giving the whole object one material.
    const size_t group = begin(out, 0x4130);
    name(out, o.material);
    out.u16(static_cast<uint16_t>(o.faces.size()));
    for (size_t i = 0; i < o.faces.size(); ++i) {
        out.u16(static_cast<uint16_t>(i));
    }
    end(out, group);
    end(out, at);
    end(out, triMesh);
    end(out, object);
}

void nodeHeader(ByteBuffer& out, uint16_t nodeId, const std::string& nodeName) {
    size_t at = begin(out, 0xB030);
    out.u16(nodeId);
    end(out, at);
    at = begin(out, 0xB010);
    // This name ties the node to its object, so it has to equal the one in the 0x4000 chunk.
    name(out, nodeName);
    out.u16(0);
    out.u16(0);
    out.u16(kNoParent);
    end(out, at);
}

void checkKeys(const std::vector<StudioVectorKey>& keys, uint32_t endFrame, const char* what) {
    // Frames must rise strictly, so two keys on one frame are refused. That order lets the last
    // key stand for all in the end test: with endFrame 910 a key at 910 passes and one at 911
    // throws. An empty list passes.
    for (size_t i = 1; i < keys.size(); ++i) {
        if (keys[i].frame <= keys[i - 1].frame) {
            throw std::runtime_error(std::string("3DS ") + what + " keys out of order");
        }
    }
    if (!keys.empty() && keys.back().frame > endFrame) {
        throw std::runtime_error(std::string("3DS ") + what + " keys beyond the last frame");
    }
}

} // namespace

std::vector<uint8_t> writeStudio(const StudioScene& scene) {
    // This also guards the first keys, which the camera object below reads by index.
    if (scene.cameraKeys.size() < 2 || scene.targetKeys.size() < 2) {
        throw std::runtime_error("3DS camera and target need two keys or more");
    }
    checkKeys(scene.cameraKeys, scene.endFrame, "camera");
    checkKeys(scene.targetKeys, scene.endFrame, "target");
    ByteBuffer out(false);
    const size_t main = begin(out, 0x4D4D);
    size_t at = begin(out, 0x0002);
    out.u32(3);
    end(out, at);

    const size_t editor = begin(out, 0x3D3D);
    at = begin(out, 0x3D3E);
    out.u32(3);
    end(out, at);
    for (const StudioMaterial& m : scene.materials) {
        material(out, m);
    }
    at = begin(out, 0x0100);
    out.f32(1.0f);
    end(out, at);
    for (const StudioObject& o : scene.objects) {
        mesh(out, o);
    }
    const size_t cameraObject = begin(out, 0x4000);
    name(out, scene.cameraName);
    at = begin(out, 0x4700);
    // The still camera takes the first key of each track; its movement is in the keyframe nodes.
    vec(out, scene.cameraKeys[0].value);
    vec(out, scene.targetKeys[0].value);
    out.f32(0.0f);
    out.f32(35.0f);
    end(out, at);
    end(out, cameraObject);
    end(out, editor);

    const size_t keyframer = begin(out, 0xB000);
    at = begin(out, 0xB00A);
    out.u16(5);
    out.cstring("");
    out.u32(scene.endFrame);
    end(out, at);
    at = begin(out, 0xB008);
    out.u32(0);
    // The last frame stands here and in 0xB00A, both from scene.endFrame, so that the two agree.
    out.u32(scene.endFrame);
    end(out, at);
    for (size_t i = 0; i < scene.objects.size(); ++i) {
        const StudioObject& o = scene.objects[i];
        checkKeys(o.position, scene.endFrame, "position");
        checkKeys(o.scale, scene.endFrame, "scale");
        const size_t node = begin(out, 0xB002);
        nodeHeader(out, static_cast<uint16_t>(i), o.name);
        at = begin(out, 0xB013);
        // Left at zero, since the object's pivot is already given as the origin in 0x4160.
        vec(out, {});
        end(out, at);
        vectorTrack(out, 0xB020, o.position);
        rotationTrack(out, o.rotation);
        vectorTrack(out, 0xB022, o.scale);
        end(out, node);
    }
    // Node ids run on from the objects: with three objects they are 0 to 2, the camera's is 3 and
    // the target's 4. Camera and target share one name, so the chunk ids 0xB003 and 0xB004 tell
    // them apart.
    const uint16_t cameraNode = static_cast<uint16_t>(scene.objects.size());
    at = begin(out, 0xB003);
    nodeHeader(out, cameraNode, scene.cameraName);
    vectorTrack(out, 0xB020, scene.cameraKeys);
    end(out, at);
    at = begin(out, 0xB004);
    nodeHeader(out, static_cast<uint16_t>(cameraNode + 1), scene.cameraName);
    vectorTrack(out, 0xB020, scene.targetKeys);
    end(out, at);
    end(out, keyframer);
    end(out, main);
    return out.bytes();
}
