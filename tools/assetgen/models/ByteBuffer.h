// A growing byte buffer for the model writers: fixed-width numbers in either byte order, and
// length fields that are filled in once the chunk they measure is complete.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class ByteBuffer {
public:
    explicit ByteBuffer(bool bigEndian) : bigEndian_(bigEndian) {}

    size_t size() const { return bytes_.size(); }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

    void u8(uint8_t v) { bytes_.push_back(v); }
    void u16(uint16_t v) { put(v, 2); }
    void u32(uint32_t v) { put(v, 4); }
    void f32(float v) {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        put(bits, 4);
    }
    // Four characters as they stand (LightWave identifiers).
    void id4(const char* id) { bytes_.insert(bytes_.end(), id, id + 4); }
    // The characters and a NUL.
    void cstring(const std::string& s) {
        bytes_.insert(bytes_.end(), s.begin(), s.end());
        bytes_.push_back(0);
    }
    // Overwrites an earlier field.
    void patch16(size_t at, uint16_t v) { patch(at, v, 2); }
    void patch32(size_t at, uint32_t v) { patch(at, v, 4); }

private:
    void put(uint32_t v, int n) {
        for (int i = 0; i < n; ++i) {
            const int shift = bigEndian_ ? 8 * (n - 1 - i) : 8 * i;
            bytes_.push_back(static_cast<uint8_t>(v >> shift));
        }
    }
    void patch(size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) {
            const int shift = bigEndian_ ? 8 * (n - 1 - i) : 8 * i;
            bytes_[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> shift);
        }
    }

    bool bigEndian_;
    std::vector<uint8_t> bytes_;
};
