/*
 * Keeps one growing buffer and a stack of the offsets at which open chunks start. Opening a chunk
 * writes a zero length as a placeholder, and closing it goes back to fill that in, so lengths
 * never have to be known ahead. The number writers all end in u8, which fixes the byte order in
 * one place. The free functions below build whole records on top of this and close each chunk they
 * open, so they can be called inside a chunk the test has open.
 */
#include "tests/models3ds/StudioBytes.h"

#include <cstring>
#include <stdexcept>

StudioBytes& StudioBytes::begin(uint16_t id) {
    open_.push_back(bytes_.size());
    u16(id);
    return u32(0);
}

// The length counts from the chunk's id, so it includes the six header bytes and any chunks nested
// inside. A chunk begun at offset 10 that holds one u16 ends at size 18 and gets length 8. Calling
// this with nothing open throws.
StudioBytes& StudioBytes::end() {
    if (open_.empty()) {
        throw std::logic_error("no open chunk");
    }
    const size_t at = open_.back();
    open_.pop_back();
    const uint32_t length = static_cast<uint32_t>(bytes_.size() - at);
    for (int i = 0; i < 4; ++i) {
        // The offset of 2 skips the id; the low byte goes first, so length 8 is stored as 08 00 00
        // 00.
        bytes_[at + 2 + i] = static_cast<uint8_t>(length >> (8 * i));
    }
    return *this;
}

StudioBytes& StudioBytes::u8(uint8_t value) {
    bytes_.push_back(value);
    return *this;
}

StudioBytes& StudioBytes::u16(uint16_t value) {
    // The cast keeps the low byte, so 0x4110 is written as 10 41.
    u8(static_cast<uint8_t>(value));
    return u8(static_cast<uint8_t>(value >> 8));
}

StudioBytes& StudioBytes::u32(uint32_t value) {
    u16(static_cast<uint16_t>(value));
    return u16(static_cast<uint16_t>(value >> 16));
}

StudioBytes& StudioBytes::f32(float value) {
    uint32_t bits = 0;
    // Copies the bit pattern instead of converting the value: 1.0f becomes 0x3F800000 and is
    // written as 00 00 80 3F.
    std::memcpy(&bits, &value, sizeof bits);
    return u32(bits);
}

StudioBytes& StudioBytes::vec(float x, float y, float z) {
    return f32(x).f32(y).f32(z);
}

StudioBytes& StudioBytes::text(const std::string& value) {
    bytes_.insert(bytes_.end(), value.begin(), value.end());
    return u8(0);
}

StudioBytes& StudioBytes::rawHeader(uint16_t id, uint32_t length) {
    // Nothing is pushed on the stack, so this header takes no matching end and its length stays as
    // given.
    return u16(id).u32(length);
}

void WriteMesh(StudioBytes& out, const std::string& name, const std::vector<StudioVertex>& vertices,
               const std::vector<std::vector<uint16_t>>& faces,
               const std::vector<std::string>& groups) {
    out.begin(0x4000).text(name).begin(0x4100);
    out.begin(0x4110).u16(static_cast<uint16_t>(vertices.size()));
    for (const StudioVertex& v : vertices) {
        out.vec(v.x, v.y, v.z);
    }
    out.end();
    out.begin(0x4120).u16(static_cast<uint16_t>(faces.size()));
    for (const std::vector<uint16_t>& face : faces) {
        // Only the first three indices are used; a face with fewer makes at() throw
        // std::out_of_range.
        out.u16(face.at(0)).u16(face.at(1)).u16(face.at(2)).u16(7);
    }
    // The groups are written while 0x4120 is still open, so its length covers them as well as the
    // face list.
    for (const std::string& group : groups) {
        out.begin(0x4130).text(group).u16(static_cast<uint16_t>(faces.size()));
        for (size_t i = 0; i < faces.size(); ++i) {
            out.u16(static_cast<uint16_t>(i));
        }
        out.end();
    }
    // Closes 0x4120, 0x4100 and 0x4000, in that order.
    out.end().end().end();
}

void WriteMaterial(StudioBytes& out, const std::string& name, const std::string& map) {
    out.begin(0xAFFF).begin(0xA000).text(name).end();
    if (!map.empty()) {
        out.begin(0xA200).begin(0xA300).text(map).end().end();
    }
    out.end();
}

void WriteTrack(StudioBytes& out, uint16_t id, const std::vector<StudioKey>& keys) {
    out.begin(id).u16(0).u32(0).u32(0).u32(static_cast<uint32_t>(keys.size()));
    for (const StudioKey& key : keys) {
        out.u32(key.frame).u16(0);
        // Rotation keys carry the angle ahead of the vector; for any other id the key's angle is
        // ignored.
        if (id == 0xB021) {
            out.f32(key.angle);
        }
        out.vec(key.x, key.y, key.z);
    }
    out.end();
}

void WriteObjectNode(StudioBytes& out, const std::string& name, uint16_t nodeId,
                     uint16_t parentNode, StudioVertex pivot,
                     const std::vector<StudioKey>& position,
                     const std::vector<StudioKey>& rotation) {
    out.begin(0xB002);
    out.begin(0xB010).text(name).u16(0).u16(0).u16(parentNode).end();
    out.begin(0xB030).u16(nodeId).end();
    out.begin(0xB013).vec(pivot.x, pivot.y, pivot.z).end();
    // An empty list leaves the track chunk out altogether, instead of writing one with a key count
    // of zero.
    if (!position.empty()) {
        WriteTrack(out, 0xB020, position);
    }
    if (!rotation.empty()) {
        WriteTrack(out, 0xB021, rotation);
    }
    out.end();
}
