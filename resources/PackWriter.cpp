#include "resources/PackWriter.h"

#include "resources/PackFormat.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void appendLe(std::vector<uint8_t>& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

PackWriter::PackWriter() : image_(kPackMagic, kPackMagic + kPackMagicSize) {}

bool PackWriter::add(uint16_t id, std::vector<uint8_t> data) {
    if (id == kPackNoEntry || contains(id) || data.size() > std::numeric_limits<uint32_t>::max()) {
        return false;
    }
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
    if (path.empty()) {
        return false;
    }
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        return false;
    }
    bool ok =
        ::fchmod(fd, 0644) == 0 && writeAll(fd, image_.data(), image_.size()) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
    }
    return ok;
}
