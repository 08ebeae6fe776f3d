// Fuzz target for the pack reader: the bytes are a pack file. Checks that the index and the
// in-memory pack agree and that every entry they report lies inside the file, and extracts the
// first entry through a temporary file.
#include "fuzz/FuzzScratchFile.h"
#include "resources/DataPack.h"
#include "resources/PackFormat.h"
#include "resources/PackIndex.h"
#include "resources/TempFile.h"

#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const PackIndex index = indexPack(data, size);
    for (const PackEntryInfo& entry : index.entries) {
        require(uint64_t{entry.offset} + kPackDataBase + entry.size <= size);
    }

    require(WriteFuzzScratch(data, size));

    const bool loaded = LoadPack(FuzzScratchPath().c_str());
    require(loaded == index.magicOk);
    if (loaded) {
        require(PackEntryAreaSize() == size - kPackMagicSize);
        for (const PackEntryInfo& entry : index.entries) {
            uint32_t found = 0;
            const uint8_t* bytes = PackEntryData(entry.id, found);
            require(bytes != nullptr);
            require(bytes + found <= PackImage() + size);
        }
        uint32_t unusedSize = 0;
        uint32_t unusedOffset = 0;
        require(FindPackEntry(kPackNoEntry, unusedSize, unusedOffset) == [&] {
            for (const PackEntryInfo& entry : index.entries) {
                if (entry.id == kPackNoEntry) {
                    return true;
                }
            }
            return false;
        }());
        if (!index.entries.empty()) {
            TempFile temp;
            const char* path = temp.Extract(index.entries.front().id);
            if (path != nullptr) {
                require(temp.written() == index.entries.front().size);
            }
        }
    }
    FreePack();
    return 0;
}
