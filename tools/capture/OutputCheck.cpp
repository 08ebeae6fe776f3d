#include "tools/capture/OutputCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

std::string failure(const std::string& what, int number) {
    return what + ": " + std::strerror(number);
}

// Creates the folder and its parents; 0 when it is a folder afterwards, else the errno.
int makeDirectories(const std::string& path) {
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            const std::string part = path.substr(0, i);
            if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
                return errno;
            }
        }
    }
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        return errno;
    }
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

// 0 when a file can be made in the folder (it is removed again), else the errno.
int probeFolder(const std::string& folder) {
    std::string probe = folder + "/.velorin-capture-XXXXXX";
    const int fd = mkstemp(probe.data());
    if (fd < 0) {
        return errno;
    }
    close(fd);
    unlink(probe.c_str());
    return 0;
}

// 0 when the file can be opened for writing (without changing it), else the errno.
int probeFile(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
        close(fd);
        unlink(path.c_str()); // it did not exist: leave nothing behind
        return 0;
    }
    if (errno != EEXIST) {
        return errno;
    }
    // Without waiting: a FIFO opened for writing would wait for its reader. One that has none
    // yet is fine, ffmpeg waits for it.
    const int existing = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (existing < 0) {
        const int reason = errno;
        struct stat info {};
        const bool waitingFifo =
            reason == ENXIO && stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
        return waitingFifo ? 0 : reason;
    }
    close(existing);
    return 0;
}

} // namespace

bool checkOutputWritable(const std::string& outDir, const std::string& video, std::string& error) {
    if (!outDir.empty()) {
        if (const int number = makeDirectories(outDir)) {
            error = failure("cannot create the output folder " + outDir, number);
            return false;
        }
        if (const int number = probeFolder(outDir)) {
            error = failure("cannot write " + outDir, number);
            return false;
        }
    }
    if (!video.empty()) {
        if (const int number = probeFile(video)) {
            error = failure("cannot write " + video, number);
            return false;
        }
    }
    return true;
}
