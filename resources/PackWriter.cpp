/*
 * Grows one pack image in memory, entry by entry, and hands it whole to WholeFileWriter. image_
 * starts with the magic, and ids_ lists the ids of the same entries for the duplicate check, so
 * add must extend both together.
 */
#include "resources/PackWriter.h"

#include "resources/PackFormat.h"
#include "resources/WholeFileWriter.h"

#include <algorithm>
#include <limits>

namespace {

// Puts the low byte first whatever the host's byte order: 0x0102 in 2 bytes becomes 02 01.
void appendLe(std::vector<uint8_t>& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

} // namespace

PackWriter::PackWriter() : image_(kPackMagic, kPackMagic + kPackMagicSize) {}

bool PackWriter::add(uint16_t id, std::vector<uint8_t> data) {
    if (id == kPackNoEntry || contains(id) || data.size() > std::numeric_limits<uint32_t>::max()) {
        return false;
    }
    // Reserving first makes a failed allocation throw before part of the entry is in the image.
    image_.reserve(image_.size() + kPackEntryHeaderSize + data.size());
    appendLe(image_, id, 2);
    appendLe(image_, data.size(), 4);
    image_.insert(image_.end(), data.begin(), data.end());
    ids_.push_back(id);
    return true;
}

bool PackWriter::contains(uint16_t id) const {
    return std::find(ids_.begin(), ids_.end(), id) != ids_.end();
}

bool PackWriter::writeFile(const std::string& path) const {
    std::string reason;
    return writeFile(path, reason);
}

bool PackWriter::writeFile(const std::string& path, std::string& reason) const {
    return WholeFileWriter::writeBytes(path, WholeFileWriter::OtherFiles::Refused, true,
                                       image_.data(), image_.size(), reason);
}
