// Frames piped to ffmpeg, which encodes them (H.264, yuv420p) and muxes in the music.
// ffmpeg is started directly (no shell), so file names are passed as they are.
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>

class VideoPipe {
public:
    VideoPipe() = default;
    // Closes the pipe and waits for ffmpeg.
    ~VideoPipe();
    VideoPipe(const VideoPipe&) = delete;
    VideoPipe& operator=(const VideoPipe&) = delete;

    // The ffmpeg executable on PATH, or an empty text.
    static std::string findFfmpeg();

    // Starts ffmpeg for width x height RGB frames at fps, the music from audioStart seconds
    // on, writing output. False when ffmpeg cannot be started.
    bool start(const std::string& ffmpeg, int width, int height, int fps, const std::string& music,
               double audioStart, const std::string& output);
    // One frame, rows top to bottom. False when ffmpeg stopped taking frames.
    bool write(const uint8_t* rgb);
    // Closes the pipe; true when ffmpeg exited with status 0.
    bool finish();

private:
    int fd_ = -1;
    pid_t child_ = -1;
    std::size_t frameBytes_ = 0;
};
