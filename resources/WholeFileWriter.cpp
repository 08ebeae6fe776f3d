/*
 * Writes a file through a temporary neighbour and a rename, or straight into a device or FIFO.
 * write asks targetOf where the bytes land and by which route, then passes the caller's contents
 * to writeStream, which closes the stream on both routes. Failures come back as false with a text
 * in reason; texts taken from errno must be built before another call can change it.
 */
#include "resources/WholeFileWriter.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t kFileMode = 0644;

// Zero becomes EIO because a callback can fail without setting errno, and strerror(0) would then
// describe a success.
std::string systemReason(int number) {
    return std::strerror(number != 0 ? number : EIO);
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

enum class Target { Replace, InPlace, Refused };

// Where the file written to path lands: path itself, or the file a symbolic link at path
// points to; and whether it is a regular file (or nothing yet), another file to write in
// place, or refused (with the reason).
Target targetOf(const std::string& path, WholeFileWriter::OtherFiles others, std::string& target,
                std::string& reason) {
    if (path.empty()) {
        reason = "no file name";
        return Target::Refused;
    }
    target = path;
    struct stat info {};
    // lstat sees a link as itself. With stat, a link to nothing would give ENOENT and pass for a
    // free name, and the rename would then replace the link.
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return Target::Replace;
        }
        reason = systemReason("cannot look at it");
        return Target::Refused;
    }
    if (S_ISLNK(info.st_mode)) {
        // realpath follows the whole chain of links, so the temporary file is later made in the
        // real file's folder. It allocates the result, which is freed once copied.
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (resolved == nullptr) {
            reason = systemReason("symbolic link to nothing usable");
            return Target::Refused;
        }
        target = resolved;
        std::free(resolved);
        if (::stat(target.c_str(), &info) != 0) {
            reason = systemReason("cannot look at what the link points to");
            return Target::Refused;
        }
    }
    if (S_ISREG(info.st_mode)) {
        return Target::Replace;
    }
    if (others == WholeFileWriter::OtherFiles::WrittenInPlace) {
        if (S_ISDIR(info.st_mode)) {
            reason = systemReason(EISDIR);
            return Target::Refused;
        }
        return Target::InPlace;
    }
    reason = std::string(kindOf(info.st_mode)) + ", not replaced";
    return Target::Refused;
}

// Runs contents on an open stream and closes it; false with the reason.
bool writeStream(std::FILE* file, bool durable, const WholeFileWriter::Contents& contents,
                 std::string& reason) {
    // Clears an error left by some earlier call, so that it is not reported as the cause if
    // contents fails.
    errno = 0;
    bool ok = contents(file, reason);
    if (!ok && reason.empty()) {
        reason = systemReason(errno);
    }
    if (ok && std::fflush(file) != 0) {
        reason = systemReason(errno);
        ok = false;
    }
    // fsync covers just what the kernel already has, so fflush must come first. EINVAL is
    // tolerated because it means the file does not support syncing.
    if (ok && durable && ::fsync(fileno(file)) != 0 && errno != EINVAL) {
        reason = systemReason(errno);
        ok = false;
    }
    // The stream is closed even after a failure, but a close error is recorded only when nothing
    // failed before, which keeps the first reason.
    if (std::fclose(file) != 0 && ok) {
        reason = systemReason(errno);
        ok = false;
    }
    return ok;
}

} // namespace

bool WholeFileWriter::write(const std::string& path, OtherFiles others, bool durable,
                            const Contents& contents, std::string& reason) {
    std::string target;
    switch (targetOf(path, others, target, reason)) {
    case Target::Refused:
        return false;
    case Target::InPlace: {
        std::FILE* file = std::fopen(target.c_str(), "wb");
        if (file == nullptr) {
            reason = systemReason(errno);
            return false;
        }
        return writeStream(file, false, contents, reason);
    }
    case Target::Replace:
        break;
    }
    // The name stays in the target's folder because rename cannot cross file systems. mkostemp
    // replaces the six X characters in this string, so temp afterwards holds the real name.
    std::string temp = target + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        reason = systemReason("cannot create a file beside it");
        return false;
    }
    // mkostemp creates the file with mode 0600, hence the fchmod. Once fdopen succeeds the stream
    // owns fd, so fd is closed directly only in the failure branch.
    std::FILE* file = ::fchmod(fd, kFileMode) == 0 ? ::fdopen(fd, "wb") : nullptr;
    if (file == nullptr) {
        reason = systemReason(errno);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    bool ok = writeStream(file, durable, contents, reason);
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        reason = systemReason("cannot replace it");
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
    }
    return ok;
}

bool WholeFileWriter::writeBytes(const std::string& path, OtherFiles others, bool durable,
                                 const uint8_t* data, size_t size, std::string& reason) {
    return write(
        path, others, durable,
        [data, size](std::FILE* file, std::string&) {
            // An empty file succeeds without calling fwrite, so data may be null when size is 0.
            return size == 0 || std::fwrite(data, 1, size, file) == size;
        },
        reason);
}
