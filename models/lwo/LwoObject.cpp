/*
 * Turns a file or a byte buffer into the object's public fields and records why a load failed.
 * load copies at most one FORM into memory and passes it to loadBytes, which lets an LwoParser
 * fill this object directly. Both begin with clear, because the parser needs an empty object.
 * Refusals go through refuse, so no partly read layers survive them.
 */
#include "models/lwo/LwoObject.h"

#include "models/lwo/LwoParser.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr size_t kHeaderSize = 8;
constexpr size_t kReadBlock = 1 << 16;

uint32_t formSizeOf(const uint8_t* header) {
    return (static_cast<uint32_t>(header[4]) << 24) | (static_cast<uint32_t>(header[5]) << 16) |
           (static_cast<uint32_t>(header[6]) << 8) | static_cast<uint32_t>(header[7]);
}

// Reads the FORM header and at most the FORM size after it: the file may be shorter (it then
// keeps its complete chunks) or longer (bytes past the FORM are never read).
bool readForm(std::FILE* file, std::vector<uint8_t>& bytes) {
    bytes.resize(kHeaderSize);
    const size_t got = std::fread(bytes.data(), 1, kHeaderSize, file);
    bytes.resize(got);
    if (got < kHeaderSize) {
        return !std::ferror(file);
    }
    const bool form = bytes[0] == 'F' && bytes[1] == 'O' && bytes[2] == 'R' && bytes[3] == 'M';
    const uint32_t formSize = formSizeOf(bytes.data());
    if (!form || formSize > 0x7FFFFFFFu) {
        return true; // refused by the parser from the header alone
    }
    const size_t limit = kHeaderSize + formSize;
    // The buffer grows in 64 KiB steps as data arrives, so a small file with a huge FORM size
    // costs one extra block, not the stated size. A FORM size of 100000 is read as 65536 and then
    // 34464 bytes.
    while (bytes.size() < limit) {
        const size_t at = bytes.size();
        const size_t want = std::min(kReadBlock, limit - at);
        bytes.resize(at + want);
        const size_t n = std::fread(bytes.data() + at, 1, want, file);
        bytes.resize(at + n);
        if (n < want) {
            return !std::ferror(file);
        }
    }
    return true;
}

} // namespace

void LwoObject::clear() {
    tags.clear();
    layers.clear();
    surfaceTotal = 0;
    triangleIndices.clear();
    failureReason_.clear();
    stoppedAtChunk_ = 0;
    ranOutOfData_ = false;
}

bool LwoObject::refuse(const char* reason) {
    // clear also empties failureReason_, so the reason has to be stored after it.
    clear();
    failureReason_ = reason;
    return false;
}

bool LwoObject::load(const char* fileName) {
    clear();
    if (fileName == nullptr) {
        return refuse("cannot be opened");
    }
    std::FILE* file = std::fopen(fileName, "rb");
    if (file == nullptr) {
        return refuse("cannot be opened");
    }
    std::vector<uint8_t> bytes;
    const bool read = readForm(file, bytes);
    std::fclose(file);
    if (!read) {
        return refuse("cannot be read");
    }
    return loadBytes(bytes.data(), bytes.size());
}

bool LwoObject::loadBytes(const uint8_t* data, size_t size) {
    clear();
    // An empty vector's data() may be null. With size 0 the parser refuses it as too short for a
    // header.
    if (data == nullptr) {
        size = 0;
    }
    LwoParser parser(data, size, *this);
    const char* reason = parser.parse();
    if (reason != nullptr) {
        return refuse(reason);
    }
    return true;
}
