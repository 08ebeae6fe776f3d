// Builds 3D Studio files byte by byte for the reader's tests: nested chunks whose lengths are
// patched when they close, little-endian numbers and NUL-terminated texts. Helpers write the
// common records (a named mesh, a material, an object node, a camera) so a test states only
// what it checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class StudioBytes {
public:
    StudioBytes& begin(uint16_t id);
    // Closes the innermost open chunk; its length becomes what was written since its begin.
    StudioBytes& end();
    StudioBytes& u8(uint8_t value);
    StudioBytes& u16(uint16_t value);
    StudioBytes& u32(uint32_t value);
    StudioBytes& f32(float value);
    // Three floats in file order.
    StudioBytes& vec(float x, float y, float z);
    // The text and its NUL.
    StudioBytes& text(const std::string& value);
    // A chunk with only a header, of a length given by the test (possibly a wrong one).
    StudioBytes& rawHeader(uint16_t id, uint32_t length);

    // The bytes so far; every chunk must be closed.
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    std::vector<size_t> open_;
};

struct StudioVertex {
    float x, y, z;
};

struct StudioKey {
    uint32_t frame;
    float x, y, z;
    float angle = 0.0f; // rotation keys only
};

// 0x4000 { name, 0x4100 { 0x4110 vertices, 0x4120 faces { 0x4130 group per name } } }, the
// groups each naming every face. Leaves the writer at the level it was called at.
void WriteMesh(StudioBytes& out, const std::string& name, const std::vector<StudioVertex>& vertices,
               const std::vector<std::vector<uint16_t>>& faces,
               const std::vector<std::string>& groups = {});
// 0xAFFF { 0xA000 name, 0xA200 { 0xA300 map } } (no map chunk when map is empty).
void WriteMaterial(StudioBytes& out, const std::string& name, const std::string& map);
// A key track chunk (0xB020 position / 0xB022 scale: vector keys; 0xB021: rotation keys).
void WriteTrack(StudioBytes& out, uint16_t id, const std::vector<StudioKey>& keys);
// 0xB002 { 0xB010 name, flags, parent; 0xB030 id; 0xB013 pivot; position track }.
void WriteObjectNode(StudioBytes& out, const std::string& name, uint16_t nodeId,
                     uint16_t parentNode, StudioVertex pivot = {0, 0, 0},
                     const std::vector<StudioKey>& position = {},
                     const std::vector<StudioKey>& rotation = {});
