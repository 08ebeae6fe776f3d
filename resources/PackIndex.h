// Walking the entries of a pack image, shared by the in-memory pack and the pack tool. Only
// entries whose 6-byte header and data lie wholly inside the image are produced; offsets are
// computed in 64 bits, so no declared size can wrap the walk around.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct PackEntryInfo {
    uint16_t id = 0;
    uint32_t size = 0;
    uint32_t offset = 0; // from the first entry; the data starts at image + 12 + offset
};

// True when the image starts with the pack magic.
bool hasPackMagic(const uint8_t* image, size_t imageSize);

// Reads the entry at entry offset `at` of an entry area of areaSize bytes (the image after the
// magic). True with the entry and `at` moved past it when the entry lies wholly inside the
// area; false (nothing changed) at the end of the area or at an entry that runs past it.
bool nextPackEntry(const uint8_t* entries, uint64_t areaSize, uint64_t& at, PackEntryInfo& entry);

struct PackIndex {
    bool magicOk = false;
    std::vector<PackEntryInfo> entries; // in pack order, duplicates included
    // Set when the walk stopped before the end: an entry header cut short or an entry whose
    // size runs past the end. damageOffset is that entry's offset.
    bool damaged = false;
    uint64_t damageOffset = 0;
};

// Every readable entry of a whole pack image (magic included).
PackIndex indexPack(const uint8_t* image, size_t imageSize);
