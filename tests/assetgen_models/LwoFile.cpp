/*
 * Parses an LWO2 byte buffer into layers and collects complaints on the way instead of throwing.
 * After the FORM header, a loop takes one chunk at a time: one cursor reads the chunk's id and
 * length, a second is confined to its data, and afterwards the second must stand exactly at the
 * data's end. Points and polygons go straight into the newest layer, while vertex maps, clips and
 * surfaces wait in pending lists until the next LAYR or the end of the file.
 */
#include "tests/assetgen_models/LwoFile.h"

#include <cstring>

namespace {

// Big-endian reader over the range from at to end of a buffer it only refers to, so the buffer
// must outlive it. A read that does not fit clears ok_ for good and moves to the end, which also
// ends the callers' loops over at().
class Cursor {
public:
    Cursor(const std::vector<uint8_t>& bytes, size_t at, size_t end)
        : bytes_(bytes), at_(at), end_(end) {}

    bool left(size_t n) const { return at_ + n <= end_; }
    size_t at() const { return at_; }
    size_t end() const { return end_; }
    bool ok() const { return ok_; }

    // Reads n bytes, at most 4, most significant first: 01 02 gives 0x0102 = 258. Returns 0 when
    // fewer than n bytes are left.
    uint32_t u(int n) {
        if (!left(static_cast<size_t>(n))) {
            ok_ = false;
            at_ = end_;
            return 0;
        }
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) {
            v = (v << 8) | bytes_[at_++];
        }
        return v;
    }
    float f4() {
        const uint32_t bits = u(4);
        float f = 0.0f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    std::string id4() {
        if (!left(4)) {
            ok_ = false;
            at_ = end_;
            return "";
        }
        std::string s(reinterpret_cast<const char*>(&bytes_[at_]), 4);
        at_ += 4;
        return s;
    }
    // Index of variable width. A first byte of 0xFF marks the four-byte form, whose low 24 bits
    // count: FF 01 00 00 gives 65536, while 00 05 gives 5 from two bytes.
    uint32_t vx() {
        if (left(1) && bytes_[at_] == 0xFF) {
            return u(4) & 0xFFFFFFu;
        }
        return u(2);
    }
    // S0; size gets the padded size.
    std::string s0(size_t& size) {
        size_t n = at_;
        while (n < end_ && bytes_[n] != 0) {
            ++n;
        }
        if (n >= end_) {
            ok_ = false;
            at_ = end_;
            size = 0;
            return "";
        }
        std::string s(reinterpret_cast<const char*>(&bytes_[at_]), n - at_);
        // Text plus its terminating zero, rounded up to an even count: "abc" takes 4 bytes, "ab"
        // also 4 and an empty string 2. Only texts of even length have a pad byte after the zero.
        size = (s.size() + 2) & ~static_cast<size_t>(1);
        if (s.size() % 2 == 0 && (n + 1 >= end_ || bytes_[n + 1] != 0)) {
            ok_ = false; // the pad byte must be there, and zero
        }
        at_ += size;
        return s;
    }
    // Stops at the end when n is too large and leaves ok_ as it was, unlike the reads above. BBOX
    // therefore compares its length separately.
    void skip(size_t n) { at_ = left(n) ? at_ + n : end_; }

private:
    const std::vector<uint8_t>& bytes_;
    size_t at_;
    size_t end_;
    bool ok_ = true;
};

} // namespace

// Leaves out polygons without exactly three corners, so a caller detects them by comparing the
// result's size with the polygon count. The layer index must be in range.
std::vector<Triangle> LwoFile::triangles(size_t layer) const {
    std::vector<Triangle> out;
    for (const auto& p : layers[layer].polygons) {
        if (p.size() == 3) {
            out.push_back({p[0], p[1], p[2]});
        }
    }
    return out;
}

