/*
 * Writes a file through a temporary sibling and a rename, or directly when the target is a device
 * or FIFO. The caller supplies the contents as a callback on an open stream, and writing a byte
 * array is that same path with a ready-made callback. One success flag runs through the steps, so
 * the first failure gives the reason, later steps are skipped, and the stream is still closed.
 */
#include "tools/output/WholeFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// A callback can fail without any system call setting errno. EIO then stands in, since the text
// for 0 would speak of success.
std::string systemReason(int number) {
    return std::strerror(number != 0 ? number : EIO);
}

// The temporary name beside path: the same folder, "." + the file's name + ".XXXXXX".
std::string temporaryPattern(const std::string& path) {
    // "out/a.png" gives "out/.a.png.XXXXXX". Staying in the same folder matters because rename
    // cannot cross file systems.
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + ".XXXXXX";
}

mode_t newFileMode() {
    // umask can only be read by setting it, so it is put back at once. A mask of 022 gives 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

// Writes straight into a device or FIFO that already stands at path.
bool writeInPlace(const std::string& path, const WholeFileWriter::Contents& contents,
                  std::string& reason) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        reason = systemReason(errno);
        return false;
    }
    bool ok = contents(file, reason);
    // Always closed, but a close error is reported only if contents succeeded, so its own reason
    // is not overwritten.
    if (std::fclose(file) != 0 && ok) {
        reason = systemReason(errno);
        ok = false;
    }
    return ok;
}

} // namespace

bool WholeFileWriter::write(const std::string& path, const Contents& contents,
                            std::string& reason) {
    struct stat existing {};
    if (stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        if (S_ISDIR(existing.st_mode)) {
            reason = systemReason(EISDIR);
            return false;
        }
        return writeInPlace(path, contents, reason);
    }
    std::string pattern = temporaryPattern(path);
    // mkostemp replaces the X characters in place, so it needs a writable, zero-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        reason = systemReason(errno);
        return false;
    }
    const std::string temporary(name.data());
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        reason = systemReason(errno);
        // fdopen failed, so the descriptor is still ours to close. After a success fclose does
        // that.
        close(fd);
        unlink(temporary.c_str());
        return false;
    }
    // Keeps an older error from being reported as the reason for a failure in contents.
    errno = 0;
    bool ok = contents(file, reason);
    if (ok && std::fflush(file) != 0) {
        reason = systemReason(errno);
        ok = false;
    }
    // mkostemp creates the file for its owner alone, so the usual mode is set before the file
    // appears under its final name.
    if (ok && fchmod(fd, newFileMode()) != 0) {
        reason = systemReason(errno);
        ok = false;
    }
    if (std::fclose(file) != 0 && ok) {
        reason = systemReason(errno);
        ok = false;
    }
    if (ok && rename(temporary.c_str(), path.c_str()) != 0) {
        reason = systemReason(errno);
        ok = false;
    }
    if (!ok) {
        unlink(temporary.c_str());
    }
    return ok;
}

bool WholeFileWriter::writeBytes(const std::string& path, const uint8_t* data, size_t size,
                                 std::string& reason) {
    return write(
        path,
        [data, size](std::FILE* file, std::string& why) {
            // With size 0 fwrite is skipped, so data may be null. The empty file is still created.
            if (size > 0 && std::fwrite(data, 1, size, file) != size) {
                why = systemReason(errno);
                return false;
            }
            return true;
        },
        reason);
}
