/*
 * Entries are appended to one growing byte image that starts with the pack magic, while a separate
 * id list tells which ids are taken. Writing first settles which real file is to be replaced, then
 * fills a temporary file beside it and renames that into place. System failures are worded from
 * errno, so the reason is built before a later call can change it.
 */
#include "resources/PackWriter.h"

#include "resources/PackFormat.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Shifting puts the lowest byte first whatever the host's byte order: 0x0102 in 2 bytes becomes 02
// 01.
void appendLe(std::vector<uint8_t>& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// A write may take only part of the data: when 4 of 10 bytes go out, the next round starts at byte
// 4 with 6 left.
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

std::string systemReason(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISFIFO(mode)) {
        return "a pipe";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a regular file";
}

// The file a pack written to path lands in: path itself, or the file a symbolic link at path
// points to. False, with the reason, when that is anything but a regular file or nothing yet.
bool replaceableTarget(const std::string& path, std::string& target, std::string& reason) {
    if (path.empty()) {
        reason = "no file name";
        return false;
    }
    target = path;
    struct stat info {};
    // lstat describes a link itself, where stat would silently follow it; a missing path is fine,
    // since the rename will create it.
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return true;
        }
        reason = systemReason("cannot look at it");
        return false;
    }
    if (S_ISLNK(info.st_mode)) {
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (resolved == nullptr) {
            reason = systemReason("symbolic link to nothing usable");
            return false;
        }
        // Using the resolved path puts the temporary file beside the real one, so the rename
        // replaces that file and not the link.
        target = resolved;
        std::free(resolved);
        if (::stat(target.c_str(), &info) != 0) {
            reason = systemReason("cannot look at what the link points to");
            return false;
        }
    }
    // For a link, info now describes the file it points to, so this one check covers both cases.
    if (!S_ISREG(info.st_mode)) {
        reason = std::string(kindOf(info.st_mode)) + ", not replaced";
        return false;
    }
    return true;
}

} // namespace

PackWriter::PackWriter() : image_(kPackMagic, kPackMagic + kPackMagicSize) {}

bool PackWriter::add(uint16_t id, std::vector<uint8_t> data) {
    if (id == kPackNoEntry || contains(id) || data.size() > std::numeric_limits<uint32_t>::max()) {
        return false;
    }
    // Each entry is a 2-byte id, a 4-byte size and the data, so 3 bytes of data add 9 to the
    // image.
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
    std::string target;
    if (!replaceableTarget(path, target, reason)) {
        return false;
    }
    // mkstemp overwrites the six X in place; staying in the target's folder keeps the rename
    // within one file system.
    std::string temp = target + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        reason = systemReason("cannot create a file beside it");
        return false;
    }
    // mkstemp creates the file readable by its owner only, hence the fchmod. The chain stops at
    // the first failure, which leaves that call's errno for the reason.
    bool ok =
        ::fchmod(fd, 0644) == 0 && writeAll(fd, image_.data(), image_.size()) && ::fsync(fd) == 0;
    if (!ok) {
        reason = systemReason("cannot write");
    }
    // The descriptor is closed on failure too, but a close error is reported only when no earlier
    // reason would be lost.
    if (::close(fd) != 0 && ok) {
        reason = systemReason("cannot write");
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        reason = systemReason("cannot replace it");
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
    }
    return ok;
}
