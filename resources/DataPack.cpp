/*
 * Keeps one pack file in memory as a single buffer and answers lookups by walking its entry
 * headers from the start each time. LoadPack fills the shared state, FreePack empties it, and the
 * lookups read it without locking, so loads and lookups must not overlap. PackEntryData builds on
 * FindPackEntry and turns the offset it finds into a pointer into that buffer.
 */
#include "resources/DataPack.h"

#include "resources/PackFormat.h"
#include "resources/PackIndex.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace {

// The current pack: the whole file, and the size of the part after the magic.
struct DataPack {
    std::unique_ptr<uint8_t[]> image;
    size_t entryAreaSize = 0;
};

DataPack& currentPack() {
    static DataPack pack;
    return pack;
}

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

} // namespace

bool LoadPack(const char* fileName) {
    // Dropped before any check, so a failed load leaves no pack current instead of the old one,
    // and two images are not held at once.
    FreePack();
    if (fileName == nullptr) {
        return false;
    }
    std::unique_ptr<FILE, FileCloser> file(std::fopen(fileName, "rb"));
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) {
        return false;
    }
    const long end = std::ftell(file.get());
    // ftell reports failure as -1, which the minimum-size test also rejects.
    if (end < static_cast<long>(kPackMagicSize) ||
        static_cast<unsigned long>(end) > std::numeric_limits<uint32_t>::max() ||
        std::fseek(file.get(), 0, SEEK_SET) != 0) {
        return false;
    }
    const size_t fileSize = static_cast<size_t>(end);
    std::unique_ptr<uint8_t[]> image(new (std::nothrow) uint8_t[fileSize]);
    if (!image || std::fread(image.get(), 1, fileSize, file.get()) != fileSize) {
        return false;
    }
    if (!hasPackMagic(image.get(), fileSize)) {
        return false;
    }
    DataPack& pack = currentPack();
    pack.image = std::move(image);
    pack.entryAreaSize = fileSize - kPackMagicSize;
    return true;
}

void FreePack() {
    DataPack& pack = currentPack();
    pack.image.reset();
    pack.entryAreaSize = 0;
}

bool FindPackEntry(uint16_t id, uint32_t& size, uint32_t& offset) {
    const DataPack& pack = currentPack();
    if (!pack.image) {
        return false;
    }
    const uint8_t* entries = pack.image.get() + kPackMagicSize;
    uint64_t at = 0;
    PackEntryInfo entry;
    while (nextPackEntry(entries, pack.entryAreaSize, at, entry)) {
        if (entry.id == id) {
            size = entry.size;
            offset = entry.offset;
            return true;
        }
    }
    return false;
}

const uint8_t* PackImage() {
    return currentPack().image.get();
}

size_t PackEntryAreaSize() {
    return currentPack().entryAreaSize;
}

const uint8_t* PackEntryData(uint16_t id, uint32_t& size) {
    uint32_t entrySize = 0;
    uint32_t offset = 0;
    if (!FindPackEntry(id, entrySize, offset)) {
        return nullptr;
    }
    size = entrySize;
    // kPackDataBase skips the magic and the entry's own header. The first entry's data is at byte
    // 12; if it is 10 bytes long, the next entry has offset 16 and its data is at byte 28.
    return PackImage() + kPackDataBase + offset;
}
