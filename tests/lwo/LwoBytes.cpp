/*
 * Builds LWO2 data in memory, high byte first. The Body writers append to one buffer and return
 * the Body, so calls chain in file order. chunk, sub and lwo put a length before a copy of the
 * finished contents, so a body must be complete before it is wrapped.
 */
#include "tests/lwo/LwoBytes.h"

#include <cstring>

Body& Body::u1(uint8_t v) {
    bytes_.push_back(v);
    return *this;
}

Body& Body::u2(uint16_t v) {
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
    bytes_.push_back(static_cast<uint8_t>(v));
    return *this;
}

Body& Body::u4(uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes_.push_back(static_cast<uint8_t>(v >> shift));
    }
    return *this;
}

Body& Body::f4(float v) {
    uint32_t bits = 0;
    // The float's bit pattern is copied unchanged, and u4 then fixes the byte order whatever the
    // host uses.
    std::memcpy(&bits, &v, 4);
    return u4(bits);
}

Body& Body::id(const char* id4) {
    bytes_.insert(bytes_.end(), id4, id4 + 4);
    return *this;
}

Body& Body::vx(uint32_t index, bool longForm) {
    if (index < 0xFF00 && !longForm) {
        return u2(static_cast<uint16_t>(index));
    }
    // A first byte of 0xFF marks the long form, so the index must fit in 24 bits: 0xFF00 becomes
    // FF 00 FF 00.
    return u4(0xFF000000u | index);
}

Body& Body::s0(const std::string& s) {
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    bytes_.push_back(0);
    // "uv" and its NUL take 3 bytes and get a pad; "abc" and its NUL take 4 and do not.
    if ((s.size() + 1) % 2 != 0) {
        bytes_.push_back(0);
    }
    return *this;
}

Body& Body::vec(float f0, float f1, float f2) {
    return f4(f0).f4(f1).f4(f2);
}

Body& Body::raw(const Bytes& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

Body& Body::sub(const char* id4, const Body& body) {
    // The length leaves out the pad byte that may follow.
    id(id4).u2(static_cast<uint16_t>(body.size())).raw(body.bytes());
    if (body.size() % 2 != 0) {
        u1(0);
    }
    return *this;
}

Bytes chunk(const char* id4, const Body& body, int64_t length) {
    Body c;
    // A length of 0 or more is written as given, so a header can disagree with its data.
    c.id(id4).u4(static_cast<uint32_t>(length < 0 ? static_cast<int64_t>(body.size()) : length));
    c.raw(body.bytes());
    if (body.size() % 2 != 0) {
        c.u1(0);
    }
    return c.bytes();
}

Bytes lwo(const std::vector<Bytes>& chunks, int64_t formSize) {
    Body rest;
    rest.id("LWO2");
    for (const Bytes& c : chunks) {
        rest.raw(c);
    }
    Body file;
    // The size counts the "LWO2" identifier but not "FORM" or itself, so a file without chunks has
    // size 4.
    file.id("FORM").u4(
        static_cast<uint32_t>(formSize < 0 ? static_cast<int64_t>(rest.size()) : formSize));
    file.raw(rest.bytes());
    return file.bytes();
}

Bytes layerChunk(uint16_t number, const std::string& name) {
    return chunk("LAYR", Body().u2(number).u2(0).vec(0, 0, 0).s0(name));
}

Bytes pointsChunk(const std::vector<std::vector<float>>& triples) {
    Body b;
    for (const auto& t : triples) {
        b.vec(t[0], t[1], t[2]);
    }
    return chunk("PNTS", b);
}

Bytes facesChunk(const std::vector<std::vector<uint32_t>>& polygons) {
    Body b;
    b.id("FACE");
    for (const auto& p : polygons) {
        b.u2(static_cast<uint16_t>(p.size()));
        for (uint32_t i : p) {
            b.vx(i);
        }
    }
    return chunk("POLS", b);
}
