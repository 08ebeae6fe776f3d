/*
 * Loads the generated packs into memory and supplies what the asset checks compare them with. A
 * pack is read whole on first request, split into entries by indexPack and kept in a
 * function-local map, so later requests get the same object. The expected list is likewise built
 * once. detectKind judges raw entry bytes and kindName spells an expected kind in the same words,
 * so the two strings can be compared directly.
 */
#include "tests/assetgen/ShowPacks.h"

#include "resources/PackIndex.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Expects 35 entries of data2.zpk, ids 0 to 33 and 35 with 34 left out, and 47 of data.zpk, where
// id 32 is the only one that is not a JPEG.
std::vector<ExpectedEntry> buildExpected() {
    std::vector<ExpectedEntry> e;
    const char* second = "data2.zpk";
    const char* first = "data.zpk";
    e.push_back({second, 0, EntryKind::Jpeg});
    e.push_back({second, 1, EntryKind::Music});
    for (uint16_t id = 2; id <= 6; ++id) {
        e.push_back({second, id, EntryKind::LightWave});
    }
    for (uint16_t id = 7; id <= 31; ++id) {
        e.push_back({second, id, EntryKind::Jpeg});
    }
    e.push_back({second, 32, EntryKind::CgProgram});
    e.push_back({second, 33, EntryKind::CgProgram});
    e.push_back({second, 35, EntryKind::Jpeg});
    for (uint16_t id = 0; id <= 46; ++id) {
        e.push_back({first, id, id == 32 ? EntryKind::Studio3ds : EntryKind::Jpeg});
    }
    return e;
}

ShowPack readPack(const std::string& name) {
    ShowPack pack;
    const std::vector<uint8_t> image = readFileBytes(std::string(VELORIN_BIN_DIR) + "/" + name);
    pack.loaded = !image.empty();
    const PackIndex index = indexPack(image.data(), image.size());
    pack.magicOk = index.magicOk && !index.damaged;
    for (const PackEntryInfo& entry : index.entries) {
        pack.ids.push_back(entry.id);
        // Entry offsets count from byte 12 of the file, so offset 0 is image byte 12.
        const uint8_t* data = image.data() + 12 + entry.offset;
        pack.entries.emplace(entry.id, std::vector<uint8_t>(data, data + entry.size));
    }
    return pack;
}

uint32_t little32(const uint8_t* p) {
    // The top byte is widened first, because shifting an int of 128 or more left by 24 would
    // overflow it.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

const std::vector<ExpectedEntry>& expectedEntries() {
    static const std::vector<ExpectedEntry> entries = buildExpected();
    return entries;
}

// Map nodes do not move, so a returned reference stays valid when another pack is added. A failed
// read is kept too and is not retried.
const ShowPack& showPack(const std::string& name) {
    static std::map<std::string, ShowPack> packs;
    auto found = packs.find(name);
    if (found == packs.end()) {
        found = packs.emplace(name, readPack(name)).first;
    }
    return found->second;
}

std::vector<uint8_t> readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

std::string detectKind(const std::vector<uint8_t>& b) {
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) {
        return "jpeg";
    }
    // Ogg whose first packet is a Vorbis identification header.
    if (b.size() >= 35 && std::memcmp(b.data(), "OggS", 4) == 0 &&
        std::memcmp(b.data() + 28, "\x01vorbis", 7) == 0) {
        return "music";
    }
    if (b.size() >= 12 && std::memcmp(b.data(), "FORM", 4) == 0 &&
        std::memcmp(b.data() + 8, "LWO2", 4) == 0) {
        return "lightwave";
    }
    if (b.size() >= 6 && b[0] == 0x4D && b[1] == 0x4D && little32(b.data() + 2) == b.size()) {
        return "3ds";
    }
    bool text = !b.empty();
    for (uint8_t c : b) {
        text = text && (c == '\n' || c == '\r' || c == '\t' || (c >= 32 && c < 127));
    }
    const std::string s(b.begin(), b.end());
    if (text && s.find("main(") != std::string::npos) {
        return "cg";
    }
    return "";
}

std::string kindName(EntryKind kind) {
    switch (kind) {
    case EntryKind::Jpeg:
        return "jpeg";
    case EntryKind::Music:
        return "music";
    case EntryKind::CgProgram:
        return "cg";
    case EntryKind::LightWave:
        return "lightwave";
    case EntryKind::Studio3ds:
        return "3ds";
    }
    return "";
}
