// LWO2 bytes put together field by field for the reader's tests: chunk bodies built with the
// primitive writers, wrapped into chunks (32-bit length, even padding) or sub-chunks (16-bit
// length), and chunks into a FORM LWO2 file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

class Body {
public:
    Body& u1(uint8_t v);
    Body& u2(uint16_t v);
    Body& u4(uint32_t v);
    Body& f4(float v);
    Body& id(const char* id4);
    // The 2-byte form below 0xFF00, else the 4-byte form; long forces the 4-byte form.
    Body& vx(uint32_t index, bool longForm = false);
    // The characters, a NUL and a pad byte to an even size.
    Body& s0(const std::string& s);
    Body& vec(float f0, float f1, float f2);
    Body& raw(const Bytes& bytes);
    // A sub-chunk: identifier, 16-bit length, the body and a pad byte when odd.
    Body& sub(const char* id4, const Body& body);

    const Bytes& bytes() const { return bytes_; }
    size_t size() const { return bytes_.size(); }

private:
    Bytes bytes_;
};

// Identifier, 32-bit length (the body's size unless given) and the body, padded to even.
Bytes chunk(const char* id4, const Body& body, int64_t length = -1);
// "FORM", the size of what follows (unless given), "LWO2" and the chunks.
Bytes lwo(const std::vector<Bytes>& chunks, int64_t formSize = -1);

// Common chunks: a LAYR with number and name; PNTS of file triples; POLS FACE of polygons.
Bytes layerChunk(uint16_t number, const std::string& name = "");
Bytes pointsChunk(const std::vector<std::vector<float>>& triples);
Bytes facesChunk(const std::vector<std::vector<uint32_t>>& polygons);
