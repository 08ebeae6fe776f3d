// The capture tool's hold on the extracted music file: an open descriptor, so the file can
// leave the disk as soon as the music is loaded (the music step deletes it then) and no way
// the tool ends, a kill included, leaves it behind. The descriptor keeps the bytes while the
// tool runs; they are read through a path that names it (/dev/fd/N), by the tool and by the
// ffmpeg it starts, which inherits it.
#pragma once

#include <string>

class HeldMusicFile {
public:
    HeldMusicFile() = default;
    // Closes the descriptor.
    ~HeldMusicFile();
    HeldMusicFile(const HeldMusicFile&) = delete;
    HeldMusicFile& operator=(const HeldMusicFile&) = delete;

    // Opens the file at path for reading and keeps the descriptor (a file held before is let
    // go first). False, with nothing held, when it cannot be opened.
    bool hold(const char* path);
    // The path that reads the held file, empty when none is held.
    const std::string& path() const { return path_; }

private:
    void release();

    int fd_ = -1;
    std::string path_;
};
