/*
 * Steps through a pack's entries by offset, checking the bounds before each read. nextPackEntry is
 * the single step; indexPack repeats it once hasPackMagic has accepted the image, and judges
 * damage by where the walk stopped.
 */
#include "resources/PackIndex.h"

#include "resources/PackFormat.h"

#include <cstring>
#include <limits>

namespace {

// Combines bytes from the last down, so neither byte order nor alignment of the machine matters:
// hex bytes 34 12 give 0x1234.
uint32_t readLe(const uint8_t* at, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = (value << 8) | at[i];
    }
    return value;
}

} // namespace

bool hasPackMagic(const uint8_t* image, size_t imageSize) {
    return image != nullptr && imageSize >= kPackMagicSize &&
           std::memcmp(image, kPackMagic, kPackMagicSize) == 0;
}

bool nextPackEntry(const uint8_t* entries, uint64_t areaSize, uint64_t& at, PackEntryInfo& entry) {
    // at is compared with areaSize first, since the unsigned subtraction after it would otherwise
    // wrap.
    if (entries == nullptr || at > areaSize || areaSize - at < kPackEntryHeaderSize ||
        at > std::numeric_limits<uint32_t>::max()) {
        return false;
    }
    const uint32_t size = readLe(entries + at + 2, 4);
    if (areaSize - at - kPackEntryHeaderSize < size) {
        return false;
    }
    entry.id = static_cast<uint16_t>(readLe(entries + at, 2));
    entry.size = size;
    entry.offset = static_cast<uint32_t>(at);
    at += kPackEntryHeaderSize + size;
    return true;
}

PackIndex indexPack(const uint8_t* image, size_t imageSize) {
    PackIndex index;
    index.magicOk = hasPackMagic(image, imageSize);
    if (!index.magicOk) {
        return index;
    }
    const uint8_t* entries = image + kPackMagicSize;
    const uint64_t area = imageSize - kPackMagicSize;
    uint64_t at = 0;
    PackEntryInfo entry;
    while (nextPackEntry(entries, area, at, entry)) {
        index.entries.push_back(entry);
    }
    // An intact pack ends the walk exactly at area. With 20 bytes and a first entry of 10 data
    // bytes, it stops at 16, where 4 bytes cannot hold a header.
    if (at != area) {
        index.damaged = true;
        index.damageOffset = at;
    }
    return index;
}
