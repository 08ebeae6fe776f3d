// The two generated packs in build/bin, read once per test program, and what the show expects
// of each entry: its kind, and for pictures the constraints their loaders and uses impose.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

enum class EntryKind { Jpeg, Music, CgProgram, LightWave, Studio3ds };

struct ExpectedEntry {
    const char* pack; // "data2.zpk" or "data.zpk"
    uint16_t id;
    EntryKind kind;
};

// Every entry either pack must hold, from the show's entry tables.
const std::vector<ExpectedEntry>& expectedEntries();

struct ShowPack {
    bool loaded = false;
    bool magicOk = false;
    std::vector<uint16_t> ids; // in pack order
    std::map<uint16_t, std::vector<uint8_t>> entries;
};

// The pack file of that name in build/bin (read on first use).
const ShowPack& showPack(const std::string& name);

std::vector<uint8_t> readFileBytes(const std::string& path);

// The kind an entry's bytes look like, from its leading bytes (and, for 3D Studio files, the
// main chunk's length); empty when none fits.
std::string detectKind(const std::vector<uint8_t>& bytes);
std::string kindName(EntryKind kind);