LwoFile readLwoFile(const std::vector<uint8_t>& bytes) {
    LwoFile file;
    auto problem = [&](const std::string& what) { file.problems.push_back(what); };
    Cursor head(bytes, 0, bytes.size());
    if (head.id4() != "FORM") {
        problem("no FORM");
        return file;
    }
    const uint32_t formSize = head.u(4);
    // The sum is done in 64 bits, so a size near the 32-bit limit cannot wrap round and match by
    // chance.
    if (formSize + 8ull != bytes.size()) {
        problem("FORM size is not the file length - 8");
        return file;
    }
    if (head.id4() != "LWO2") {
        problem("form type is not LWO2");
        return file;
    }
    std::vector<std::string> pendingMaps;
    std::vector<std::pair<int, std::vector<std::pair<uint32_t, std::array<float, 2>>>>> mapData;
    std::vector<std::string> pendingClips;
    std::vector<std::string> pendingSurfaces;
    // Gives the pending maps, clips and surfaces to the newest layer. It must run before a new
    // layer is added, or they would land on the wrong one. Without a layer it keeps them, so those
    // read before the first LAYR go to the first layer. Only a layer's first map keeps its values;
    // later ones leave just their type.
    auto handOver = [&]() {
        if (file.layers.empty()) {
            return;
        }
        LwoFileLayer& layer = file.layers.back();
        for (size_t i = 0; i < pendingMaps.size(); ++i) {
            if (layer.vertexMapTypes.empty()) {
                layer.firstMapDimension = mapData[i].first;
                layer.firstMap = mapData[i].second;
            }
            layer.vertexMapTypes.push_back(pendingMaps[i]);
        }
        layer.clipFiles.insert(layer.clipFiles.end(), pendingClips.begin(), pendingClips.end());
        layer.surfaces.insert(layer.surfaces.end(), pendingSurfaces.begin(), pendingSurfaces.end());
        pendingMaps.clear();
        mapData.clear();
        pendingClips.clear();
        pendingSurfaces.clear();
    };
    size_t at = head.at();
    while (at < bytes.size()) {
        Cursor top(bytes, at, bytes.size());
        const std::string id = top.id4();
        const uint32_t length = top.u(4);
        if (!top.ok() || !top.left(length)) {
            problem("chunk " + id + " runs past the end");
            return file;
        }
        const size_t dataEnd = top.at() + length;
        Cursor c(bytes, top.at(), dataEnd);
        const bool needsLayer = id == "PNTS" || id == "POLS" || id == "PTAG" || id == "BBOX";
        // This is recorded without stopping, so the branches below test for an empty layer list
        // themselves before they touch its last element.
        if (needsLayer && file.layers.empty()) {
            problem(id + " before the first LAYR");
        }
        if (id == "TAGS") {
            while (c.at() < dataEnd) {
                size_t size = 0;
                file.tags.push_back(c.s0(size));
            }
        } else if (id == "LAYR") {
            handOver();
            LwoFileLayer layer;
            layer.number = static_cast<uint16_t>(c.u(2));
            c.u(2);
            for (int i = 0; i < 3; ++i) {
                c.f4();
            }
            size_t size = 0;
            layer.name = c.s0(size);
            // Two 2-byte numbers and three floats make the 16 bytes; the padded name is the rest.
            if (length != 16 + size) {
                problem("LAYR " + layer.name + " is not exactly its fields");
            }
            file.layers.push_back(layer);
        } else if (id == "PNTS") {
            if (length % 12 != 0) {
                problem("PNTS length is not a multiple of 12");
            }
            while (c.left(12) && !file.layers.empty()) {
                const float f0 = c.f4();
                const float f1 = c.f4();
                const float f2 = c.f4();
                file.layers.back().points.push_back({f2, f1, f0});
            }
        } else if (id == "BBOX") {
            if (length != 24) {
                problem("BBOX is not 24 bytes");
            }
            c.skip(24);
        } else if (id == "POLS") {
            const std::string type = c.id4();
            while (c.at() < dataEnd && !file.layers.empty()) {
                // The low ten bits hold the corner count; the upper six are dropped.
                const uint32_t count = c.u(2) & 0x3FF;
                std::vector<uint32_t> polygon;
                for (uint32_t i = 0; i < count; ++i) {
                    polygon.push_back(c.vx());
                }
                // Indices are checked against the points read so far, so a layer's PNTS has to
                // come before its POLS.
                for (uint32_t v : polygon) {
                    if (v >= file.layers.back().points.size()) {
                        problem("POLS index out of range");
                    }
                }
                file.layers.back().polygons.push_back(polygon);
            }
            if (!file.layers.empty()) {
                file.layers.back().polygonType = type;
            }
        } else if (id == "PTAG") {
            c.id4();
            while (c.at() < dataEnd) {
                c.vx();
                c.u(2);
            }
        } else if (id == "VMAP") {
            const std::string type = c.id4();
            const int dimension = static_cast<int>(c.u(2));
            size_t size = 0;
            c.s0(size);
            std::vector<std::pair<uint32_t, std::array<float, 2>>> entries;
            while (c.at() < dataEnd) {
                const uint32_t point = c.vx();
                std::array<float, 2> v{};
                // Every component is read to keep the cursor in step, though only the first two
                // are stored.
                for (int i = 0; i < dimension; ++i) {
                    const float f = c.f4();
                    if (i < 2) {
                        v[static_cast<size_t>(i)] = f;
                    }
                }
                entries.push_back({point, v});
            }
            pendingMaps.push_back(type);
            mapData.push_back({dimension, entries});
        } else if (id == "CLIP") {
            c.u(4);
            const std::string sub = c.id4();
            const uint32_t subLength = c.u(2);
            size_t size = 0;
            const std::string name = c.s0(size);
            // The sub-chunk's length must equal the padded name: "a.jpg" has 5 letters and takes 6
            // bytes.
            if (sub != "STIL" || subLength != size) {
                problem("CLIP is not one STIL sub-chunk");
            }
            pendingClips.push_back(name);
        } else if (id == "SURF") {
            size_t size = 0;
            const std::string name = c.s0(size);
            c.s0(size);
            while (c.at() < dataEnd) {
                const std::string sub = c.id4();
                const uint32_t subLength = c.u(2);
                const bool known = sub == "COLR" || sub == "REFL" || sub == "RFOP" ||
                                   sub == "RIMG" || sub == "SIDE" || sub == "TRAN" || sub == "VCOL";
                if (!known) {
                    problem("SURF sub-chunk " + sub + " is not read by the show");
                }
                if (sub == "COLR" && subLength != 14) {
                    problem("COLR is not 14 bytes");
                }
                // An odd sub-chunk is followed by a pad byte its length does not count, so 5 bytes
                // move the cursor by 6.
                c.skip(subLength + (subLength & 1));
            }
            pendingSurfaces.push_back(name);
        } else {
            // Returning here skips the final hand-over, so maps, clips and surfaces still pending
            // are not in the result.
            problem("chunk " + id + " ends the show's reading");
            return file;
        }
        if (!c.ok() || c.at() != dataEnd) {
            problem("chunk " + id + " does not end where its length says");
        }
        at = dataEnd + (length & 1);
        // The size test comes first, so the pad byte is not looked up beyond the buffer.
        if ((length & 1) != 0 && (at > bytes.size() || bytes[dataEnd] != 0)) {
            problem("chunk " + id + " lacks its pad byte");
        }
    }
    handOver();
    return file;
}
