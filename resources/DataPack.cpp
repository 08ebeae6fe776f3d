/*
 * Reads a pack file whole into one heap buffer and answers lookups by walking the entry headers in
 * that buffer. LoadPack drops the old pack, checks the new file step by step and installs it only
 * after the last check, while LoadShowPack then also has the entry chain checked to its end. The
 * pack and the failure text are function-local statics shared by every function here, without
 * locking. Pointers handed out lead into the pack buffer, so they end with FreePack or the next
 * load.
 */
#include "resources/DataPack.h"

#include "resources/PackFormat.h"
#include "resources/PackIndex.h"

#include "common/SystemServices.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>

namespace {

// The current pack: the whole file, and the size of the part after the magic.
struct DataPack {
    // Null means no pack is loaded; PackFileName and FindPackEntry test this rather than the name
    // or the size.
    std::unique_ptr<uint8_t[]> image;
    // File size less the magic: a 100-byte file gives 94. Entry offsets count within this area,
    // not from the start of the file.
    size_t entryAreaSize = 0;
    std::string fileName;
};

DataPack& currentPack() {
    static DataPack pack;
    return pack;
}

std::string& failureText() {
    static std::string text;
    return text;
}

// Always returns false, so a failing check can record its text and leave in one return statement.
bool fail(const char* fileName, const std::string& what) {
    failureText() = std::string(fileName) + ": " + what;
    return false;
}

// Closes the file on every return path of LoadPack, after the return expression has already
// fetched the system's error.
struct HandleCloser {
    void operator()(void* handle) const { CloseHandle(handle); }
};

const char* fileTypeName(DWORD type) {
    switch (type) {
    case FILE_TYPE_PIPE:
        return "a FIFO or socket";
    case FILE_TYPE_CHAR:
        return "a device";
    default:
        return "not a file";
    }
}

} // namespace

// The old pack goes first, so any failure below leaves none loaded. For the same reason fileName
// must not be the pointer PackFileName returned: FreePack clears that string before it is used
// here.
bool LoadPack(const char* fileName) {
    FreePack();
    failureText().clear();
    if (fileName == nullptr) {
        failureText() = "no pack named";
        return false;
    }
    HANDLE opened = CreateFileA(fileName, GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE || opened == nullptr) {
        return fail(fileName,
                    std::string("the pack cannot be read: ") + SystemErrorText(GetLastError()));
    }
    std::unique_ptr<void, HandleCloser> file(opened);
    const DWORD type = GetFileType(file.get());
    if (type != FILE_TYPE_DISK) {
        return fail(fileName,
                    std::string("the pack is not a regular file (") + fileTypeName(type) + ")");
    }
    DWORD high = 0;
    const DWORD low = GetFileSize(file.get(), &high);
    if (low == INVALID_FILE_SIZE && high == 0) {
        return fail(fileName,
                    std::string("the pack cannot be read: ") + SystemErrorText(GetLastError()));
    }
    if (high != 0 || low == std::numeric_limits<uint32_t>::max()) {
        return fail(fileName, "the pack is damaged: it is 4 GiB or larger");
    }
    const size_t fileSize = low;
    if (fileSize < kPackMagicSize) {
        return fail(fileName, fileSize == 0 ? "the pack is damaged: it is empty"
                                            : "the pack is damaged: it is shorter than its magic");
    }
    // The nothrow form turns a failed allocation into an ordinary load failure instead of an
    // exception.
    std::unique_ptr<uint8_t[]> image(new (std::nothrow) uint8_t[fileSize]);
    if (!image) {
        return fail(fileName, "the pack does not fit in memory");
    }
    DWORD read = 0;
    if (!ReadFile(file.get(), image.get(), static_cast<DWORD>(fileSize), &read, nullptr)) {
        return fail(fileName,
                    std::string("the pack cannot be read: ") + SystemErrorText(GetLastError()));
    }
    // ReadFile can succeed with fewer bytes than asked for, which would leave the buffer's tail
    // uninitialised.
    if (read != fileSize) {
        return fail(fileName, "the pack is damaged: it ended while it was read");
    }
    if (!hasPackMagic(image.get(), fileSize)) {
        return fail(fileName, "the pack is damaged: it does not start with \"pienia\"");
    }
    DataPack& pack = currentPack();
    pack.image = std::move(image);
    pack.entryAreaSize = fileSize - kPackMagicSize;
    pack.fileName = fileName;
    return true;
}

bool LoadShowPack(const char* fileName) {
    if (!LoadPack(fileName)) {
        return false;
    }
    const DataPack& pack = currentPack();
    const PackIndex index = indexPack(pack.image.get(), pack.entryAreaSize + kPackMagicSize);
    if (!index.damaged) {
        return true;
    }
    // Counts from the first entry, so the magic's size is added to reach the header in the image.
    // In a 100-byte file, damage at 90 leaves 4 bytes, too few for a header; damage at 80 leaves
    // 14, of which 8 can be data.
    const uint64_t at = index.damageOffset;
    const uint64_t left = pack.entryAreaSize - at;
    const uint8_t* header = pack.image.get() + kPackMagicSize + at;
    std::string what;
    if (left < kPackEntryHeaderSize) {
        what = "the pack is damaged: the header of the entry after " +
               (index.entries.empty() ? std::string("the magic")
                                      : "entry " + std::to_string(index.entries.back().id)) +
               " is cut short (" + std::to_string(left) + " of 6 bytes)";
    } else {
        // Little-endian fields: bytes 20 00 10 00 00 00 (hex) give id 32 and size 16. The top byte
        // is widened to unsigned before its shift so that it cannot overflow a signed int.
        const unsigned id = header[0] | (header[1] << 8);
        const uint32_t size = static_cast<uint32_t>(header[2]) | (header[3] << 8) |
                              (header[4] << 16) | (static_cast<uint32_t>(header[5]) << 24);
        what = "entry " + std::to_string(id) + " is damaged: its size (" + std::to_string(size) +
               " bytes) runs past the end of the pack (" +
               std::to_string(left - kPackEntryHeaderSize) + " bytes left)";
    }
    // Comes after the text is built, because header points into the image being freed.
    FreePack();
    return fail(fileName, what);
}

const char* PackFailureText() {
    return failureText().c_str();
}

const char* PackFileName() {
    const DataPack& pack = currentPack();
    return pack.image ? pack.fileName.c_str() : nullptr;
}

void FreePack() {
    DataPack& pack = currentPack();
    pack.image.reset();
    pack.entryAreaSize = 0;
    pack.fileName.clear();
}

bool FindPackEntry(uint16_t id, uint32_t& size, uint32_t& offset) {
    const DataPack& pack = currentPack();
    if (!pack.image) {
        return false;
    }
    const uint8_t* entries = pack.image.get() + kPackMagicSize;
    uint64_t at = 0;
    PackEntryInfo entry;
    // nextPackEntry moves at forward and fills entry. The first match returns, so a later entry
    // with the same id is never found.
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
    // kPackDataBase spans the magic and the entry's own header, as offset points at the header and
    // not at the data.
    return PackImage() + kPackDataBase + offset;
}
