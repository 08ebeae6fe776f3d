#include "tools/capture/HeldMusicFile.h"

#include <fcntl.h>
#include <unistd.h>

HeldMusicFile::~HeldMusicFile() {
    release();
}

void HeldMusicFile::release() {
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
    path_.clear();
}

bool HeldMusicFile::hold(const char* path) {
    release();
    if (path == nullptr || path[0] == '\0') {
        return false;
    }
    // Not closed on exec: the ffmpeg that muxes the music reads it through the same number.
    const int fd = open(path, O_RDONLY);
    if (fd < 0) {
        return false;
    }
    fd_ = fd;
    path_ = "/dev/fd/" + std::to_string(fd);
    return true;
}
