/*
 * Serialises a model into one growing big-endian buffer, chunk by chunk. begin writes an
 * identifier and a zero length, the caller appends the data, and end goes back to fill in the
 * length, so each begin needs an end with the same start offset. FORM stays open around the other
 * chunks and closes last, which makes its length cover them and their padding. A wrong UV count or
 * triangle index throws, and as the buffer is local no partial file is returned.
 */
#include "tools/assetgen/models/LwoWriter.h"

#include "tools/assetgen/models/ByteBuffer.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Indices from here up take the four-byte form: a two-byte index must not begin with 0xFF, the
// byte that marks the long one.
constexpr uint32_t kLargeIndex = 0xFF00;

void s0(ByteBuffer& out, const std::string& s) {
    out.cstring(s);
    if ((s.size() + 1) % 2 != 0) {
        out.u8(0);
    }
}

// 0x1234 becomes 12 34, while 0xFF00 becomes FF 00 FF 00. The long form leaves 24 bits for the
// index.
void vx(ByteBuffer& out, uint32_t index) {
    if (index < kLargeIndex) {
        out.u16(static_cast<uint16_t>(index));
    } else {
        out.u32(0xFF000000u | index);
    }
}

// Writes id and a length placeholder; returns where the data starts.
size_t begin(ByteBuffer& out, const char* id) {
    out.id4(id);
    out.u32(0);
    return out.size();
}

// Fills in the length of the chunk whose data started at start and pads it to even.
void end(ByteBuffer& out, size_t start) {
    // The pad byte is not counted: five data bytes give length 5 and occupy six.
    const size_t length = out.size() - start;
    out.patch32(start - 4, static_cast<uint32_t>(length));
    if (length % 2 != 0) {
        out.u8(0);
    }
}

void writeLayer(ByteBuffer& out, const LwoLayerData& layer, uint16_t number) {
    size_t at = begin(out, "LAYR");
    out.u16(number);
    out.u16(0);
    for (int i = 0; i < 3; ++i) {
        out.f32(0.0f);
    }
    s0(out, layer.name);
    end(out, at);

    at = begin(out, "PNTS");
    for (const P3& p : layer.points) {
        out.f32(p.x);
        out.f32(p.y);
        out.f32(p.z);
    }
    end(out, at);

    if (!layer.points.empty()) {
        P3 lo = layer.points[0];
        P3 hi = layer.points[0];
        for (const P3& p : layer.points) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        at = begin(out, "BBOX");
        for (const P3& p : {lo, hi}) {
            out.f32(p.x);
            out.f32(p.y);
            out.f32(p.z);
        }
        end(out, at);
    }

    if (!layer.uv.empty()) {
        if (layer.uv.size() != layer.points.size()) {
            throw std::runtime_error("LWO2 layer " + layer.name + ": one UV per point needed");
        }
        at = begin(out, "VMAP");
        out.id4("TXUV");
        out.u16(2);
        s0(out, "uv");
        for (size_t i = 0; i < layer.uv.size(); ++i) {
            vx(out, static_cast<uint32_t>(i));
            out.f32(layer.uv[i].first);
            out.f32(layer.uv[i].second);
        }
        end(out, at);
    }

    if (!layer.triangles.empty()) {
        at = begin(out, "POLS");
        out.id4("FACE");
        for (const Triangle& t : layer.triangles) {
            // Testing the largest of the three covers them all; in a layer without points any
            // triangle fails here.
            if (std::max({t.a, t.b, t.c}) >= layer.points.size()) {
                throw std::runtime_error("LWO2 layer " + layer.name + ": index out of range");
            }
            out.u16(3);
            vx(out, t.a);
            vx(out, t.b);
            vx(out, t.c);
        }
        end(out, at);
        if (layer.tagSurfaces) {
            at = begin(out, "PTAG");
            out.id4("SURF");
            for (size_t i = 0; i < layer.triangles.size(); ++i) {
                // Pairs of polygon index and tag index, in the order the triangles went into POLS.
                vx(out, static_cast<uint32_t>(i));
                out.u16(0);
            }
            end(out, at);
        }
    }
}

} // namespace

// Must agree with s0: "uv" gives (2 + 2) & ~1 = 4 and "abc" gives (3 + 2) & ~1 = 4, the sizes s0
// writes.
size_t lwoStringSize(const std::string& s) {
    return (s.size() + 2) & ~static_cast<size_t>(1);
}

std::vector<uint8_t> writeLwo(const LwoModel& model) {
    if (model.layers.empty()) {
        throw std::runtime_error("an LWO2 object needs a layer");
    }
    ByteBuffer out(true);
    const size_t form = begin(out, "FORM");
    out.id4("LWO2");
    if (!model.tags.empty()) {
        const size_t at = begin(out, "TAGS");
        for (const std::string& tag : model.tags) {
            s0(out, tag);
        }
        end(out, at);
    }
    for (size_t i = 0; i < model.layers.size(); ++i) {
        writeLayer(out, model.layers[i], static_cast<uint16_t>(i));
    }
    if (!model.clipFile.empty()) {
        const size_t at = begin(out, "CLIP");
        out.u32(1);
        out.id4("STIL");
        // STIL is a subchunk with a two-byte length, so begin and end, which handle four-byte
        // lengths, do not fit here.
        out.u16(static_cast<uint16_t>(lwoStringSize(model.clipFile)));
        s0(out, model.clipFile);
        end(out, at);
    }
    for (const LwoSurfaceData& surface : model.surfaces) {
        const size_t at = begin(out, "SURF");
        s0(out, surface.name);
        s0(out, "");
        out.id4("COLR");
        // Three floats and a two-byte envelope index make 12 + 2 bytes; the number must follow any
        // change to the fields below.
        out.u16(14);
        out.f32(surface.colour.x);
        out.f32(surface.colour.y);
        out.f32(surface.colour.z);
        vx(out, 0);
        out.id4("SIDE");
        out.u16(2);
        out.u16(surface.sidedness);
        end(out, at);
    }
    end(out, form);
    return out.bytes();
}
